#!/usr/bin/env bash
# The program in a real X window (Xvfb), driven by real pointer and key
# events through xdotool: leave the intro with the mouse (the button held
# into the reader), open an entry, switch skins, scroll, and end with the
# QUIT button. Every step waits for what it needs: the intro and the reader
# on the screen, presented frames (the preloaded present counter), the end
# of the program. Exit status 77 (skipped) when Xvfb or xdotool is missing.
#
#   xvfb_run.sh BUILD_DIR COUNTER_LIB
set -euo pipefail
command -v Xvfb >/dev/null 2>&1 || exit 77
command -v xdotool >/dev/null 2>&1 || exit 77
build=$(cd "$1" && pwd)
counter=$2
. "$(dirname "${BASH_SOURCE[0]}")/../wholerun/xserver.sh"
enterWorkDir
startXvfb 800x600x24

# The intro and the reader as the real window shows them, rendered headless.
printf 'at 150\ncapture headless-intro.png\nat 200\nmouse 400 585\nbutton down\nat 600\ncapture headless-reader.png\npress Escape\n' \
    >same.script
"$build/quorveline-capture" --script same.script --max-frames 2000 >headless.log 2>&1 &
capture=$!

QV_PRESENT_COUNT="$work/frames" LD_PRELOAD="$counter" SDL_AUDIODRIVER=dummy "$build/quorveline" >program.log 2>&1 &
program=$!
pids+=($program)
timeout 20 xdotool search --sync --onlyvisible --name "CODED BY FENWRIGHT" >/dev/null || { echo "no window"; cat program.log; exit 1; }
wait "$capture" || { echo "headless run failed"; cat headless.log; exit 1; }

press() {  # press X Y: the button down and up there, each seen by a frame
    xdotool mousemove "$1" "$2"
    waitFrames 2
    xdotool mousedown 1
    waitFrames 2
    xdotool mouseup 1
}
key() { xdotool key "$1"; waitFrames 2; }

waitShows 20 "the intro on the screen" intro headless-intro.png 1 --region 0 0 799 21
xdotool mousemove 400 585 mousedown 1   # leaves the intro
waitShows 20 "the reader on the screen" reader headless-reader.png 1 \
    --region 0 0 143 190 --region 652 0 799 190 --region 0 150 799 190
xdotool mouseup 1
press 260 78                            # Credits For The Charts, behind wipes
waitFrames 2
# The two wipes take 150 frames.
waitFrames 160
key F2
xdotool keydown Down
waitFrames 30
xdotool keyup Down
key End
key F1
press 79 50                             # QUIT

endsWithStatus0 "$program" QUIT
echo "QUIT ended the program with status 0"
