/*
 * Drives MainWindow through FakeMainView and a TestUiThread, with fake address, disk and firewall
 * sources and a real server that TestPhone clients connect to. The tests cover the order of
 * start-up: the server listens, then the receive directory is set, then a worker appends the
 * address lines and instructions. They also cover the information box's notices and size limit,
 * roster sending and refusals, the folder picker, and the roster check with its report and export.
 * A last test checks that worker tasks arriving after the window is gone are dropped. ui.RunUntil
 * runs queued UI tasks while it waits, whereas Eventually only polls.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/address_lines.h"
#include "app/texts.h"
#include "fake_main_view.h"
#include "step_pace.h"
#include "link/reception/notices.h"
#include "roster/native_name.h"
#include "roster/registry_export.h"
#include "roster/texts.h"
#include "text/codepage.h"
#include "tests/roster/photo_files.h"
#include "tests/support/test_phone.h"
#include "tests/support/test_ui_thread.h"

namespace quenmora::app {
namespace {

using namespace std::chrono_literals;
using testing::FakeMainView;
using testing::FakePickerView;
using test_support::TestPhone;
using test_support::TestUiThread;
namespace fs = std::filesystem;

constexpr auto kInfoBox = MainControl::编辑框1;

// One worker append per address: the kLocalIp prefix, the address and a line end.
std::string AddressLine(std::string_view address) {
  return std::string(kLocalIp) + std::string(address) + "\r\n";
}

// Splits on CRLF; a trailing CRLF yields a final empty string, so "a\r\n" gives {"a", ""} and
// "a\r\nb" gives {"a", "b"}.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find("\r\n", start);
    lines.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 2;
  }
}

// Waits, without running UI tasks, until `condition` holds or ten seconds have passed.
bool Eventually(const std::function<bool()>& condition) {
  // Polls every 5 ms; it suits conditions that another thread brings about without any task having
  // to run on the UI thread.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// Each address on an ordinary wired adapter with a gateway.
AddressSource Addresses(std::vector<std::string> addresses) {
  // Every adapter is Ethernet with a gateway and not virtual, so each address is plain.
  std::vector<HostAdapter> adapters;
  for (std::string& address : addresses)
    adapters.push_back(
        {.ipv4 = {std::move(address)}, .kind = AdapterKind::kEthernet, .hasGateway = true});
  // The lambda holds its own copy of the list, so every call returns the same adapters.
  return [adapters] { return adapters; };
}

// The given addresses, the fake disk, a server on `port` (0: a free one) and "D:\" at start.
MainWindowSources Sources(std::vector<std::string> addresses, std::uint16_t port = 0,
                          std::string receiveDirectory = "D:\\") {
  // The clock drops every task it is given, so no timed step ever runs; no files source and no
  // firewall pace are given, and a port of 0 asks the server for any free port.
  return {.addresses = Addresses(std::move(addresses)),
          .picker = testing::FakeDiskSources(),
          .port = port,
          .receiveDirectory = std::move(receiveDirectory),
          .clock = [](std::chrono::milliseconds, link::UiTask) {},  // no line that waits for time
          .files = nullptr,
          .firewall = [] { return std::optional<FirewallReading>(); },  // as under Wine: unknown
          .firewallPace = nullptr};
}

class MainWindowTest : public ::testing::Test {
 protected:
  std::unique_ptr<MainWindow> OpenWindow(std::vector<std::string> addresses = {"192.168.1.20"},
                                         std::uint16_t port = 0) {
    // Created must follow construction; it is what starts the server and fills the boxes.
    auto window = std::make_unique<MainWindow>(view, ui.executor(), Sources(std::move(addresses), port));
    window->Created();
    return window;
  }
  bool WaitForInstructions() {
    // The instructions are the last start-up append, so once the box ends with them the address
    // lines are in too.
    return ui.RunUntil([&] { return view.text(kInfoBox).ends_with(kInstructions); });
  }

  TestUiThread ui;
  FakeMainView view;
};

TEST_F(MainWindowTest, StartsServerThenSetsReceiveDirectoryThenWorkerAppends) {
  // Tasks run at once on the worker thread, so an append made too early would show in the log.
  MainWindow window(view, [](link::UiTask task) { task(); }, Sources({"10.1.2.3"}));
  bool listeningWhenDirectorySet = false;
  // The hook runs before the fake's lock, at the moment the directory box is set; a non-zero port
  // there means the server was already listening.
  view.beforeSetText = [&](MainControl control) {
    if (control == MainControl::目录编辑框1) listeningWhenDirectorySet = window.phoneLink().port() != 0;
  };
  window.Created();
  // Eventually rather than RunUntil, because with this executor there are no queued tasks to run.
  ASSERT_TRUE(Eventually([&] { return view.appends(kInfoBox).size() == 2; }));

  const auto calls = view.calls();
  // Exactly three calls: the SetText of the directory box, then the two worker appends.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_FALSE(calls[0].append);
  EXPECT_EQ(calls[0].control, MainControl::目录编辑框1);
  EXPECT_EQ(calls[0].text, "D:\\");
  EXPECT_TRUE(listeningWhenDirectorySet);
  EXPECT_TRUE(calls[1].append && calls[2].append);
  EXPECT_EQ(calls[1].text, AddressLine("10.1.2.3"));
  EXPECT_EQ(calls[2].text, kInstructions);
}

TEST_F(MainWindowTest, TheGivenReceiveDirectoryGoesIntoItsBoxAtStart) {
  MainWindow window(view, ui.executor(), Sources({}, 0, "/home/li/Pictures"));
  window.Created();
  EXPECT_EQ(view.text(MainControl::目录编辑框1), "/home/li/Pictures");
}

TEST_F(MainWindowTest, InformationBoxHasOneAppendPerAddressThenTheInstructions) {
  for (const std::vector<std::string>& addresses :
       {std::vector<std::string>{}, {"192.168.1.20"}, {"192.168.1.20", "10.0.0.7"}}) {
    // A fresh view for each round keeps the appends of earlier rounds out of the comparison.
    FakeMainView fresh;
    MainWindow window(fresh, ui.executor(), Sources(addresses));
    window.Created();
    ASSERT_TRUE(ui.RunUntil([&] { return fresh.text(kInfoBox).ends_with(kInstructions); }));
    std::vector<std::string> expected;
    for (const std::string& address : addresses) expected.push_back(AddressLine(address));
    expected.emplace_back(kInstructions);
    EXPECT_EQ(fresh.appends(kInfoBox), expected) << addresses.size() << " addresses";
  }
}

TEST_F(MainWindowTest, InformationBoxShowsTheOrderedMarkedLinesOneAppendEach) {
  const std::vector<HostAdapter> adapters{
      {.ipv4 = {"192.168.56.1"}, .kind = AdapterKind::kEthernet, .isVirtual = true},
      {.ipv4 = {"192.168.1.20"}, .kind = AdapterKind::kWifi, .hasGateway = true}};
  // The virtual adapter comes first in the list, but AddressLines decides the order and the marks;
  // the window must append its lines as given, one append each.
  MainWindowSources sources = Sources({});
  sources.addresses = [adapters] { return adapters; };
  MainWindow window(view, ui.executor(), std::move(sources));
  window.Created();
  ASSERT_TRUE(WaitForInstructions());
  std::vector<std::string> expected;
  for (const std::string& line : AddressLines(adapters)) expected.push_back(line + "\r\n");
  expected.emplace_back(kInstructions);
  EXPECT_EQ(view.appends(kInfoBox), expected);
  // The Wi-Fi address with a gateway leads and is written in the plain kLocalIp form.
  EXPECT_EQ(expected.front(), AddressLine("192.168.1.20"));
}

TEST_F(MainWindowTest, WithOneAddressTheBoxReadsAddressBlankLineHeadingAndTwoSteps) {
  const auto window = OpenWindow({"192.168.1.20"});
  ASSERT_TRUE(WaitForInstructions());
  const std::vector<std::string> lines = Lines(view.text(kInfoBox));
  // Address, blank line, heading, two steps: since the address line ends with CRLF, kInstructions
  // itself must begin with a line end and carry none at its end.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0] + "\r\n", AddressLine("192.168.1.20"));
  EXPECT_EQ(lines[1], "");
  EXPECT_TRUE(lines[2].ends_with(":"));
  EXPECT_TRUE(lines[3].starts_with("1."));
  EXPECT_TRUE(lines[4].starts_with("2."));  // and no line end after it
}

TEST_F(MainWindowTest, ListenFailureNoticeHasItsOwnLineBeforeTheAddresses) {
  FakeMainView first;
  // The first window takes a free port, so a second window asked for that same port cannot listen
  // on it.
  MainWindow holder(first, ui.executor(), Sources({}));
  holder.Created();
  ASSERT_NE(holder.phoneLink().port(), 0);

  const auto window = OpenWindow({"192.168.1.20"}, holder.phoneLink().port());
  ASSERT_TRUE(WaitForInstructions());
  // The listen-failure notice ends with its own line end, followed directly by the address line
  // and the instructions.
  EXPECT_EQ(view.text(kInfoBox), link::ListenFailedNotice(holder.phoneLink().port()) + "\r\n" +
                                     AddressLine("192.168.1.20") + std::string(kInstructions));
}

TEST_F(MainWindowTest, PhotosGoToTheTypedDirectoryAndNoticesEachTakeANewLine) {
  const fs::path directory = fs::temp_directory_path() / ("quenmora-app-" + std::to_string(
      std::chrono::steady_clock::now().time_since_epoch().count()));
  fs::create_directories(directory);
  auto window = OpenWindow();
  ASSERT_TRUE(WaitForInstructions());
  const std::string informationText = view.text(kInfoBox);
  EXPECT_EQ(view.text(MainControl::目录编辑框1), "D:\\");
  // Type changes the box without a SetText, as the operator would, so the window must read the
  // directory box when the photo arrives.
  view.Type(MainControl::目录编辑框1, directory.string());  // ASCII, as the temporary folder is

  TestPhone phone(window->phoneLink().port());
  // 标签4 counts the STAT lines the window has handled, refused names included.
  phone.Write("STAT||photo.jpg\r\n");
  ASSERT_TRUE(ui.RunUntil([&] { return view.text(MainControl::标签4) == "1"; }));
  phone.Write("JPEG");
  // A file size of 4 means the whole body has been written.
  ASSERT_TRUE(ui.RunUntil([&] {
    std::error_code ec;
    return fs::file_size(directory / "photo.jpg", ec) == 4;
  }));
  // END|| ends this photo before the next name is announced.
  phone.Write("END||");

  // %2F decodes to '/', so the name climbs out of the directory and is refused with kNameRefused
  // followed by the decoded name.
  phone.Write("STAT||..%2Fescape.jpg\r\n");
  ASSERT_TRUE(ui.RunUntil([&] { return view.text(MainControl::标签4) == "2"; }));
  const std::string first = std::string(link::kNameRefused) + "../escape.jpg";
  // Because the instructions end without a line end, the first notice opens with CRLF; each notice
  // then ends with its own CRLF.
  EXPECT_EQ(view.text(kInfoBox), informationText + "\r\n" + first + "\r\n");

  phone.Write("STAT||..%2Fagain.jpg\r\n");
  ASSERT_TRUE(ui.RunUntil([&] { return view.text(MainControl::标签4) == "3"; }));
  const std::string second = std::string(link::kNameRefused) + "../again.jpg";
  // The second notice follows the first directly, as the box already ends with a line end.
  EXPECT_EQ(view.text(kInfoBox), informationText + "\r\n" + first + "\r\n" + second + "\r\n");

  std::ifstream photo(directory / "photo.jpg", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(photo), {}), "JPEG");
  photo.close();
  // Only once the window has gone has the disk thread closed the photo; Windows refuses to
  // remove an open file.
  window.reset();
  fs::remove_all(directory);
}

// Names refused one read at a time, long enough that the box must let the oldest go.
TEST_F(MainWindowTest, RefusedNamesFillTheBoxWithoutItBeingReadAndTheOldestGiveWay) {
  const auto window = OpenWindow({"192.168.1.20"});
  ASSERT_TRUE(WaitForInstructions());
  const std::string top = AddressLine("192.168.1.20") + std::string(kInstructions) + "\r\n";
  std::string zhangs;  // 张 two hundred times, percent-encoded UTF-8
  // Each name is 200 characters long, so 300 notices exceed the box's limit.
  for (int i = 0; i < 200; ++i) zhangs += "%E5%BC%A0";

  constexpr int kPhones = 3;
  constexpr int kNamesEach = 100;  // a connection may send that many before it is dropped
  for (int phoneIndex = 0, sent = 0; phoneIndex < kPhones; ++phoneIndex) {
    TestPhone phone(window->phoneLink().port());
    for (int i = 0; i < kNamesEach; ++i, ++sent) {
      phone.Write("STAT||..%2F" + std::to_string(sent) + "-" + zhangs + "\r\n");
      // Waiting for each count before the next write keeps the notices in the order they were
      // sent, across all three connections.
      ASSERT_TRUE(ui.RunUntil([&] { return view.text(MainControl::标签4) == std::to_string(sent + 1); }));
    }
  }

  const std::string box = view.text(kInfoBox);
  // The box stays under InformationBox::kLimit while the start-up lines stay at its top.
  EXPECT_LT(box.size(), InformationBox::kLimit);
  ASSERT_TRUE(box.starts_with(top)) << box.substr(0, 200);
  const std::vector<std::string> lines = Lines(box.substr(top.size()));
  ASSERT_EQ(lines.back(), "") << "the box ends with a line end";
  // The notices left are the newest, in the order they came.
  const std::string refused = std::string(link::kNameRefused) + "../";
  // The first notice left is numbered by the total sent minus those still in the box; lines.size()
  // - 1 leaves out the empty string after the final CRLF.
  int expected = kPhones * kNamesEach - static_cast<int>(lines.size() - 1);
  EXPECT_GT(expected, 0) << "none gave way";
  for (std::size_t i = 0; i + 1 < lines.size(); ++i, ++expected) {
    ASSERT_TRUE(lines[i].starts_with(refused + std::to_string(expected) + "-")) << lines[i].substr(0, 60);
  }
  // All this trimming happens without a single Text call on the information box.
  EXPECT_EQ(view.reads(kInfoBox), 0);
}

TEST_F(MainWindowTest, RosterRefusalsComeInOrderWithoutAnUnmappableNotice) {
  const auto window = OpenWindow();
  ASSERT_TRUE(WaitForInstructions());
  const std::string informationText = view.text(kInfoBox);

  // With the roster empty and no phone, only kRosterEmpty is shown, not kPhoneNotConnected.
  window->Clicked(MainControl::按钮1);  // empty roster, no phone: the roster message wins
  view.Type(MainControl::编辑框2, "1001\tZhang?\r\n", /*unmappable=*/true);
  // A non-empty roster with replaced characters but no phone gives kPhoneNotConnected and leaves
  // the information box untouched: no kRosterHasUnmappable notice.
  window->Clicked(MainControl::按钮1);  // no phone
  // Runs every queued task so that late messages or appends would show.
  ASSERT_TRUE(ui.RunUntil([&] { return ui.pending() == 0; }));

  EXPECT_EQ(view.messages(),
            (std::vector<std::string>{std::string(link::kRosterEmpty),
                                      std::string(link::kPhoneNotConnected)}));
  EXPECT_EQ(view.text(kInfoBox), informationText);
}

