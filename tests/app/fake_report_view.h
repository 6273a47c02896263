#pragma once
// A "名册核对" view that keeps what the logic shows in it.
#include <functional>
#include <map>
#include <string>

#include "app/roster_report_view.h"
#include "app/roster_report_window.h"

namespace quenmora::app::testing {

class FakeReportView : public RosterReportView {
 public:
  // Lets the logic fill the window, then runs what the operator does while it is open.
  void RunModal(RosterReportWindow& logic) override {
    logic.Created();
    if (whileOpen) whileOpen(logic, *this);
  }
  void SetText(ReportControl control, std::string_view text) override { texts[control] = text; }
  void SetEnabled(ReportControl control, bool isEnabled) override { enabled[control] = isEnabled; }
  void CopyToClipboard(std::string_view text) override { clipboard = text; }
  void Close() override { ++closes; }

  std::map<ReportControl, std::string> texts;
  std::map<ReportControl, bool> enabled;
  std::string clipboard;
  int closes = 0;
  std::function<void(RosterReportWindow&, FakeReportView&)> whileOpen;
};

}  // namespace quenmora::app::testing
