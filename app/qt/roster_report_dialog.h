#pragma once
// The roster check's window "名册核对" with Qt Widgets: a modal dialog over the main window that
// renders its layout table and hands its buttons' clicks to the portable app::RosterReportWindow.
#include <QDialog>

#include <string_view>

#include "app/qt/rendered_widgets.h"
#include "app/roster_report_view.h"
#include "app/roster_report_window.h"

namespace quenmora::qt {

class RosterReportDialog final : public QDialog, public app::RosterReportView {
 public:
  explicit RosterReportDialog(QWidget* owner);

  QWidget* control(app::ReportControl control) const { return widgets_.widget(control); }

  void RunModal(app::RosterReportWindow& logic) override;
  void SetText(app::ReportControl control, std::string_view text) override;
  void SetEnabled(app::ReportControl control, bool enabled) override;
  void CopyToClipboard(std::string_view text) override;
  void Close() override;

  // Escape and the frame's close box: a click on 关闭.
  void reject() override;

 private:
  RenderedWidgets widgets_;
  app::RosterReportWindow* logic_ = nullptr;
};

}  // namespace quenmora::qt
