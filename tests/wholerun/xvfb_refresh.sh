#!/usr/bin/env bash
# The reader on a display that reports a high refresh rate (a preloaded shim
# over SDL's display-mode calls; Xvfb has no retrace, so the program's own
# pacing alone holds the frames back): at most 60 frames a second over two
# seconds, and the ticker one pixel further for every presented frame, the
# screen showing exactly the headless frame of the same number.
#
#   xvfb_refresh.sh BUILD_DIR COUNTER_LIB REFRESH_LIB HZ
set -euo pipefail
build=$(cd "$1" && pwd)
counter=$2
refresh=$3
hz=$4
. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
enterWorkDir
startXvfb 800x600x24

QV_REFRESH_RATE="$hz" QV_PRESENT_COUNT="$work/frames" LD_PRELOAD="$counter $refresh" SDL_AUDIODRIVER=dummy \
    "$build/quorveline" --no-intro >program.log 2>&1 &
program=$!
pids+=($program)
timeout 20 xdotool search --sync --onlyvisible --name "CODED BY FENWRIGHT" >/dev/null || { echo "no window"; cat program.log; exit 1; }
xdotool mousemove 20 590
# The ticker's text comes in from the right after some 80 frames.
framesAtLeast() { [ "$(framesShown)" -ge "$1" ]; }
waitFor 20 "150 presented frames" framesAtLeast 150

# shot N: a screenshot, with the frame count and the time just before and
# just after it.
shot() {
    local before after start
    start=$EPOCHREALTIME
    before=$(framesShown)
    import -window root -quality 10 "shot-$1.png"
    after=$(framesShown)
    echo "$before $after $start $EPOCHREALTIME"
}
ticks() { awk '{ print $14 + $15 }' "/proc/$program/stat"; }
t1=$(ticks)
read -r a1 b1 r1 s1 < <(shot 1)
sleep 2
read -r a2 b2 r2 s2 < <(shot 2)
t2=$(ticks)
read -r fps cpu < <(awk -v f="$((a2 - b1))" -v t="$((t2 - t1))" -v a="$s1" -v b="$r2" -v k="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.1f %.1f\n", f / (b - a), 100 * t / k / (b - a) }')
echo "reader at $hz Hz: $fps frames a second, $cpu % of one core"
failed=0
# From just before the first shot to just after the second: the frames of
# the grid, one more for the one under way and one for a late frame that
# starts the grid again.
awk -v f="$((b2 - a1))" -v a="$r1" -v b="$s2" 'BEGIN { exit !(f <= 60 * (b - a) + 2) }' ||
    { echo "$((b2 - a1)) frames in $(awk -v a="$r1" -v b="$s2" 'BEGIN { print b - a }') s: more than 60 a second"; failed=1; }

# The headless frames of those numbers (and one either side), from the
# reader's first frame on as the program's own --no-intro shows them.
{
    for n in $(seq $((a1 - 1)) $((b1 + 1))) $(seq $((a2 - 1)) $((b2 + 1))); do
        echo "at $n"
        echo "capture headless-$n.png"
    done
    echo "at $((b2 + 2))"
    echo "press Escape"
} >same.script
"$build/quorveline-capture" --script same.script --no-intro --max-frames $((b2 + 100)) >headless.log 2>&1 ||
    { echo "headless run failed"; cat headless.log; exit 1; }
# The ticker's line, below the band over it and above the bars.
tickerAt() {  # tickerAt SHOT FROM TO: the frame number whose ticker the shot shows
    local n
    for n in $(seq "$2" "$3"); do
        if "$build/frame-compare" "shot-$1.png" --against "headless-$n.png" --min-match 1 \
            --region 146 124 649 134 >/dev/null; then
            echo "$n"
            return 0
        fi
    done
    return 1
}
if n1=$(tickerAt 1 $((a1 - 1)) $((b1 + 1))) && n2=$(tickerAt 2 $((a2 - 1)) $((b2 + 1))); then
    echo "the ticker of frames $n1 and $n2 (frames counted: $a1..$b1 and $a2..$b2)"
else
    echo "the ticker on the screen is not that of the frames counted ($a1..$b1, $a2..$b2)"
    failed=1
fi

xdotool key Escape
waitForEnd "$program" Escape
[ "$failed" -eq 0 ] || { echo "some checks failed"; KEEP_WORK=1; exit 1; }
echo "$hz Hz: all checks passed"
