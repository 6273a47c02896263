#include "app/win32/modal_loop.h"

namespace quenmora::win32 {

void RunModalWindow(HWND window, HWND owner, const bool& closed) {
  if (owner) EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOW);

  bool quit = false;
  MSG message{};
  while (!closed && IsWindow(window)) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      quit = got == 0;
      break;
    }
    if (!IsDialogMessageW(window, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // The owner is enabled before the window goes, so the activation returns to it.
  if (owner) EnableWindow(owner, TRUE);
  if (IsWindow(window)) DestroyWindow(window);
  // The program's own loop must see a quit that arrived here.
  if (quit) PostQuitMessage(static_cast<int>(message.wParam));
}

}  // namespace quenmora::win32
