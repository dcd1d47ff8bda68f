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
# the charts frame than to the articles frame), also in a window made larger;
# the presented frames a second stay at the refresh rate or below, and the
# process's processor time in the reader is printed (and checked with a wide
# margin, since CI is loaded);
# unfocused the program wakes only a few times a second (and shows nothing
# in full screen); the run ends with status 0 (Escape, or Alt+F4 for the
# window).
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
    openbox >openbox.log 2>&1 &
    pids+=($!)
    sleep 0.5
    args=(--window)
fi
echo "Xvfb $geometry on $DISPLAY, $mode"

# The frames the real window must show, rendered headless.
cat >same.script <<'SCRIPT'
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
"$build/quorveline-capture" --script same.script --max-frames 2000 >/dev/null

QV_PRESENT_COUNT="$work/frames" LD_PRELOAD="$counter" SDL_AUDIODRIVER=dummy \
    "$build/quorveline" "${args[@]}" >program.log 2>&1 &
program=$!
pids+=($program)
wid=$(timeout 20 xdotool search --sync --onlyvisible --name "CODED BY FENWRIGHT" | head -n1) ||
    { echo "no window"; cat program.log; exit 1; }
# Where the window's inside is on the screen (a window manager adds a frame).
X=$(xwininfo -id "$wid" | sed -n 's/.*Absolute upper-left X: *//p')
Y=$(xwininfo -id "$wid" | sed -n 's/.*Absolute upper-left Y: *//p')
WIDTH=$(xwininfo -id "$wid" | sed -n 's/.*Width: *//p')
HEIGHT=$(xwininfo -id "$wid" | sed -n 's/.*Height: *//p')
[ "$mode" = window ] && { [ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || { echo "window is ${WIDTH}x$HEIGHT"; exit 1; }; }
# The picture: scale min(W/800, H/600), centred in the window.
read -r scale whole x0 y0 < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 800 < h / 600 ? w / 800 : h / 600
    wd = int(800 * s + 0.5); ht = int(600 * s + 0.5)
    printf "%s %d %d %d\n", s, s == int(s), int((w - wd) / 2), int((h - ht) / 2) }')
echo "window ${WIDTH}x$HEIGHT: scale $scale (whole: $whole), picture at $x0,$y0"
at() {  # at FX FY: move the pointer to frame pixel FX, FY
    xdotool mousemove --window "$wid" "$(awk -v a="$x0" -v s="$scale" -v f="$1" 'BEGIN { print int(a + (f + 0.5) * s) }')" \
        "$(awk -v a="$y0" -v s="$scale" -v f="$2" 'BEGIN { print int(a + (f + 0.5) * s) }')"
}
# The root window: a window's own image comes out with other colours at 16 bits.
shot() { import -window root "shot-$1.png"; }
sx=$((X + x0)) sy=$((Y + y0))
frames() { od -An -t u8 frames 2>/dev/null | tr -d ' ' || echo 0; }
ticks() { awk '{ print $14 + $15 }' "/proc/$program/stat"; }
failed=0

# Intro: after the opening fades a quick Escape; the closing fades take 3 s.
sleep 2.5
xdotool key --window "$wid" Escape
sleep 4
at 20 590
sleep 0.5
shot articles

# Frame rate and processor time in the reader, over three seconds.
# The refresh rate the server reports; Xvfb says 0, which counts as 60 Hz.
hz=$(xrandr 2>/dev/null | sed -n 's/.* \([0-9.]*\)\*.*/\1/p' | head -n1)
hz=$(awk -v h="${hz:-0}" 'BEGIN { print (h >= 1 ? h : 60) }')
f1=$(frames); t1=$(ticks); s1=$(date +%s.%N)
sleep 3
f2=$(frames); t2=$(ticks); s2=$(date +%s.%N)
tck=$(getconf CLK_TCK)
read -r fps cpu < <(awk -v f="$((f2 - f1))" -v t="$((t2 - t1))" -v a="$s1" -v b="$s2" -v k="$tck" \
    'BEGIN { printf "%.1f %.1f\n", f / (b - a), 100 * t / k / (b - a) }')
echo "reader: $fps frames a second (refresh $hz Hz), $cpu % of one core"
awk -v f="$fps" -v h="$hz" 'BEGIN { exit !(f <= h + 1.5 && f >= 5) }' || { echo "frame rate $fps out of bounds"; failed=1; }
awk -v c="$cpu" -v m="$maxCpu" 'BEGIN { exit !(c <= m) }' || { echo "processor time $cpu % far too high"; failed=1; }

