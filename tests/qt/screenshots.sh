#!/usr/bin/env bash
# Starts the real Linux program under Xvfb with the Chinese font, saves a PNG of the main window,
# of the folder picker and of the roster check's window over the sample of scripts/roster-sample,
# and checks that the layout's colours are on screen.
# Usage: screenshots.sh QUENMORA PROBE_LIBRARY OUTDIR
source "$(dirname "$0")/x_session.sh" "$1" "$2"
source "$(dirname "$0")/../../scripts/screenshot-colours.sh"
out=$3
mkdir -p "$out" "$home/Pictures/照片/2024届" "$home/Pictures/作业"

# shot WINDOW FILE: the window's client area cut from the screen (without a window manager
# there is no frame to show).
shot() {
  local x y w h
  read -r x y w h < <(probe rect "$1") || return 1
  import -display "$DISPLAY" -window root -crop "${w}x${h}+${x}+${y}" +repage "$2"
}
picker_open() { [ "$(probe picker)" = open ]; }
picker_closed() { [ "$(probe picker)" = closed ]; }
report_open() { [ "$(probe report)" = open ]; }
report_closed() { [ "$(probe report)" = closed ]; }
report_starts() { [[ "$(probe text report)" == "$1\\n"* ]]; }
roster_pasted() { [[ "$(probe text roster)" == *孙八* ]]; }
report_copied() { [ "$(probe clipboard)" = "$(probe text report)" ]; }

start_display
start_program
check "the information box gets the instructions" wait_for 10 info_has_instructions
main_shot=$out/qt-main-window.png
# A busy machine may take a moment to paint; a few tries before calling it a failure.
for _ in $(seq 10); do
  sleep 0.3
  shot main "$main_shot" && colours_ok "$main_shot" && break
done
check "a screenshot of the main window is saved" test -s "$main_shot" && echo "saved $main_shot"
check "the layout's colours are on screen" colours_ok "$main_shot" report

check "选择... opens the folder picker" test "$(probe click choose)" = ok
check "the folder picker is shown" wait_for 20 picker_open
sleep 0.5
picker_shot=$out/qt-folder-picker.png
check "a screenshot of the folder picker is saved" shot picker "$picker_shot" && echo "saved $picker_shot"
check "取消 closes the folder picker" test "$(probe click cancel)" = ok
check "the folder picker closes" wait_for 20 picker_closed

# After the shoot: the sample roster checked against its photos in the receive directory.
check "the sample shoot is written" "$(dirname "$0")/../../scripts/roster-sample" "$home/Pictures" "$work/roster.txt"
check "the roster goes onto the clipboard" test "$(probe clipboard "$work/roster.txt")" = ok
check "the roster box is right-clicked" test "$(probe paste roster)" = ok
check "the rows are pasted" wait_for 10 roster_pasted
check "核对名册 is clicked" test "$(probe click check)" = ok
check "the window 名册核对 is shown" wait_for 20 report_open
check "the report counts the sample" report_starts "名册共7人，有照片2人，还缺5人"
sleep 0.5
report_shot=$out/qt-roster-report.png
check "a screenshot of the report is saved" shot report "$report_shot" && echo "saved $report_shot"
check "复制 is clicked" test "$(probe click copy)" = ok
check "复制 puts the whole report on the clipboard" wait_for 10 report_copied
check "关闭 is clicked" test "$(probe click close-report)" = ok
check "the report closes" wait_for 20 report_closed
check "the program ends with its window" stop_program
finish
