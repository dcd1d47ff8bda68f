#!/usr/bin/env bash
# The magazine on one real display under Xvfb, driven by quick xdotool events.
#
#   xvfb_display.sh BUILD_DIR COUNTER_LIB WIDTHxHEIGHTxDEPTH MAX_CPU [window]
#
# With "window", openbox manages the display and the program runs --window.
# Checks: a quick Escape (down and up at once) leaves the intro; in the
# reader a quick click on CHARTS switches the tab; where the picture is
# scaled by a whole number, the panel on the screen is pixel-equal to the
# headless frame enlarged by nearest pixel (elsewhere the screen is nearer to
# the charts frame than to the articles frame), also in a window made larger
# (which fills as full screen does);
# the presented frames a second stay at the refresh rate or below, and the
# process's processor time in the reader is printed (and checked with a wide
# margin, since CI is loaded);
# unfocused the program wakes only a few times a second (and shows nothing
# in full screen); the run ends with status 0 (Escape, or Alt+F4 for the
# window). Every step waits for what it needs (a window, frames, a picture
# on the screen); only the rates are measured over fixed stretches.
set -euo pipefail
build=$(cd "$1" && pwd)
counter=$2
geometry=$3
maxCpu=$4   # % of one core in the reader: a bound far above the figure measured
mode=${5:-fullscreen}
. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
enterWorkDir
IFS=x read -r screenW screenH depth <<<"$geometry"
bits=888
[ "$depth" = 16 ] && bits=565
[ "$depth" = 15 ] && bits=555

startXvfb "$geometry"
args=()
if [ "$mode" = window ]; then
    startOpenbox
    args=(--window)
fi
echo "Xvfb $geometry on $DISPLAY, $mode"

# The frames the real window must show, rendered headless while it starts.
cat >same.script <<'SCRIPT'
at 150
capture headless-intro.png
at 200
press Escape
at 600
mouse 20 590
at 620
capture headless-articles.png
click 79 75
at 622
mouse 20 590
at 640
capture headless-charts.png
press Escape
SCRIPT
"$build/quorveline-capture" --script same.script --max-frames 2000 >headless.log 2>&1 &
capture=$!

QV_PRESENT_COUNT="$work/frames" LD_PRELOAD="$counter" SDL_AUDIODRIVER=dummy \
    "$build/quorveline" "${args[@]}" >program.log 2>&1 &
program=$!
pids+=($program)
wid=$(timeout 20 xdotool search --sync --onlyvisible --name "CODED BY FENWRIGHT" | head -n1) ||
    { echo "no window"; cat program.log; exit 1; }
wait "$capture" || { echo "headless run failed"; cat headless.log; exit 1; }
# Where the window's inside is on the screen (a window manager adds a frame).
placePicture "$wid" "$bits"
[ "$mode" = window ] && { [ "$windowSize" = 800x600 ] || { echo "window is $windowSize"; exit 1; }; }
echo "window $windowSize: scale $scale (whole: $whole), picture at $sx,$sy"
# Screenshots are of the root window: a window's own image comes out with
# other colours at 16 bits.
seen=1
[ "$whole" = 1 ] || seen=0.85
panel=(--region 0 0 143 190 --region 652 0 799 190 --region 0 150 799 190)
ticks() { awk '{ print $14 + $15 }' "/proc/$program/stat"; }
tck=$(getconf CLK_TCK)
# rates SECONDS: frames a second and % of one core over that stretch.
rates() {
    local f1 t1 s1 f2 t2 s2
    f1=$(framesShown); t1=$(ticks); s1=$EPOCHREALTIME
    sleep "$1"
    f2=$(framesShown); t2=$(ticks); s2=$EPOCHREALTIME
    awk -v f="$((f2 - f1))" -v t="$((t2 - t1))" -v a="$s1" -v b="$s2" -v k="$tck" \
        'BEGIN { printf "%.1f %.1f\n", f / (b - a), 100 * t / k / (b - a) }'
}
failed=0

# Intro: a quick Escape once it runs; then the closing fades, then the reader.
waitShows 20 "the intro on the screen" intro headless-intro.png "$seen" --region 0 0 799 21
xdotool key --window "$wid" Escape
at 20 590
waitShows 20 "the reader on the screen" articles headless-articles.png "$seen" "${panel[@]}"

