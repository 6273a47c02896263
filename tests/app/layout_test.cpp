/*
 * Tests the layout helpers on a small made-up window and on the three real layouts. ClientRect
 * gives a control's rectangle in client coordinates, offsetting a group box's children by the
 * box's corner. Control finds the entry for an id, or throws std::out_of_range when the id is not
 * in the window. The Misfits helper checks each control against the client area and, for a child,
 * against its box. It first proves itself on the made-up window and then checks that the real
 * layouts fit. Further checks cover id-to-entry mapping, fonts and the heading's byte width.
 */
#include "app/layout.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <stdexcept>
#include <vector>

namespace quenmora::app {
namespace {

// A small window of made-up numbers: a group box with one control inside, one control beside it.
constexpr int kBox = 7;
constexpr int kInBox = 3;
constexpr int kBeside = 4;

// The box sits at (10,20) and is 100 by 60 inside the 120 by 110 client area; kInBox's left and
// top are relative to it, so its client rectangle starts at (15,26).
constexpr ControlSpec kBoxSpec{.id = kBox, .kind = ControlKind::GroupBox,
                               .left = 10, .top = 20, .width = 100, .height = 60, .text = ""};
constexpr ControlSpec kInBoxSpec{.id = kInBox, .kind = ControlKind::Label, .parent = kBox,
                                 .left = 5, .top = 6, .width = 30, .height = 10, .text = ""};
// This control spans 2 to 42 across and 90 to 110 down, so its bottom edge meets the client height
// exactly; the too-low case moves it one step past that.
constexpr ControlSpec kBesideSpec{.id = kBeside, .kind = ControlKind::Button,
                                  .left = 2, .top = 90, .width = 40, .height = 20, .text = ""};

// Every test window is a 120 by 110 client area at the origin; the span does not own the controls,
// so the array passed in must outlive the returned WindowSpec.
constexpr WindowSpec Window(std::span<const ControlSpec> controls) {
  return WindowSpec{.caption = "Test", .left = 0, .top = 0, .clientWidth = 120,
                    .clientHeight = 110, .controls = controls};
}

const std::array kControls{kBoxSpec, kInBoxSpec, kBesideSpec};
const WindowSpec kWindow = Window(kControls);

// The ids of the controls that leave the client area, or their group box.
std::vector<int> Misfits(const WindowSpec& window) {
  std::vector<int> misfits;
  for (const ControlSpec& control : window.controls) {
    const Rect rect = ClientRect(window, control);
    bool fits = rect.left >= 0 && rect.top >= 0 && rect.left + rect.width <= window.clientWidth &&
                rect.top + rect.height <= window.clientHeight;
    if (control.parent) {
      // Control throws for a parent id that is not in the window, so a dangling parent makes
      // Misfits throw rather than name the control.
      const ControlSpec& box = Control(window, *control.parent);
      // Besides fitting, a child counts only if its parent is a GroupBox; a child of any other
      // kind of control is a misfit even if it fits.
      fits = fits && box.kind == ControlKind::GroupBox && control.left + control.width <= box.width &&
             control.top + control.height <= box.height;
    }
    if (!fits) misfits.push_back(control.id);
  }
  return misfits;
}

TEST(Layout, ClientRectOffsetsAGroupBoxsControlsByTheBoxCorner) {
  const struct {
    int id;
    int left, top, width, height;
  } cases[] = {
      {kBox, 10, 20, 100, 60},
      {kInBox, 10 + 5, 20 + 6, 30, 10},
      {kBeside, 2, 90, 40, 20},
  };
  // Each id is checked on its own; the streamed id names the failing control.
  for (const auto& c : cases) {
    const Rect rect = ClientRect(kWindow, Control(kWindow, c.id));
    EXPECT_EQ(rect.left, c.left) << c.id;
    EXPECT_EQ(rect.top, c.top) << c.id;
    EXPECT_EQ(rect.width, c.width) << c.id;
    EXPECT_EQ(rect.height, c.height) << c.id;
  }
}

TEST(Layout, ControlFindsTheEntryOfItsIdAndThrowsForAnIdNotInTheWindow) {
  // Addresses are compared, so Control must return a reference into the window's own controls, not
  // a copy.
  for (const ControlSpec& entry : kControls) EXPECT_EQ(&Control(kWindow, entry.id), &entry);
  EXPECT_THROW(Control(kWindow, 99), std::out_of_range);
  // The id one past the last MainControl value is not in the main layout.
  EXPECT_THROW(Control(MainWindowLayout(), static_cast<int>(MainControl::按钮3) + 1), std::out_of_range);
}

TEST(Layout, MisfitsNamesControlsOutsideTheClientAreaOrTheirBox) {
  ControlSpec tooWide = kBesideSpec;
  // 2 + 119 = 121, one past the client width of 120.
  tooWide.width = 119;  // from 2: one past the client width
  ControlSpec tooLow = kBesideSpec;
  tooLow.top = 91;  // down to 111
  ControlSpec leftOfWindow = kBesideSpec;
  // A negative left fails the rect.left >= 0 test even though the right edge still fits.
  leftOfWindow.left = -1;
  ControlSpec outOfBox = kInBoxSpec;
  // 6 + 55 = 61 against the box height of 60, while in client terms 26 + 55 = 81 stays within 110.
  outOfBox.height = 55;  // from 6: one past the box's height, though inside the window
  ControlSpec inAButton = kInBoxSpec;
  // Its relative extent, 35 by 16, would fit the 40 by 20 button, so only the GroupBox kind check
  // names it.
  inAButton.parent = kBeside;

  const struct {
    const char* what;
    ControlSpec changed;
    std::vector<int> expected;
  } cases[] = {
      {"as made", kBesideSpec, {}},
      {"too wide", tooWide, {kBeside}},
      {"too low", tooLow, {kBeside}},
      {"left of the window", leftOfWindow, {kBeside}},
      {"out of its box", outOfBox, {kInBox}},
      {"inside a control that is no box", inAButton, {kInBox}},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh copy of kControls and swaps in the one changed entry by id;
    // the "as made" case puts kBesideSpec back unchanged and expects no misfits.
    std::array controls = kControls;
    for (ControlSpec& control : controls)
      if (control.id == c.changed.id) control = c.changed;
    EXPECT_EQ(Misfits(Window(controls)), c.expected) << c.what;
  }
}

TEST(Layout, ControlsFitTheClientAreas) {
  EXPECT_EQ(Misfits(MainWindowLayout()), std::vector<int>{});
  EXPECT_EQ(Misfits(FolderPickerLayout()), std::vector<int>{});
  EXPECT_EQ(Misfits(RosterReportLayout()), std::vector<int>{});
}

// Ids run from 0 without gaps, and each layout has exactly one entry per enum value up to its last
// one.
TEST(Layout, EveryControlIsFoundUnderItsOwnName) {
  constexpr MainControl lastMain = MainControl::按钮3;
  for (int id = 0; id <= static_cast<int>(lastMain); ++id)
    EXPECT_EQ(Control(static_cast<MainControl>(id)).id, id);
  EXPECT_EQ(MainWindowLayout().controls.size(), static_cast<std::size_t>(lastMain) + 1);

  constexpr PickerControl lastPicker = PickerControl::按钮2;
  for (int id = 0; id <= static_cast<int>(lastPicker); ++id)
    EXPECT_EQ(Control(static_cast<PickerControl>(id)).id, id);
  EXPECT_EQ(FolderPickerLayout().controls.size(), static_cast<std::size_t>(lastPicker) + 1);

  constexpr ReportControl lastReport = ReportControl::按钮3;
  for (int id = 0; id <= static_cast<int>(lastReport); ++id)
    EXPECT_EQ(Control(static_cast<ReportControl>(id)).id, id);
  EXPECT_EQ(RosterReportLayout().controls.size(), static_cast<std::size_t>(lastReport) + 1);
}

TEST(Layout, OnlyTheHintLabelHasItsOwnFont) {
  for (const ControlSpec& control : MainWindowLayout().controls) {
    // Every main-window control other than 标签1 must have no font of its own.
    if (control.id != static_cast<int>(MainControl::标签1)) {
      EXPECT_FALSE(control.font) << control.id;
      continue;
    }
    ASSERT_TRUE(control.font);
    EXPECT_EQ(control.font->face, "\xcb\xce\xcc\xe5");  // 宋体
    EXPECT_EQ(control.font->height, 16);
    EXPECT_TRUE(control.font->gb2312Charset);
  }
}

TEST(Layout, ColumnHeadingsAre54Bytes) {
  // Size counts bytes of the stored text, not characters.
  EXPECT_EQ(Control(MainControl::标签6).text.size(), 54u);
}

}  // namespace
}  // namespace quenmora::app