TEST_F(MainWindowTest, RosterSentWithReplacedCharactersSaysSoInTheInformationBox) {
  const auto window = OpenWindow();
  ASSERT_TRUE(WaitForInstructions());
  const std::string informationText = view.text(kInfoBox);
  TestPhone phone(window->phoneLink().port());
  // The send needs the server to have taken the phone as its current client.
  ASSERT_TRUE(ui.RunUntil([&] { return !window->phoneLink().currentClient().empty(); }));

  const std::string roster = "1001\tZhang?\t110\t1\r\n";
  view.Type(MainControl::编辑框2, roster, /*unmappable=*/true);
  window->Clicked(MainControl::按钮1);
  // The roster goes out framed between STAT|| and ||END.
  const std::string message = "STAT||" + roster + "||END";
  EXPECT_EQ(phone.Read(message.size()), message);
  // The sent notice names the phone by its loopback address.
  const std::string sent = link::RosterSentNotice("127.0.0.1", roster) + "\r\n";
  // The replaced-characters notice comes before the sent notice, each on its own line, the first
  // opening with CRLF after the instructions.
  const std::string withNotice =
      informationText + "\r\n" + std::string(kRosterHasUnmappable) + "\r\n" + sent;
  EXPECT_TRUE(ui.RunUntil([&] { return view.text(kInfoBox) == withNotice; }))
      << view.text(kInfoBox);

  // Without replaced characters only the line that it went out.
  view.Type(MainControl::编辑框2, roster, /*unmappable=*/false);
  window->Clicked(MainControl::按钮1);
  EXPECT_EQ(phone.Read(message.size()), message);
  // A second send without replaced characters adds only the sent line.
  EXPECT_TRUE(ui.RunUntil([&] { return view.text(kInfoBox) == withNotice + sent; }))
      << view.text(kInfoBox);
  EXPECT_TRUE(view.messages().empty());
}