# A quick click on CHARTS.
at 79 75
sleep 0.3
xdotool click --window "$wid" 1
sleep 0.3
at 20 590
sleep 0.6
shot charts

# Panel and menu: the buttons, the tab and its menu.
panel=(--region 0 0 143 190 --region 652 0 799 190 --region 0 150 799 190)
if [ "$whole" = 1 ]; then
    for name in articles charts; do
        "$build/frame-compare" "shot-$name.png" --crop "$sx" "$sy" --scale "$scale" --bits "$bits" \
            --against "headless-$name.png" --min-match 1 "${panel[@]}" || failed=1
    done
else
    # Filtered: the screen brought back to 800 x 600 is near the frame it shows.
    convert shot-charts.png -crop "$(awk -v s="$scale" 'BEGIN { printf "%dx%d", int(800 * s + 0.5), int(600 * s + 0.5) }')+$sx+$sy" \
        +repage -resize '800x600!' -crop 800x190+0+0 back.png
    for name in articles charts; do
        convert "headless-$name.png" -crop 800x190+0+0 "ref-$name.png"
        compare -metric RMSE back.png "ref-$name.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/' >"d-$name.txt" || true
    done
    echo "charts shot: distance to the charts frame $(cat d-charts.txt), to the articles frame $(cat d-articles.txt)"
    awk -v c="$(cat d-charts.txt)" -v a="$(cat d-articles.txt)" 'BEGIN { exit !(c < a) }' ||
        { echo "the click on CHARTS did not switch the tab"; failed=1; }
fi

# A window made larger scales by the largest whole number that fits,
# centred: 1700 x 1300 shows the frame twice enlarged at 50, 50.
if [ "$mode" = window ]; then
    xdotool windowsize --sync "$wid" 1700 1300 2>/dev/null || xdotool windowsize "$wid" 1700 1300
    sleep 1
    X=$(xwininfo -id "$wid" | sed -n 's/.*Absolute upper-left X: *//p')
    Y=$(xwininfo -id "$wid" | sed -n 's/.*Absolute upper-left Y: *//p')
    size=$(xwininfo -id "$wid" | sed -n 's/.*-geometry \([0-9]*x[0-9]*\).*/\1/p')
    echo "window resized to $size"
    shot larger
    "$build/frame-compare" shot-larger.png --crop $((X + 50)) $((Y + 50)) --scale 2 --bits "$bits" \
        --against headless-charts.png --min-match 1 "${panel[@]}" || failed=1
fi

# Unfocused: a few wake-ups a second at most, and nothing shown in full
# screen. The window is minimised; full screen loses the focus to another
# client's window.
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
sleep 1
f1=$(frames); t1=$(ticks); s1=$(date +%s.%N)
sleep 3
f2=$(frames); t2=$(ticks); s2=$(date +%s.%N)
read -r fps cpu < <(awk -v f="$((f2 - f1))" -v t="$((t2 - t1))" -v a="$s1" -v b="$s2" -v k="$tck" \
    'BEGIN { printf "%.1f %.1f\n", f / (b - a), 100 * t / k / (b - a) }')
echo "unfocused: $fps frames a second, $cpu % of one core"
awk -v f="$fps" -v m="$maxFps" 'BEGIN { exit !(f <= m) }' || { echo "unfocused frame rate $fps too high"; failed=1; }
awk -v c="$cpu" 'BEGIN { exit !(c <= 30) }' || { echo "unfocused processor time $cpu % far too high"; failed=1; }
if [ "$mode" = window ]; then
    xdotool windowactivate --sync "$wid" 2>/dev/null || true
    sleep 0.5
    xdotool key --window "$wid" alt+F4
else
    kill "$other" 2>/dev/null || true
    xdotool windowfocus --sync "$wid"
    sleep 0.5
    xdotool key --window "$wid" Escape
fi
status=0
for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.2; done
wait "$program" || status=$?
[ "$status" -eq 0 ] || { echo "exit status $status, expected 0"; cat program.log; failed=1; }
[ "$failed" -eq 0 ] || { echo "some checks failed"; KEEP_WORK=1; exit 1; }
echo "$geometry $mode: all checks passed"
