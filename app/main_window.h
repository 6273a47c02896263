#pragma once
// The main window's behaviour: start-up, the phone link's hooks, and the two buttons.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/folder_picker.h"
#include "app/firewall_watch.h"
#include "app/information_box.h"
#include "app/main_view.h"
#include "app/main_window_sources.h"
#include "app/roster_report_window.h"
#include "link/server/phone_link.h"
#include "link/server/phone_server.h"
#include "link/reception/ui_executor.h"
#include "roster/roster_check.h"

namespace quenmora::app {

class MainWindow {
 public:
  MainWindow(MainView& view, link::UiExecutor ui, MainWindowSources sources);
  // Waits for an export under way to end: a photo half copied must not be left for the registry.
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // The window has been created: the focus to the roster box, start the server, the receive
  // directory into `目录编辑框1`, start the worker thread that lists the addresses and the
  // instructions in `编辑框1`. The worker appends through `ui`, one append each; the appends are
  // dropped if this window is gone by the time they run. Once listening, the firewall watch too,
  // whose lines are notices.
  void Created();
  // `按钮1` sends the roster, `按钮2` runs the folder picker, `按钮3` checks the roster against the
  // photos of the receive directory; a click on any other control does nothing.
  void Clicked(MainControl control);
  // The window is closing: the network stops, so the phones see their connections closed, and
  // what was read is handled by the tasks now queued for the UI thread, which the front end runs
  // before the window goes; the last of them hands every file to the disk to close.
  void Close();
  // Once the window has gone: waits for the disk to write and close every file, at most
  // link::kLastWritesBound. False when it has not: a message has named the files not written, and
  // the program must end without waiting on.
  bool WaitUntilWritten();

  const link::PhoneLink& phoneLink() const { return link_; }

 private:
  // One line in `编辑框1`, starting on a line of its own and ending with CR LF. It is shown
  // when the UI thread's current task is done, with the other notices and the count of that turn.
  void AppendNotice(std::string_view line);
  void ShowSoon();
  void ShowPending();
  link::RosterText RosterText();
  void SendRoster();
  // The folder picker, modal, on `目录编辑框1`; OK writes its choice there.
  void ChooseReceiveDirectory();
  // The roster box and the receive directory as they are now, gone through on a worker thread
  // while `按钮3` is greyed out and says so; the result opens in "名册核对", modal.
  void CheckRoster();
  void ShowCheck(std::optional<roster::RosterCheck> check, const std::string& directory);
  // 导出学籍照片 in the `report`th report window: the copying on a thread of its own; its lines go
  // into `编辑框1` as notices and to the end of that report, if it is still open.
  void StartExport(std::shared_ptr<const roster::RosterCheck> check, std::string directory, int report);
  void Exported(const std::string& lines, int report);

  MainView& view_;
  link::UiExecutor ui_;
  AddressSource addresses_;
  std::uint16_t port_;
  std::string receiveDirectory_;
  PickerSources picker_;
  // Ends with this window; the worker's appends and the pending updates, queued for the UI
  // thread, check it.
  link::OwnerLifetime lifetime_;
  InformationBox information_;
  // A change of a native control costs far more than a notice (an append takes tens of
  // milliseconds under Wine), so the notices and file starts of a whole read become one change
  // each, made once the read is handled.
  std::optional<std::int32_t> countDue_;
  bool showQueued_ = false;
  bool checking_ = false;
  int reportsShown_ = 0;
  RosterReportWindow* openReport_ = nullptr;  // while "名册核对" is open: the latest report
  // Joined, not detached: with MinGW's threads under Wine, a thread started while a detached one
  // ends now and then never runs.
  std::thread addressWorker_;
  std::thread checker_;  // the latest 核对名册
  std::thread exporter_;
  link::PhoneLink link_;
  // Last, so that its thread is stopped first when the window goes.
  FirewallWatch firewall_;
};

}  // namespace quenmora::app