TEST_F(MainWindowTest, RosterSentToAPhoneThatHadGoneSaysSoOnceTheSendFails) {
  const auto window = OpenWindow();
  ASSERT_TRUE(WaitForInstructions());
  auto phone = std::make_unique<TestPhone>(window->phoneLink().port());
  ASSERT_TRUE(ui.RunUntil([&] { return !window->phoneLink().currentClient().empty(); }));
  // Draining the queue first means the only task pending later is the disconnect event.
  ASSERT_TRUE(ui.RunUntil([&] { return ui.pending() == 0; }));
  const std::string informationText = view.text(kInfoBox);

  phone.reset();
  // The server has seen the phone go (its event is queued), the window has not: the roster goes
  // out, with its notice, and the failed send shows the message afterwards.
  ASSERT_TRUE(ui.WaitForPending(1));
  view.Type(MainControl::编辑框2, "1001\tZhang?\r\n", /*unmappable=*/true);
  window->Clicked(MainControl::按钮1);
  // The failed send is not reported during the click; the message comes only once its task runs.
  EXPECT_TRUE(view.messages().empty());
  EXPECT_TRUE(ui.RunUntil(
      [&] { return view.messages() == std::vector<std::string>{std::string(link::kPhoneNotConnected)}; }));
  // Running for a further 100 ms checks that the message is not shown twice.
  ui.RunFor(100ms);
  EXPECT_EQ(view.messages(), std::vector<std::string>{std::string(link::kPhoneNotConnected)});
  // The replaced-characters notice still went in, but no sent notice did.
  EXPECT_EQ(view.text(kInfoBox),
            informationText + "\r\n" + std::string(kRosterHasUnmappable) + "\r\n");
}

