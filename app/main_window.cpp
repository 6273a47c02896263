#include "app/main_window.h"

#include <memory>
#include <thread>
#include <utility>

#include "app/address_lines.h"
#include "app/texts.h"
#include "link/reception/notices.h"
#include "link/reception/receive_path.h"
#include "roster/native_name.h"
#include "roster/registry_export.h"
#include "roster/texts.h"
#include "text/codepage.h"

namespace quenmora::app {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The worker thread: the address lines, then the instructions, one append each, in order. It holds
// only copies and reaches the window through tasks that run `show` on the UI thread; `ui` drops
// them once the window is gone.
void ListAddressesAndInstructions(AddressSource addresses, link::UiExecutor ui,
                                  std::function<void(std::string_view)> show) {
  auto append = [&](std::string text) {
    ui([show, text = std::move(text)] { show(text); });
  };
  for (std::string& line : AddressLines(addresses())) {
    line += kLineEnd;
    append(std::move(line));
  }
  append(std::string(kInstructions));
}

}  // namespace

MainWindow::MainWindow(MainView& view, link::UiExecutor ui, MainWindowSources sources)
    : view_(view),
      ui_(ui),
      addresses_(std::move(sources.addresses)),
      port_(sources.port),
      receiveDirectory_(std::move(sources.receiveDirectory)),
      picker_(std::move(sources.picker)),
      information_(view, MainControl::编辑框1),
      link_(std::move(ui),
            link::PhoneLinkHooks{
                .reception =
                    {
                        .receiveDirectory = [this] { return view_.Text(MainControl::目录编辑框1); },
                        .fileStarted =
                            [this](std::int32_t count, const std::string&) {
                              countDue_ = count;
                              ShowSoon();
                            },
                        .notice = [this](const std::string& line) { AppendNotice(line); },
                        .files = std::move(sources.files),
                    },
                .rosterText = [this] { return RosterText(); },
                .rosterSendFailed = [this] { view_.ShowMessage(link::kPhoneNotConnected); },
                .after = std::move(sources.clock),
            }),
      firewall_(std::move(sources.firewall), std::move(sources.firewallPace)) {}

MainWindow::~MainWindow() {
  if (addressWorker_.joinable()) addressWorker_.join();
  // A check may hang on a share that has gone; it only reads, and its result is dropped with this
  // window. Nothing is started after it.
  if (checker_.joinable()) checker_.detach();
  if (exporter_.joinable()) exporter_.join();
}

void MainWindow::Created() {
  view_.Focus(MainControl::编辑框2);  // the operator starts by pasting the roster
  if (link_.Start(port_)) {
    firewall_.Start(link_.port(), lifetime_.GuardedExecutor(ui_),
                    [this](std::string_view line) { AppendNotice(line); });
  }
  view_.SetText(MainControl::目录编辑框1, receiveDirectory_);
  // Shown at once, with whatever is pending before them.
  auto show = [this](std::string_view text) {
    information_.AddTopText(text);
    ShowPending();
  };
  addressWorker_ =
      std::thread(ListAddressesAndInstructions, addresses_, lifetime_.GuardedExecutor(ui_), std::move(show));
}

void MainWindow::Clicked(MainControl control) {
  if (control == MainControl::按钮1) SendRoster();
  if (control == MainControl::按钮2) ChooseReceiveDirectory();
  if (control == MainControl::按钮3) CheckRoster();
}

void MainWindow::Close() { link_.Shutdown(); }

bool MainWindow::WaitUntilWritten() {
  const std::vector<std::string> unwritten = link_.WaitUntilWritten(link::kLastWritesBound);
  if (unwritten.empty()) return true;
  std::string message(kPhotosNotWritten);
  for (const std::string& path : unwritten) message += std::string(kLineEnd) + path;
  view_.ShowMessage(message);
  return false;
}

void MainWindow::SendRoster() {
  const link::RosterPushOutcome outcome = link_.SendRoster();
  switch (outcome.result) {
    case link::RosterPushOutcome::Result::kSent:
      // Told only when the replaced characters actually went out.
      if (outcome.charactersReplaced) AppendNotice(kRosterHasUnmappable);
      return;
    case link::RosterPushOutcome::Result::kRefusedRosterEmpty:
      return view_.ShowMessage(link::kRosterEmpty);
    case link::RosterPushOutcome::Result::kRefusedNoPhoneConnected:
      return view_.ShowMessage(link::kPhoneNotConnected);
  }
}

