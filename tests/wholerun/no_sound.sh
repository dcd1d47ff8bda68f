#!/usr/bin/env bash
# Without a sound device the tune start shows the device layer's error in a
# box the program draws over its last frame, captioned "Error" (no window
# manager needed), and says so once on stderr; Return closes the box, as
# does a click on OK, and neither also leaves the intro; the run still goes
# through the intro and the reader to exit status 0. Headless, the same run
# reports the messages and ends with 0 as well. Every step waits for what it
# needs (a picture on the screen, presented frames, the end of the program).
#
#   no_sound.sh BUILD_DIR COUNTER_LIB
set -euo pipefail
build=$(cd "$1" && pwd)
counter=$2
. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
enterWorkDir

cat >run.script <<'SCRIPT'
at 150
capture headless-intro.png
at 200
press Escape
at 500
mouse 20 590
at 590
capture headless-reader.png
at 600
press Escape
SCRIPT
"$build/quorveline-capture" --script run.script --no-audio --max-frames 5000 2>headless.txt
grep -q '^Error: ' headless.txt || { echo "headless run reported no error"; cat headless.txt; exit 1; }
echo "headless: $(grep -c '^Error: ' headless.txt) error reports, exit status 0"

startXvfb 800x600x24

# An audio driver that does not exist: every device open fails.
QV_PRESENT_COUNT="$work/frames" LD_PRELOAD="$counter" SDL_AUDIODRIVER=no-such-driver \
    "$build/quorveline" >program.log 2>&1 &
program=$!
pids+=($program)
timeout 20 xdotool search --sync --onlyvisible --name 'CODED BY FENWRIGHT' >/dev/null ||
    { echo "no window"; cat program.log; exit 1; }

# The box as it must look: the text the program gave on stderr, drawn by
# the same code on a frame of its own.
errorText() { sed -n 's/^quorveline: no sound device: //p' program.log | head -n1; }
hasText() { [ -n "$(errorText)" ]; }
waitFor 20 "the line on stderr" hasText
read -r bx by bw bh ox oy ow oh < <("$build/box-picture" Error "$(errorText)" box.png)
boxShown() { shows box box.png 1 --region "$bx" "$by" $((bx + bw - 1)) $((by + bh - 1)); }
introShown() { shows intro headless-intro.png 1 --region 0 0 799 21; }
boxOrIntro() { boxShown >/dev/null || introShown; }

# The boxes of the tune start, closed in turn by Return and by a click on OK.
boxes=0
while :; do
    waitFor 30 "an error box or the intro" boxOrIntro
    boxShown >/dev/null || break
    boxes=$((boxes + 1))
    if [ $((boxes % 2)) = 1 ]; then
        xdotool key Return
    else
        xdotool mousemove $((ox + ow / 2)) $((oy + oh / 2)) click 1
    fi
    waitFrames 3
done
[ "$boxes" -ge 1 ] || { echo "no error box appeared"; cat program.log; exit 1; }
echo "$boxes error boxes closed"
# Neither the key nor the click that closed a box left the intro.
waitFrames 30
introShown >/dev/null || { echo "the intro ended with the box"; exit 1; }
xdotool key Escape
xdotool mousemove 20 590
waitShows 20 "the reader on the screen" reader headless-reader.png 1 \
    --region 0 0 143 190 --region 652 0 799 190 --region 0 150 799 190
xdotool key Escape
endsWithStatus0 "$program" Escape
# Beside the boxes, one line on stderr for whoever started it from a terminal.
[ "$(grep -c '^quorveline: no sound device: ' program.log)" -eq 1 ] ||
    { echo "expected one 'no sound device' line on stderr:"; cat program.log; exit 1; }
echo "no sound device: error shown, one line on stderr, run ended with status 0"
