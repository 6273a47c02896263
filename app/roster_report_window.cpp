/*
 * Holds the report text and a one-shot export starter, and drives the view with them. Created
 * fills the report box and enables 按钮2 only when a starter exists, Clicked dispatches by control,
 * and Exported appends the export's lines and puts the caption back.
 */
#include "app/roster_report_window.h"

#include <utility>

#include "app/texts.h"

namespace quenmora::app {

RosterReportWindow::RosterReportWindow(RosterReportView& view, std::string report,
                                       std::function<void()> startExport)
    : view_(view), report_(std::move(report)), startExport_(std::move(startExport)) {}

void RosterReportWindow::Created() {
  view_.SetText(ReportControl::编辑框1, report_);
  view_.SetEnabled(ReportControl::按钮2, static_cast<bool>(startExport_));
}

void RosterReportWindow::Clicked(ReportControl control) {
  switch (control) {
    case ReportControl::按钮1:
      return view_.CopyToClipboard(report_);
    case ReportControl::按钮2:
      if (!startExport_) return;
      view_.SetEnabled(ReportControl::按钮2, false);
      view_.SetText(ReportControl::按钮2, kExporting);
      // exchange empties startExport_ before the call, so a second click returns at the check
      // above even while the export still runs.
      std::exchange(startExport_, nullptr)();
      return;
    case ReportControl::按钮3:
      return view_.Close();
    case ReportControl::编辑框1:
      return;
  }
}

void RosterReportWindow::Exported(std::string_view lines) {
  report_ += "\r\n";
  report_ += lines;
  view_.SetText(ReportControl::编辑框1, report_);
  // The button stays greyed out, because startExport_ is empty now; only its caption is restored.
  view_.SetText(ReportControl::按钮2, kExport);
}

}  // namespace quenmora::app