// The view's contracts as the logic leans on them: the roster box has the focus from the start,
// and notices, added at the end, leave the operator's caret and scroll position in the
// information box where they were.
TEST_F(MainWindowTest, RosterBoxHasTheFocusFromTheStartAndNoticesLeaveTheInformationBoxCaret) {
  const auto window = OpenWindow();
  EXPECT_EQ(view.focus(), MainControl::编辑框2);
  ASSERT_TRUE(WaitForInstructions());
  // Bytes 4 to 12 selected, scrolled down one line.
  const FakeMainView::Caret operatorCaret{.anchor = 4, .position = 12, .firstVisibleLine = 1};
  view.PlaceCaret(kInfoBox, operatorCaret);

  TestPhone phone(window->phoneLink().port());
  phone.Write("STAT||..%2Fescape.jpg\r\n");
  ASSERT_TRUE(ui.RunUntil([&] { return view.text(kInfoBox).ends_with("../escape.jpg\r\n"); }));
  const std::string roster = "1001\tZhang?\r\n";
  view.Type(MainControl::编辑框2, roster, /*unmappable=*/true);
  window->Clicked(MainControl::按钮1);
  const std::string lastLines = std::string(kRosterHasUnmappable) + "\r\n" +
                                link::RosterSentNotice("127.0.0.1", roster) + "\r\n";
  ASSERT_TRUE(ui.RunUntil([&] { return view.text(kInfoBox).ends_with(lastLines); }));

  // The fake resets a caret only on SetText, so an unchanged caret shows that every notice was an
  // append.
  EXPECT_EQ(view.caret(kInfoBox), operatorCaret);
  // Clicking 按钮1 does not move the focus out of the roster box.
  EXPECT_EQ(view.focus(), MainControl::编辑框2);
}

