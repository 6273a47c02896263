/*
 * Shows the roster report as a modal Win32 popup over its owner and relays its buttons to the
 * portable app::RosterReportWindow logic. RunModal records the logic, builds the window from the
 * report layout and runs a modal loop that is given closed_. The logic drives the window back
 * through SetText, SetEnabled, CopyToClipboard and Close, and Close only sets closed_. logic_ is
 * null outside RunModal, so the messages that reach the logic must arrive while it runs.
 */
#include "app/win32/roster_report_window.h"

#include <cstring>
#include <optional>
#include <string>

#include "app/win32/control_ids.h"
#include "app/win32/dpi.h"
#include "app/win32/layout_window.h"
#include "app/win32/modal_loop.h"
#include "app/win32/wide_text.h"

namespace quenmora::win32 {
namespace {

using app::ReportControl;

const WindowKind kReportKind{.className = kRosterReportClass,
                             .procedure = ObjectWindowProcedure<RosterReportWindow>,
                             .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
                             .exStyle = WS_EX_DLGMODALFRAME};

}  // namespace

RosterReportWindow::RosterReportWindow(HINSTANCE instance, HWND owner)
    : instance_(instance), owner_(owner), controls_(app::RosterReportLayout()) {}

RosterReportWindow::~RosterReportWindow() {
  if (window_) DestroyWindow(window_);
}

void RosterReportWindow::RunModal(app::RosterReportWindow& logic) {
  logic_ = &logic;
  CreateLayoutWindow(instance_, kReportKind, app::RosterReportLayout(), owner_, this);
  // The loop runs only when a window exists; without one, RunModal returns at once and drops the
  // logic.
  if (window_) RunModalWindow(window_, owner_, closed_);
  logic_ = nullptr;
}

LRESULT RosterReportWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  // The rendered controls see each message first; when they handle one, their result is returned
  // and the switch is skipped.
  if (LRESULT result; controls_.HandleWindowMessage(window_, message, wParam, lParam, &result)) return result;
  switch (message) {
    case WM_CREATE:
      controls_.Create(instance_, window_, WindowDpi(window_));
      logic_->Created();
      return 0;
    case WM_COMMAND:
      if (const std::optional<int> button = controls_.ClickedButton(wParam)) {
        logic_->Clicked(static_cast<ReportControl>(*button));
      } else if (LOWORD(wParam) == IDCANCEL) {  // Escape
        logic_->Clicked(ReportControl::按钮3);
      }
      return 0;
    case WM_CLOSE:  // the frame's close box
      // Closing is left to the logic: the close box acts like a click on ReportControl::按钮3, as
      // Escape does, and returning 0 keeps DefWindowProc from destroying the window.
      logic_->Clicked(ReportControl::按钮3);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void RosterReportWindow::SetText(ReportControl control, std::string_view text) {
  SetWindowTextW(controls_.Handle(control), Wide(text).c_str());
}

void RosterReportWindow::SetEnabled(ReportControl control, bool enabled) {
  EnableWindow(controls_.Handle(control), enabled);
}

void RosterReportWindow::CopyToClipboard(std::string_view text) {
  const std::wstring wide = Wide(text);
  // Room for the terminating null too: "ab" takes (2 + 1) × 2 = 6 bytes where wchar_t is two
  // bytes.
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  void* locked = memory ? GlobalLock(memory) : nullptr;
  if (!locked) {
    if (memory) GlobalFree(memory);
    return;
  }
  std::memcpy(locked, wide.c_str(), bytes);
  GlobalUnlock(memory);
  if (!OpenClipboard(window_)) {
    GlobalFree(memory);
    return;
  }
  // Once SetClipboardData has taken the memory, the system owns it.
  if (!EmptyClipboard() || !SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
  CloseClipboard();
}

void RosterReportWindow::Close() { closed_ = true; }

}  // namespace quenmora::win32