# Frame rate and processor time in the reader, over two seconds.
# The refresh rate the server reports; Xvfb says 0, which counts as 60 Hz.
hz=$(xrandr 2>/dev/null | sed -n 's/.* \([0-9.]*\)\*.*/\1/p' | head -n1)
hz=$(awk -v h="${hz:-0}" 'BEGIN { print (h >= 1 ? h : 60) }')
read -r fps cpu < <(rates 2)
echo "reader: $fps frames a second (refresh $hz Hz), $cpu % of one core"
awk -v f="$fps" -v h="$hz" 'BEGIN { exit !(f <= h + 1.5 && f >= 5) }' || { echo "frame rate $fps out of bounds"; failed=1; }
awk -v c="$cpu" -v m="$maxCpu" 'BEGIN { exit !(c <= m) }' || { echo "processor time $cpu % far too high"; failed=1; }

# A quick click on CHARTS; the pointer leaves once a frame has seen it.
at 79 75
xdotool click --window "$wid" 1
waitFrames 2
at 20 590

# Panel and menu: the buttons, the tab and its menu.
match() {  # match NAME REF: the fraction of the panel's pixels that agree
    "$build/frame-compare" "shot-$1.png" "${picture[@]}" --against "$2" --min-match 0 "${panel[@]}" |
        sed -n 's/.*: \([0-9.]*\) of .*/\1/p'
}
if [ "$whole" = 1 ]; then
    waitShows 10 "the charts tab on the screen" charts headless-charts.png 1 "${panel[@]}"
    # The articles frame as well, as it was shown.
    "$build/frame-compare" shot-articles.png "${picture[@]}" --against headless-articles.png --min-match 1 \
        "${panel[@]}" || failed=1
else
    # Filtered: the screen is nearer the frame it shows than the other one.
    chartsNearer() {
        import -window root -quality 10 shot-charts.png
        local c a
        c=$(match charts headless-charts.png) a=$(match charts headless-articles.png)
        echo "charts shot: $c of the panel as in the charts frame, $a as in the articles frame"
        awk -v c="$c" -v a="$a" 'BEGIN { exit !(c > a) }'
    }
    waitFor 10 "the click on CHARTS to switch the tab" chartsNearer
    chartsNearer
fi

# A window made larger fills as full screen does: 1600 x 1200 shows the
# frame twice enlarged.
if [ "$mode" = window ]; then
    xdotool windowsize --sync "$wid" 1600 1200 2>/dev/null || xdotool windowsize "$wid" 1600 1200
    largerShown() {
        placePicture "$wid" "$bits"
        [ "$windowSize" = 1600x1200 ] && [ "$scale" = 2 ] && shows larger headless-charts.png 1 "${panel[@]}"
    }
    waitFor 10 "the larger window to show the frame twice enlarged" largerShown
    echo "window resized to $windowSize"
fi

# Unfocused: a few wake-ups a second at most, and nothing shown in full
# screen. The window is minimised; full screen loses the focus to another
# client's window. Either way the program has noticed once its frames slow.
if [ "$mode" = window ]; then
    xdotool windowminimize --sync "$wid" 2>/dev/null || xdotool windowminimize "$wid"
    maxFps=6
else
    xmessage -geometry +10+10 "another window" >/dev/null 2>&1 &
    other=$!
    pids+=($other)
    otherWid=$(timeout 10 xdotool search --sync --name '^xmessage$' | head -n1)
    xdotool windowfocus --sync "$otherWid"
    maxFps=0.5
fi
slowed() { local f=$(framesShown); sleep 0.3; [ $(( $(framesShown) - f )) -le 2 ]; }
waitFor 10 "the frames to slow down without the focus" slowed
read -r fps cpu < <(rates 2)
echo "unfocused: $fps frames a second, $cpu % of one core"
awk -v f="$fps" -v m="$maxFps" 'BEGIN { exit !(f <= m) }' || { echo "unfocused frame rate $fps too high"; failed=1; }
awk -v c="$cpu" 'BEGIN { exit !(c <= 30) }' || { echo "unfocused processor time $cpu % far too high"; failed=1; }
# Focused again, the frames come at the display's rate before the last key.
resumed() { local f=$(framesShown); sleep 0.1; [ $(( $(framesShown) - f )) -ge 3 ]; }
if [ "$mode" = window ]; then
    xdotool windowactivate --sync "$wid" 2>/dev/null || true
    waitFor 10 "the frames to come again with the focus" resumed
    xdotool key --window "$wid" alt+F4
else
    kill "$other" 2>/dev/null || true
    xdotool windowfocus --sync "$wid"
    waitFor 10 "the frames to come again with the focus" resumed
    xdotool key --window "$wid" Escape
fi
waitForEnd "$program" "the last key"
[ "$endStatus" -eq 0 ] || { echo "exit status $endStatus, expected 0"; cat program.log; failed=1; }
[ "$failed" -eq 0 ] || { echo "some checks failed"; KEEP_WORK=1; exit 1; }
echo "$geometry $mode: all checks passed"