// A public network where nothing allows the program in, read at the steps of `pace`.
void NotAllowingFirewall(MainWindowSources& sources, std::shared_ptr<testing::StepPace> pace) {
  // Only a public profile is current, with nothing listed that allows the program.
  const FirewallReading reading{.program = u"C:\\quenmora\\quenmora.exe",
                                .currentProfiles = {{.type = kFirewallPublic}}};
  sources.firewall = [reading] { return std::optional(reading); };
  sources.firewallPace = std::move(pace);
}

TEST_F(MainWindowTest, FirewallWarningIsANoticeOnceListeningHasStarted) {
  auto pace = std::make_shared<testing::StepPace>();
  MainWindowSources sources = Sources({"192.168.1.20"});
  NotAllowingFirewall(sources, pace);
  MainWindow window(view, ui.executor(), std::move(sources));
  window.Created();
  ASSERT_TRUE(WaitForInstructions());
  const std::string informationText = view.text(kInfoBox);
  // Each wait lets the watch pause before a reading and each Pass lets one reading through;
  // reaching the third wait means the second reading is done.
  ASSERT_TRUE(pace->WaitForWaits(1));
  pace->Pass();
  ASSERT_TRUE(pace->WaitForWaits(2));
  pace->Pass();  // the same verdict again: no second line
  ASSERT_TRUE(pace->WaitForWaits(3));
  ASSERT_TRUE(ui.RunUntil([&] { return ui.pending() == 0; }));
  // Two identical verdicts give exactly one kFirewallNotAllowed line.
  EXPECT_EQ(view.text(kInfoBox), informationText + "\r\n" + std::string(kFirewallNotAllowed) + "\r\n");
}

