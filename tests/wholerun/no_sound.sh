#!/usr/bin/env bash
# Without a sound device the tune start shows the device layer's error under
# the caption "Error" (dismissed here with Return) and says so once on
# stderr, and the run still goes through the intro and the reader to exit
# status 0. Headless, the same run reports the messages and ends with 0 as
# well. Every step waits for what it needs (a box, a picture on the screen,
# the end of the program).
#
#   no_sound.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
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
SDL_AUDIODRIVER=no-such-driver "$build/quorveline" >program.log 2>&1 &
program=$!
pids+=($program)
main=$(timeout 20 xdotool search --sync --onlyvisible --name 'CODED BY FENWRIGHT' | head -n1)
# The box is a top-level window named "Error" (xdotool's name search does not
# see it, the window tree does).
errorBox() { xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "Error".*/\1/p' | head -n1; }
# The boxes come at the tune start, before the intro's first frame; the
# intro on the screen means there are no more.
boxOrIntro() { [ -n "$(errorBox)" ] || shows intro headless-intro.png 1 --region 0 0 799 21; }
boxGone() { [ "$(errorBox)" != "$1" ]; }
boxes=0
while :; do
    waitFor 30 "an error box or the intro" boxOrIntro
    box=$(errorBox)
    [ -n "$box" ] || break
    boxes=$((boxes + 1))
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key Return
    waitFor 10 "error box $boxes to close" boxGone "$box"
    # Without a window manager the focus stays where the box was; full
    # screen without the focus shows nothing.
    xdotool windowfocus "$main" 2>/dev/null || true
done
[ "$boxes" -ge 1 ] || { echo "no error box appeared"; cat program.log; exit 1; }
echo "$boxes error boxes dismissed"
xdotool key Escape
xdotool mousemove 20 590
waitShows 20 "the reader on the screen" reader headless-reader.png 1 \
    --region 0 0 143 190 --region 652 0 799 190 --region 0 150 799 190
xdotool key Escape
ended() { ! kill -0 "$program" 2>/dev/null; }
waitFor 10 "the program to end" ended
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || { echo "exit status $status, expected 0"; cat program.log; exit 1; }
# Beside the boxes, one line on stderr for whoever started it from a terminal.
[ "$(grep -c '^quorveline: no sound device: ' program.log)" -eq 1 ] ||
    { echo "expected one 'no sound device' line on stderr:"; cat program.log; exit 1; }
echo "no sound device: error shown, one line on stderr, run ended with status 0"
