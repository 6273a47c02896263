#pragma once
// The roster check's window "名册核对" on Win32: a modal window over the main window that renders
// its layout table and hands its buttons' clicks to the portable app::RosterReportWindow.
#include <windows.h>

#include <string_view>

#include "app/roster_report_view.h"
#include "app/roster_report_window.h"
#include "app/win32/rendered_controls.h"
#include "app/win32/window_procedure.h"

namespace quenmora::win32 {

class RosterReportWindow final : public app::RosterReportView {
 public:
  RosterReportWindow(HINSTANCE instance, HWND owner);
  ~RosterReportWindow() override;
  RosterReportWindow(const RosterReportWindow&) = delete;
  RosterReportWindow& operator=(const RosterReportWindow&) = delete;

  void RunModal(app::RosterReportWindow& logic) override;
  void SetText(app::ReportControl control, std::string_view text) override;
  void SetEnabled(app::ReportControl control, bool enabled) override;
  void CopyToClipboard(std::string_view text) override;
  void Close() override;

 private:
  friend LRESULT CALLBACK ObjectWindowProcedure<RosterReportWindow>(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  HINSTANCE instance_;
  HWND owner_;
  HWND window_ = nullptr;
  RenderedControls controls_;
  app::RosterReportWindow* logic_ = nullptr;  // set while RunModal runs
  bool closed_ = false;
};

}  // namespace quenmora::win32