void MainWindow::ChooseReceiveDirectory() {
  const std::unique_ptr<FolderPickerView> pickerView = view_.NewFolderPicker();
  FolderPicker picker(*pickerView, picker_, view_.Text(MainControl::目录编辑框1),
                      [this](std::string_view directory) {
                        view_.SetText(MainControl::目录编辑框1, directory);
                      });
  pickerView->RunModal(picker);
}

void MainWindow::CheckRoster() {
  if (checking_) return;
  roster::Roster parsed = roster::ParseRoster(view_.Text(MainControl::编辑框2));
  if (parsed.students.empty() && parsed.unread.empty()) return view_.ShowMessage(link::kRosterEmpty);
  std::string directory = view_.Text(MainControl::目录编辑框1);
  // A relative path would be read against wherever the program happens to run.
  if (!link::IsAbsoluteReceiveDirectory(text::MultiByteToUtf16(directory, text::kCodePageGbk))) {
    return view_.ShowMessage(std::string(kReceiveDirectoryMissing) + directory);
  }
  checking_ = true;
  view_.SetEnabled(MainControl::按钮3, false);
  view_.SetText(MainControl::按钮3, kChecking);
  // The check before has handed over its result, so it has ended or is about to.
  if (checker_.joinable()) checker_.join();
  checker_ = std::thread([this, parsed = std::move(parsed), directory = std::move(directory),
                          ui = lifetime_.GuardedExecutor(ui_)]() mutable {
    auto check = std::make_shared<std::optional<roster::RosterCheck>>(
        roster::CheckRosterPhotos(std::move(parsed), roster::NativePath(directory)));
    ui([this, check, directory] { ShowCheck(std::move(*check), directory); });
  });
}

void MainWindow::ShowCheck(std::optional<roster::RosterCheck> check, const std::string& directory) {
  checking_ = false;
  view_.SetText(MainControl::按钮3, kCheckRoster);
  view_.SetEnabled(MainControl::按钮3, true);
  if (!check) return view_.ShowMessage(std::string(kReceiveDirectoryMissing) + directory);
  auto kept = std::make_shared<const roster::RosterCheck>(std::move(*check));
  const int serial = ++reportsShown_;
  std::function<void()> startExport;
  if (kept->report.withPhoto > 0) {
    startExport = [this, kept, directory, serial] { StartExport(kept, directory, serial); };
  }
  const std::unique_ptr<RosterReportView> reportView = view_.NewRosterReport();
  RosterReportWindow report(*reportView, kept->report.text, std::move(startExport));
  openReport_ = &report;
  reportView->RunModal(report);
  openReport_ = nullptr;
}

void MainWindow::StartExport(std::shared_ptr<const roster::RosterCheck> check, std::string directory, int report) {
  // One export at a time, each after the one before, off the UI thread: the window's end waits
  // for the last, which has waited for those before it.
  exporter_ = std::thread([this, previous = std::move(exporter_), check = std::move(check),
                           directory = std::move(directory), report, ui = lifetime_.GuardedExecutor(ui_)]() mutable {
    if (previous.joinable()) previous.join();
    const std::optional<roster::RegistryExport> result =
        roster::ExportForRegistry(*check, roster::NativePath(directory), roster::LocalTimeNow());
    std::string lines = result ? roster::ExportLines(*result, directory)
                               : std::string(roster::kExportFolderFailed) + directory + std::string(kLineEnd);
    ui([this, report, lines = std::move(lines)] { Exported(lines, report); });
  });
}

void MainWindow::Exported(const std::string& lines, int report) {
  for (std::size_t begin = 0; begin < lines.size();) {
    const std::size_t end = lines.find(kLineEnd, begin);
    AppendNotice(std::string_view(lines).substr(begin, end - begin));
    begin = end == std::string::npos ? lines.size() : end + kLineEnd.size();
  }
  // Only into the report that started it: a later check's window is about other photos.
  if (openReport_ && report == reportsShown_) openReport_->Exported(lines);
}

void MainWindow::AppendNotice(std::string_view line) {
  information_.AddNotice(line);
  ShowSoon();
}

void MainWindow::ShowSoon() {
  if (showQueued_) return;
  showQueued_ = true;
  ui_(lifetime_.Guard([this] {
    showQueued_ = false;
    ShowPending();
  }));
}

void MainWindow::ShowPending() {
  if (countDue_) view_.SetText(MainControl::标签4, std::to_string(*std::exchange(countDue_, {})));
  information_.Show();
}

link::RosterText MainWindow::RosterText() {
  link::RosterText roster;
  roster.text = view_.Text(MainControl::编辑框2, &roster.charactersReplaced);
  return roster;
}

}  // namespace quenmora::app
