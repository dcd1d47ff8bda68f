#!/usr/bin/env bash
# The editors' preview on the desktop under Xvfb: the time from saving a
# file of the issue folder to the first frame on screen that shows the
# change, for SAVES saves (median, and as frames of the same run's frame
# period). Each save writes the editorial anew beside the old and renames
# it over it, as editors do, alternating one word of its first paragraph;
# the frames are logged by a preloaded hook (tests/wholerun/present_log.c)
# with a hash of the rows that word is on.
#
#   bench/desktop/watch_figures.sh BUILD_DIR [SAVES] [openbox|unfocused]
#
# Without a window manager the program has the whole screen; with "openbox"
# a window manager gives it the focus; "unfocused" runs it in a window
# beside another that has the focus (as beside an editor's window), where it
# presents four frames a second unless a change comes.
set -euo pipefail
build=$(cd "$1" && pwd)
saves=${2:-9}
manager=${3:-}
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
hook=$build/tests/wholerun/libpresent_log.so
. "$source_dir/tests/wholerun/xserver.sh"
enterWorkDir
startXvfb 800x600x24
[ -z "$manager" ] || startOpenbox
window=()
[ "$manager" != unfocused ] || window=(--window)

cp -r "$source_dir/issue" issue
editorial=issue/slots/11-editorial.txt
grep -q 'Hello and welcome' "$editorial"
# The editorial's first paragraph: page lines 8 to 12 (rows 276 to 335).
QV_PRESENT_LOG=$work/log QV_HASH_RECT="32 276 720 60" LD_PRELOAD=$hook SDL_AUDIODRIVER=dummy \
    "$build/quorveline" "${window[@]}" --no-intro --issue "$work/issue" --watch >program.log 2>&1 &
pids+=($!)
logged() { [ -s log ] && [ "$(wc -l <log)" -ge "$1" ]; }
waitFor 30 "the first frames" logged 20
if [ "$manager" = unfocused ]; then
    # Another window takes the focus: the program's frames slow down.
    xmessage -geometry 200x100+0+0 "the editor" &
    pids+=($!)
    slow() { tail -n 2 log | awk 'NR == 1 { a = $1 } NR == 2 { exit !($1 - a > 200000000) }'; }
    waitFor 10 "the program to lose the focus" slow
fi

nowNs() { echo "${EPOCHREALTIME/./}000"; }
lastHash() { tail -n1 log | cut -d' ' -f2; }
: >latencies
words=("Greetings" "Hello")
for i in $(seq "$saves"); do
    before=$(lastHash)
    sed "s/^{M}[A-Za-z]* and welcome/{M}${words[$(( (i + 1) % 2 ))]} and welcome/" "$editorial" >"$editorial.new"
    t0=$(nowNs)
    mv "$editorial.new" "$editorial"
    shown() { awk -v t="$1" -v h="$2" '$1 > t && $2 != h { print $1; found = 1; exit } END { exit !found }' log; }
    waitFor 10 "the change on screen" shown "$t0" "$before"
    t1=$(shown "$t0" "$before")
    echo $(( (t1 - t0) / 1000 )) >>latencies
    # Settled again before the next save: a few more frames.
    n=$(wc -l <log)
    waitFor 30 "frames after the change" logged $((n + 4))
done
ms=$(median <latencies | awk '{ printf "%.1f", $1 / 1000 }')
# The frame period of the same run: the median gap between logged frames.
period=$(awk 'NR > 1 { print ($1 - prev) / 1000 } { prev = $1 }' log | median | awk '{ printf "%.2f", $1 / 1000 }')
echo "save to the frame that shows it: median $ms ms of $saves saves ($(sort -n latencies | awk '{ printf "%s%.0f", (NR > 1 ? " " : ""), $1 / 1000 }') ms)"
awk -v a="$ms" -v p="$period" 'BEGIN { printf "frame period in the same run %.2f ms: %.1f frame periods\n", p, a / p }'