TEST_F(MainWindowTest, FirewallIsNotWatchedWhenListeningFailed) {
  FakeMainView first;
  // The first window holds the port, so the inner window's listening fails.
  MainWindow holder(first, ui.executor(), Sources({}));
  holder.Created();
  auto pace = std::make_shared<testing::StepPace>();
  {
    MainWindowSources sources = Sources({}, holder.phoneLink().port());
    NotAllowingFirewall(sources, pace);
    // The window is destroyed at the end of this block.
    MainWindow window(view, ui.executor(), std::move(sources));
    window.Created();
  }
  // A started watch waits before anything else, and the window waits for it as it goes.
  EXPECT_TRUE(pace->waits().empty());
}

TEST_F(MainWindowTest, ChooseButtonRunsThePickerOnTheReceiveDirectoryAndTakesItsChoice) {
  const auto window = OpenWindow();
  view.Type(MainControl::目录编辑框1, "D:\\photos");
  std::vector<std::vector<std::string>> shownAtOpening;
  // Records the drive shown and the first selected entry as each picker opens.
  auto record = [&](FakePickerView& picker) {
    shownAtOpening.push_back({picker.drive(), picker.selected.at(0)});
  };
  view.whilePickerOpen = [&](FolderPicker& picker, FakePickerView& shown) {
    record(shown);
    // Choosing drive 0 and then clicking 按钮2 leaves the directory box as it was.
    picker.DriveChosen(0);
    picker.Clicked(PickerControl::按钮2);
  };
  window->Clicked(MainControl::按钮2);
  EXPECT_EQ(view.text(MainControl::目录编辑框1), "D:\\photos");

  view.whilePickerOpen = [&](FolderPicker& picker, FakePickerView& shown) {
    record(shown);
    // Opening the "2024" entry and clicking 按钮1 puts that folder into the directory box and closes
    // the picker once.
    picker.EntryOpened(shown.RowOf("2024"));
    picker.Clicked(PickerControl::按钮1);
    EXPECT_EQ(shown.closes, 1);
  };
  window->Clicked(MainControl::按钮2);
  EXPECT_EQ(view.text(MainControl::目录编辑框1), "D:\\photos\\2024");
  EXPECT_EQ(view.pickersMade(), 2);
  // Both openings start from the box's text, D:\photos on drive D:\, so the drive chosen in the
  // first run was not kept.
  EXPECT_EQ(shownAtOpening, (std::vector<std::vector<std::string>>{{"D:\\", "D:\\photos"},
                                                                  {"D:\\", "D:\\photos"}}));
}

