#!/usr/bin/env bash
# Runs each fuzz target for a bounded time from the committed seeds (hex text
# in seeds/) plus the embedded tunes and songs of a release build.
#
#   run_fuzzers.sh FUZZ_BUILD_DIR RELEASE_BUILD_DIR SECONDS
set -euo pipefail
fuzz=$(cd "$1" && pwd)
release=$(cd "$2" && pwd)
seconds=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in psid xm reader; do
    mkdir -p "$work/$target"
    for f in "$here/seeds/$target"/*.hex; do
        grep -v '^#' "$f" | tr -d ' \n' | perl -ne 'print pack("H*", $_)' >"$work/$target/$(basename "$f" .hex)"
    done
done
find "$release" -maxdepth 3 -name '*.sid' -exec cp {} "$work/psid/" \; 2>/dev/null || true
find "$release" -maxdepth 3 -name '*.xm' -exec cp {} "$work/xm/" \; 2>/dev/null || true
status=0
run() {  # run TARGET MAX_LEN
    local target=$1 maxlen=$2
    echo "== fuzz_$target for ${seconds}s ($(ls "$work/$target" | wc -l) seeds)"
    local rc=0
    "$fuzz/fuzz_$target" -max_total_time="$seconds" -max_len="$maxlen" -timeout=20 -rss_limit_mb=4096 \
        -print_final_stats=1 "$work/$target" >"$work/$target.log" 2>&1 || rc=$?
    [ "$rc" -eq 0 ] || tail -n 40 "$work/$target.log"
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/$target.log" | sed "s/^/fuzz_$target: /" || true
    return $rc
}
run psid 16384 &
p1=$!
run xm 600000 &
p2=$!
run reader 4096 &
p3=$!
wait $p1 || status=1
wait $p2 || status=1
wait $p3 || status=1
exit $status
