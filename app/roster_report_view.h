#pragma once
#include <string_view>

#include "app/layout.h"

namespace quenmora::app {

class RosterReportWindow;

// What the roster check's window "名册核对" needs of a front end. Texts are code page 936, with
// CR LF between lines.
class RosterReportView {
 public:
  virtual ~RosterReportView() = default;
  // Shows the window modally over the main window and returns once it has closed. As soon as its
  // controls exist it tells `logic` (Created), and from then on hands it the buttons' clicks;
  // Escape and the frame's close box are a click on 关闭 (`按钮3`). The main window's queued tasks
  // run meanwhile.
  virtual void RunModal(RosterReportWindow& logic) = 0;
  // Replaces what the control shows: the report box's content, or a button's caption.
  virtual void SetText(ReportControl control, std::string_view text) = 0;
  // A button that cannot be clicked is greyed out.
  virtual void SetEnabled(ReportControl control, bool enabled) = 0;
  // Puts `text` on the clipboard as Unicode text, for pasting into any program.
  virtual void CopyToClipboard(std::string_view text) = 0;
  // Ends the modal window.
  virtual void Close() = 0;
};

}  // namespace quenmora::app
