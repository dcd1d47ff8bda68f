#!/usr/bin/env bash
# Without a sound device the tune start shows the device layer's error under
# the caption "Error" (dismissed here with Return) and says so once on
# stderr, and the run still goes through the intro and the reader to exit
# status 0. Headless, the same run reports the messages and ends with 0 as
# well.
#
#   no_sound.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
enterWorkDir

printf 'at 200\npress Escape\nat 600\npress Escape\n' >run.script
"$build/quorveline-capture" --script run.script --no-audio --max-frames 5000 2>headless.txt
grep -q '^Error: ' headless.txt || { echo "headless run reported no error"; cat headless.txt; exit 1; }
echo "headless: $(grep -c '^Error: ' headless.txt) error reports, exit status 0"

startXvfb 800x600x24

# An audio driver that does not exist: every device open fails.
SDL_AUDIODRIVER=no-such-driver "$build/quorveline" >program.log 2>&1 &
program=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name 'CODED BY FENWRIGHT' | head -n1)
# The box is a top-level window named "Error" (xdotool's name search does not
# see it, the window tree does).
errorBox() { xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "Error".*/\1/p' | head -n1; }
boxes=0
quiet=0
deadline=$((SECONDS + 40))
while [ $SECONDS -lt $deadline ]; do
    box=$(errorBox)
    if [ -n "$box" ]; then
        boxes=$((boxes + 1))
        quiet=0
        xdotool windowfocus --sync "$box" 2>/dev/null || true
        xdotool key Return
        sleep 0.5
        continue
    fi
    # The intro goes on once the boxes of the tune start are gone.
    if [ "$boxes" -ge 1 ]; then
        quiet=$((quiet + 1))
        [ "$quiet" -ge 10 ] && break
    fi
    sleep 0.2
done
[ "$boxes" -ge 1 ] || { echo "no error box appeared"; cat program.log; exit 1; }
echo "$boxes error boxes dismissed"
xdotool windowfocus "$main" 2>/dev/null || true
sleep 2
press() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; }
press Escape
sleep 4.5
press Escape
status=0
for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.2; done
wait "$program" || status=$?
[ "$status" -eq 0 ] || { echo "exit status $status, expected 0"; cat program.log; exit 1; }
# Beside the boxes, one line on stderr for whoever started it from a terminal.
[ "$(grep -c '^quorveline: no sound device: ' program.log)" -eq 1 ] ||
    { echo "expected one 'no sound device' line on stderr:"; cat program.log; exit 1; }
echo "no sound device: error shown, one line on stderr, run ended with status 0"