TEST_F(MainWindowTest, CheckRosterRefusesWhatItCannotCheckAndSaysWhy) {
  const auto window = OpenWindow();
  const std::string gone = (fs::temp_directory_path() / "quenmora-no-such-directory").string();
  // A headings row alone counts as an empty roster, as do whitespace-only lines.
  const std::string headings = text::Utf8ToAnsi("学校标识码\t姓名\t身份证号\t班级");
  const struct {
    std::string roster, directory, message;
  } cases[] = {
      {" \r\n\r\n", gone, std::string(link::kRosterEmpty)},
      {headings, gone, std::string(link::kRosterEmpty)},
      {"4401 a 1 b", "photos", std::string(kReceiveDirectoryMissing) + "photos"},  // relative
      {"4401 a 1 b", gone, std::string(kReceiveDirectoryMissing) + gone},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    view.Type(MainControl::编辑框2, cases[i].roster);
    view.Type(MainControl::目录编辑框1, cases[i].directory);
    window->Clicked(MainControl::按钮3);
    // Each case must add exactly one message.
    ASSERT_TRUE(ui.RunUntil([&] { return view.messages().size() == i + 1; })) << i;
    EXPECT_EQ(view.messages().back(), cases[i].message) << i;
  }
  // No refused check opens a report, and 按钮3 is enabled again after each refusal.
  EXPECT_EQ(view.reportsMade(), 0);
  EXPECT_FALSE(view.disabled(MainControl::按钮3));
}

TEST_F(MainWindowTest, CheckRosterShowsTheReportWhoseExportCopiesThePhotosAndSaysWhere) {
  roster::testing::TemporaryDirectory directory;
  roster::testing::WriteFile(directory.path() / "11010519491231002X.jpg", roster::testing::Jpeg(100));
  const std::string shownDirectory = directory.path().string();
  const auto window = OpenWindow();
  // The second person has no ID number and therefore no photo: two people, one with a photo, one
  // missing.
  view.Type(MainControl::编辑框2, text::Utf8ToAnsi("4401\t张三\t11010519491231002X\t一班\r\n4401\t李四\t\t一班"));
  view.Type(MainControl::目录编辑框1, shownDirectory);
  std::string shown, afterExport;
  view.whileReportOpen = [&](RosterReportWindow& report, testing::FakeReportView& open) {
    shown = open.texts[ReportControl::编辑框1];
    EXPECT_TRUE(open.enabled[ReportControl::按钮2]);
    // 按钮1 copies the report text to the clipboard unchanged.
    report.Clicked(ReportControl::按钮1);
    EXPECT_EQ(open.clipboard, shown);
    // While the export runs, 按钮2 is disabled and reads kExporting until the export's end puts
    // kExport back.
    report.Clicked(ReportControl::按钮2);
    EXPECT_FALSE(open.enabled[ReportControl::按钮2]);
    EXPECT_EQ(open.texts[ReportControl::按钮2], kExporting);
    report.Clicked(ReportControl::按钮2);  // greyed out: a second click that got through starts nothing
    EXPECT_TRUE(ui.RunUntil([&] { return open.texts[ReportControl::按钮2] == kExport; }));
    afterExport = open.texts[ReportControl::编辑框1];
    report.Clicked(ReportControl::按钮3);
    EXPECT_EQ(open.closes, 1);
  };
  window->Clicked(MainControl::按钮3);
  // During the check 按钮3 is disabled and reads kChecking; RunModal returns only after the report's
  // actions have run, and the button is restored then.
  EXPECT_TRUE(view.disabled(MainControl::按钮3));
  EXPECT_EQ(view.text(MainControl::按钮3), kChecking);
  ASSERT_TRUE(ui.RunUntil([&] { return view.reportsMade() == 1; }));
  EXPECT_FALSE(view.disabled(MainControl::按钮3));
  EXPECT_EQ(view.text(MainControl::按钮3), kCheckRoster);
  EXPECT_TRUE(text::AnsiToUtf8(shown).starts_with("名册共2人，有照片1人，还缺1人\r\n")) << text::AnsiToUtf8(shown);

  // The export makes exactly one new subdirectory in the receive directory, with the photo copied
  // under the class's native path.
  std::vector<fs::path> exports;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory.path()))
    if (entry.is_directory()) exports.push_back(entry.path());
  ASSERT_EQ(exports.size(), 1u);
  EXPECT_TRUE(fs::is_regular_file(exports[0] / roster::NativePath(text::Utf8ToAnsi("一班")) / "11010519491231002X.jpg"));
  const std::string line = std::string(roster::kExportedBefore) + "1" + std::string(roster::kExportedAfter) +
                           roster::ShownPathIn(shownDirectory, roster::GbkName(exports[0].filename()));
  // The report gains the exported line after a line end, and the information box gets the same
  // line.
  EXPECT_EQ(afterExport, shown + "\r\n" + line + "\r\n");
  EXPECT_TRUE(ui.RunUntil([&] { return view.text(kInfoBox).find(line + "\r\n") != std::string::npos; }));
}

