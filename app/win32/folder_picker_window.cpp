/*
 * Renders the folder picker on Win32 and routes its events to app::FolderPicker. RunModal stores
 * the logic, creates the window from the picker layout, and runs a modal loop until Close sets
 * closed_ or the window is gone. Handle first offers each message to the rendered controls, then
 * turns creation, commands and the close box into the logic's Created, Clicked, DriveChosen,
 * EntryOpened and CloseRequested. The directory list is subclassed so that a left press and Enter
 * also reach the logic. The Show and Select methods are the logic's calls back into the drive and
 * directory controls.
 */
#include "app/win32/folder_picker_window.h"

#include <commctrl.h>

#include "app/win32/control_ids.h"
#include "app/win32/dpi.h"
#include "app/win32/layout_window.h"
#include "app/win32/modal_loop.h"
#include "app/win32/wide_text.h"

namespace quenmora::win32 {
namespace {

using app::PickerControl;

// The id of the directory list's subclass; ListProcedure removes the subclass under this same id
// on WM_NCDESTROY.
constexpr UINT_PTR kListSubclass = 1;

const WindowKind kPickerKind{.className = kFolderPickerClass,
                             .procedure = ObjectWindowProcedure<FolderPickerWindow>,
                             .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
                             .exStyle = WS_EX_DLGMODALFRAME};

}  // namespace

FolderPickerWindow::FolderPickerWindow(HINSTANCE instance, HWND owner)
    : instance_(instance), owner_(owner), controls_(app::FolderPickerLayout()) {}

FolderPickerWindow::~FolderPickerWindow() {
  if (window_) DestroyWindow(window_);
}

void FolderPickerWindow::RunModal(app::FolderPicker& logic) {
  logic_ = &logic;
  CreateLayoutWindow(instance_, kPickerKind, app::FolderPickerLayout(), owner_, this);
  // The modal loop runs only when the creation produced a window, and logic_ is cleared either
  // way.
  if (window_) RunModalWindow(window_, owner_, closed_);
  logic_ = nullptr;
}

LRESULT FolderPickerWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  // Colour and DPI messages that the rendered controls take never reach the switch below.
  if (LRESULT result; controls_.HandleWindowMessage(window_, message, wParam, lParam, &result)) return result;
  switch (message) {
    case WM_CREATE:
      Created();
      return 0;
    case WM_COMMAND:
      Command(wParam);
      return 0;
    case WM_CLOSE:  // the frame's close box
      logic_->CloseRequested();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void FolderPickerWindow::Created() {
  controls_.Create(instance_, window_, WindowDpi(window_));
  // The subclass carries this object as its reference data, and ListProcedure casts that back to
  // the picker.
  SetWindowSubclass(controls_.Handle(PickerControl::目录框1), ListProcedure, kListSubclass,
                    reinterpret_cast<DWORD_PTR>(this));
  logic_->Created();
}

void FolderPickerWindow::Command(WPARAM wParam) {
  const int id = LOWORD(wParam);
  const int notification = HIWORD(wParam);
  // A button's click is checked first; IDCANCEL is what the modal loop's dialog handling sends for
  // Escape.
  if (const std::optional<int> button = controls_.ClickedButton(wParam)) {
    logic_->Clicked(static_cast<PickerControl>(*button));
  } else if (id == IDCANCEL) {  // Escape
    logic_->CloseRequested();
  } else if (id == ControlId(PickerControl::驱动框1) && notification == CBN_SELCHANGE) {
    // Only the operator's choice gets here: CB_SETCURSEL from SelectDrive sends no notification.
    logic_->DriveChosen(SendMessageW(controls_.Handle(PickerControl::驱动框1), CB_GETCURSEL, 0, 0));
  } else if (id == ControlId(PickerControl::目录框1) && notification == LBN_DBLCLK) {
    OpenSelectedEntry();
  }
}

void FolderPickerWindow::OpenSelectedEntry() {
  // LB_GETCURSEL gives LB_ERR (-1) when nothing is selected, and the logic receives that value as
  // it is.
  logic_->EntryOpened(SendMessageW(controls_.Handle(PickerControl::目录框1), LB_GETCURSEL, 0, 0));
}

// The directory list: a press of the left button shows the list's value in the selected-directory
// label before the list handles the press as usual; Enter opens the selected entry.
LRESULT CALLBACK FolderPickerWindow::ListProcedure(HWND list, UINT message, WPARAM wParam,
                                                   LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  auto* picker = reinterpret_cast<FolderPickerWindow*>(self);
  switch (message) {
    case WM_LBUTTONDOWN:
      picker->logic_->DirectoryListPressed();
      break;
    case WM_GETDLGCODE: {
      const auto* pending = reinterpret_cast<const MSG*>(lParam);
      // The list is asked whether it wants the pending key; claiming Enter keeps the modal loop's
      // dialog handling from taking it, so the WM_KEYDOWN case below receives it.
      if (pending && pending->message == WM_KEYDOWN && pending->wParam == VK_RETURN)
        return DefSubclassProc(list, message, wParam, lParam) | DLGC_WANTMESSAGE;
      break;
    }
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        picker->OpenSelectedEntry();
        return 0;
      }
      break;
    case WM_NCDESTROY:
      // The subclass is removed on the list's last message, so the procedure is not left attached
      // to a destroyed window.
      RemoveWindowSubclass(list, ListProcedure, kListSubclass);
      break;
    default:
      break;
  }
  return DefSubclassProc(list, message, wParam, lParam);
}

void FolderPickerWindow::ShowDrives(std::span<const std::string> drives) {
  const HWND list = controls_.Handle(PickerControl::驱动框1);
  // Emptied first, so a repeated call shows only the new drives; the combo box has no CBS_SORT, so
  // an index from CB_GETCURSEL is an index into `drives`.
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  for (const std::string& root : drives)
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(root).c_str()));
}

void FolderPickerWindow::SelectDrive(std::optional<std::size_t> index) {
  // CB_ERR (-1): none selected
  SendMessageW(controls_.Handle(PickerControl::驱动框1), CB_SETCURSEL,
               index ? static_cast<WPARAM>(*index) : static_cast<WPARAM>(CB_ERR), 0);
}

void FolderPickerWindow::ShowDirectories(std::span<const app::DirectoryEntry> entries, std::size_t current) {
  const HWND list = controls_.Handle(PickerControl::目录框1);
  // Redraw is turned off while the list is refilled, then turned on again and the list repainted
  // once; without LBS_SORT the rows keep the order of `entries`.
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (const app::DirectoryEntry& entry : entries) {
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(app::DisplayLine(entry)).c_str()));
  }
  SendMessageW(list, LB_SETCURSEL, current, 0);
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

void FolderPickerWindow::SetSelectedDirectory(std::string_view text) {
  SetWindowTextW(controls_.Handle(PickerControl::编辑框1), Wide(text).c_str());
}

// Only sets the flag; RunModalWindow checks it after each dispatched message and then destroys the
// window.
void FolderPickerWindow::Close() { closed_ = true; }

}  // namespace quenmora::win32
