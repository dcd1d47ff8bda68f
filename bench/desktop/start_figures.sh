#!/usr/bin/env bash
# Launch to first frame and resident memory of the desktop program under
# Xvfb, with the renderer the program chooses against SDL's software
# renderer, in turns within one run (the machine is shared: the medians of
# ROUNDS launches each are compared, as ratios).
#
#   bench/desktop/start_figures.sh BUILD_DIR [ROUNDS] [PROGRAM]
#
# PROGRAM defaults to BUILD_DIR/quorveline (another build's program can be
# measured with this build's present counter).
set -euo pipefail
build=$(cd "$1" && pwd)
rounds=${2:-7}
program=${3:-$build/quorveline}
counter=$build/tests/wholerun/libpresent_counter.so
. "$(dirname "${BASH_SOURCE[0]}")/../../tests/wholerun/xserver.sh"
enterWorkDir
startXvfb 800x600x24

# launch [ENV...]: milliseconds to the first presented frame, and the peak
# resident memory in MB once 60 frames have been presented.
launch() {
    rm -f frames
    local start pid ns hwm
    start=${EPOCHREALTIME/./}
    env "$@" QV_PRESENT_COUNT="$work/frames" LD_PRELOAD="$counter" SDL_AUDIODRIVER=dummy "$program" >/dev/null 2>&1 &
    pid=$!
    framesAtLeast() { [ "$(framesShown)" -ge "$1" ]; }
    waitFor 30 "60 presented frames" framesAtLeast 60
    ns=$(od -An -t u8 -j 8 -N 8 frames | tr -d ' ')
    hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v ns="$ns" -v us="$start" -v kb="$hwm" 'BEGIN { printf "%.1f %.1f\n", (ns / 1000 - us) / 1000, kb / 1024 }'
}
: >chosen.txt
: >software.txt
for _ in $(seq "$rounds"); do
    launch >>chosen.txt
    launch SDL_RENDER_DRIVER=software >>software.txt
done
ct=$(cut -d' ' -f1 chosen.txt | median) cm=$(cut -d' ' -f2 chosen.txt | median)
st=$(cut -d' ' -f1 software.txt | median) sm=$(cut -d' ' -f2 software.txt | median)
echo "chosen renderer:   first frame $ct ms, peak resident $cm MB (median of $rounds)"
echo "software renderer: first frame $st ms, peak resident $sm MB"
awk -v a="$ct" -v b="$st" -v c="$cm" -v d="$sm" 'BEGIN { printf "ratios to software: first frame %.2f, memory %.2f\n", a / b, c / d }'