// An export that ends under a later check's report says so in the information box only.
TEST_F(MainWindowTest, AnExportEndingUnderALaterReportLeavesThatReportAlone) {
  roster::testing::TemporaryDirectory directory;
  roster::testing::WriteFile(directory.path() / "11010519491231002X.jpg", roster::testing::Jpeg(100));
  const auto window = OpenWindow();
  ASSERT_TRUE(WaitForInstructions());
  view.Type(MainControl::编辑框2, text::Utf8ToAnsi("4401\t张三\t11010519491231002X\t一班"));
  view.Type(MainControl::目录编辑框1, directory.path().string());
  int opened = 0;
  view.whileReportOpen = [&](RosterReportWindow& report, testing::FakeReportView& open) {
    // The first report queues a second check and then its own export, so the second report opens
    // before the first export's end is run.
    if (++opened == 1) {
      // The second check's report, then the first export's end, queued in that order. Counted
      // from before each start: a worker may queue its task before the click returns.
      const std::size_t queued = ui.pending();
      window->Clicked(MainControl::按钮3);
      ASSERT_TRUE(ui.WaitForPending(queued + 1));
      report.Clicked(ReportControl::按钮2);
      ASSERT_TRUE(ui.WaitForPending(queued + 2));
      return;
    }
    // Inside the second report the export's end reaches the information box only: this report's
    // text is unchanged and its 按钮2 is never set.
    const std::string shown = open.texts[ReportControl::编辑框1];
    EXPECT_TRUE(ui.RunUntil([&] { return view.text(kInfoBox).find(roster::kExportedBefore) != std::string::npos; }));
    EXPECT_EQ(open.texts[ReportControl::编辑框1], shown);
    EXPECT_EQ(open.texts.count(ReportControl::按钮2), 0u);
  };
  window->Clicked(MainControl::按钮3);
  EXPECT_TRUE(ui.RunUntil([&] { return opened == 2; }));
}

// Only the buttons do something when clicked.
TEST_F(MainWindowTest, ClicksOnControlsOtherThanTheButtonsDoNothing) {
  const auto window = OpenWindow();
  ASSERT_TRUE(WaitForInstructions());
  // Every view call made from here on would show as growth of this list.
  const std::vector<FakeMainView::Call> before = view.calls();
  for (const MainControl control :
       {MainControl::标签1, MainControl::编辑框1, MainControl::分组框2, MainControl::标签5,
        MainControl::标签6, MainControl::编辑框2, MainControl::分组框1, MainControl::标签3,
        MainControl::标签4, MainControl::标签2, MainControl::目录编辑框1})
    window->Clicked(control);
  ASSERT_TRUE(ui.RunUntil([&] { return ui.pending() == 0; }));
  EXPECT_EQ(view.calls().size(), before.size());
  EXPECT_TRUE(view.messages().empty());
  EXPECT_EQ(view.pickersMade(), 0);
  // 按钮1 on the empty roster shows kRosterEmpty at once, proving that clicks do reach the window.
  window->Clicked(MainControl::按钮1);  // the empty roster, as a check that clicks do arrive
  EXPECT_EQ(view.messages(), std::vector<std::string>{std::string(link::kRosterEmpty)});
}

TEST_F(MainWindowTest, WorkerAppendsArrivingAfterTheWindowIsGoneAreDropped) {
  // The window is destroyed right after Created, while its worker may still be preparing the
  // start-up appends.
  OpenWindow({"192.168.1.20"}).reset();
  // The worker queues its two appends whenever it gets to them; run them once they are there.
  ASSERT_TRUE(Eventually([&] { return ui.pending() == 2; }));
  ASSERT_TRUE(ui.RunUntil([&] { return ui.pending() == 0; }));
  // Both queued appends run after the window is gone and change nothing in the view.
  EXPECT_TRUE(view.appends(kInfoBox).empty());
}

}  // namespace
}  // namespace quenmora::app
