#pragma once
// The behaviour of the roster check's window "名册核对", created afresh for each check.
#include <functional>
#include <string>
#include <string_view>

#include "app/roster_report_view.h"

namespace quenmora::app {

class RosterReportWindow {
 public:
  // `report` is the check's text. `startExport` (none: nothing to export, as when no student has
  // a whole JPEG) starts copying the photos for the registry off the UI thread; Exported is then
  // called on the UI thread, if this window is still open.
  RosterReportWindow(RosterReportView& view, std::string report, std::function<void()> startExport);

  // The view's controls exist: the report goes in; 导出学籍照片 is enabled when there is something
  // to export.
  void Created();
  // `按钮1` copies the whole report, `按钮2` starts the export (once: the button is greyed out and
  // says it is exporting), `按钮3` closes.
  void Clicked(ReportControl control);
  // The export is done: its lines (CR LF after each) are added at the report's end, so that the
  // operator sees them where they are looking and a copy takes them along.
  void Exported(std::string_view lines);

 private:
  RosterReportView& view_;
  std::string report_;
  std::function<void()> startExport_;
};

}  // namespace quenmora::app
