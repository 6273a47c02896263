/*
 * Renders the roster check's window with Qt Widgets and passes its events to
 * app::RosterReportWindow. RunModal points the button callback and reject at the logic, tells it
 * Created, and blocks in exec until Close ends the dialog. SetText, SetEnabled and CopyToClipboard
 * are the logic's calls back into the widgets.
 */
#include "app/qt/roster_report_dialog.h"

#include <QApplication>
#include <QClipboard>

#include "app/qt/qt_text.h"

namespace quenmora::qt {

using app::ReportControl;

RosterReportDialog::RosterReportDialog(QWidget* owner)
    : QDialog(owner), widgets_(app::RosterReportLayout(), *this) {
  setModal(true);
}

void RosterReportDialog::RunModal(app::RosterReportWindow& logic) {
  logic_ = &logic;
  // The widgets report a button by its layout id, so casting it back gives the ReportControl the
  // logic expects.
  widgets_.OnButtonClicked([&logic](int id) { logic.Clicked(static_cast<ReportControl>(id)); });
  logic.Created();
  exec();
  // Cleared so that a reject after the run goes to QDialog::reject instead of to a logic object
  // that may be gone.
  logic_ = nullptr;
}

void RosterReportDialog::SetText(ReportControl control, std::string_view text) {
  widgets_.SetText(static_cast<int>(control), ToQString(text));
}

void RosterReportDialog::SetEnabled(ReportControl control, bool enabled) {
  widgets_.widget(control)->setEnabled(enabled);
}

// A chat program pastes lines ended by LF as the operator sees them.
void RosterReportDialog::CopyToClipboard(std::string_view text) {
  QApplication::clipboard()->setText(ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void RosterReportDialog::Close() { done(QDialog::Accepted); }

void RosterReportDialog::reject() {
  if (logic_)
    logic_->Clicked(ReportControl::按钮3);
  else
    QDialog::reject();
}

}  // namespace quenmora::qt
