#pragma once
#include <windows.h>

namespace quenmora::win32 {

// Shows `window` (made hidden, owned by `owner`) modally: the owner takes no input meanwhile,
// and the messages of every other window, the owner's queued tasks among them, are handled as
// usual. Returns once `closed` is set or the window is gone, which it then is. Tab moves the
// focus and Escape sends IDCANCEL, as in a dialog.
void RunModalWindow(HWND window, HWND owner, const bool& closed);

}  // namespace quenmora::win32
