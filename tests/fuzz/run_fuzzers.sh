#!/usr/bin/env bash
# Runs the fuzz targets one after another, each for an equal share of a
# fixed total time, from the committed seeds (hex text in seeds/), the
# embedded tunes and songs of a release build and the project's own sources
# (song texts, issue sources, capture scripts, art sources, the tune table and
# the fixed strings). Prints each target's inputs
# per second and its coverage. An input that fails is kept in the fuzz build
# directory as fuzz_TARGET-crash-... (or -timeout-, -oom-).
#
#   run_fuzzers.sh FUZZ_BUILD_DIR RELEASE_BUILD_DIR TOTAL_SECONDS [TARGET...]
set -euo pipefail
fuzz=$(cd "$1" && pwd)
release=$(cd "$2" && pwd)
total=$3
shift 3
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(psid xm reader issue script song synth art tunes fixed)
seconds=$((total / ${#targets[@]}))
[ "$seconds" -ge 1 ] || seconds=1
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for target in "${targets[@]}"; do
    mkdir -p "$work/$target"
    for f in "$here/seeds/$target"/*.hex; do
        [ -e "$f" ] || continue
        grep -v '^#' "$f" | tr -d ' \n' | perl -ne 'print pack("H*", $_)' >"$work/$target/$(basename "$f" .hex)"
    done
done
find "$release" -maxdepth 3 -name '*.sid' -exec cp {} "$work/psid/" \; 2>/dev/null || true
find "$release" -maxdepth 3 -name '*.xm' -exec cp {} "$work/xm/" \; 2>/dev/null || true
cp "$root"/assets/songs/*.txt "$work/song/" 2>/dev/null || true
cp "$root"/assets/songs/*.txt "$work/synth/" 2>/dev/null || true
cp "$root"/assets/tunes/tunes.txt "$work/tunes/" 2>/dev/null || true
cp "$root"/issue/fixed.txt "$work/fixed/" 2>/dev/null || true
# Art sources: the first byte picks the reader.
if [ -d "$work/art" ]; then
    { printf '\000'; cat "$root/assets/art/font9x12.txt"; } >"$work/art/font9x12"
    { printf '\001'; cat "$root/assets/art/bigfont.txt"; } >"$work/art/bigfont"
    { printf '\002'; cat "$root/assets/art/skins.txt"; } >"$work/art/skins"
fi
find "$root/tests" "$root/docs" -name '*.script' -exec cp {} "$work/script/" \; 2>/dev/null || true
# Issue sources: the first byte picks the reader (and the slot's number).
if [ -d "$work/issue" ]; then
    for f in "$root"/issue/slots/[0-9][0-9]-*.txt; do
        slot=$((10#$(basename "$f" | cut -c1-2)))
        { printf "\\$(printf '%03o' $(((slot - 1) * 4)))"; cat "$f"; } >"$work/issue/slot$slot"
    done
    { printf '\002'; cat "$root/issue/db/releases.txt"; } >"$work/issue/releases"
    { printf '\003'; cat "$root/assets/credits.txt"; } >"$work/issue/credits"
    # The whole folder through the program's loader: 0xFF, then which source
    # is replaced (0..19 the slots in order, 20 the database, 21 the fixed
    # strings, 22 the credits).
    { printf '\377\012'; cat "$root/issue/slots/11-editorial.txt"; } >"$work/issue/folder-editorial"
    { printf '\377\024'; cat "$root/issue/db/releases.txt"; } >"$work/issue/folder-releases"
    { printf '\377\025'; cat "$root/issue/fixed.txt"; } >"$work/issue/folder-fixed"
    { printf '\377\026'; cat "$root/assets/credits.txt"; } >"$work/issue/folder-credits"
fi

maxlen() {
    case $1 in
    psid) echo 16384 ;;
    xm) echo 600000 ;;
    reader) echo 256 ;;
    *) echo 65536 ;;
    esac
}

# Whose fault the first stack of a sanitizer report is: "library" when every
# frame inside the outermost libxmp frame is libxmp's or the runtime's
# (sanitizer interceptors, libc, libFuzzer), "ours" when a frame of the
# project's sources lies inside it (a callback of ours the library called)
# or no libxmp frame is on the stack at all.
fault_owner() {
    awk -v root="$root/" '
        /^ +#[0-9]+ / { inStack = 1; frame[n++] = $0; next }
        inStack { exit }
        END {
            outer = -1
            for (i = 0; i < n; i++) if (index(frame[i], "qv_libxmp-source/")) outer = i
            if (outer < 0) { print "ours"; exit }
            for (i = 0; i < outer; i++)
                if (!index(frame[i], "qv_libxmp-source/") && index(frame[i], root)) { print "ours"; exit }
            print "library"
        }' "$1"
}

status=0
for target in "${targets[@]}"; do
    echo "== fuzz_$target for ${seconds}s ($(ls "$work/$target" | wc -l) seeds)"
    # A fault inside libxmp's own code is the library's: it is shown and its
    # input kept, but it is not ours to fix and does not fail the run; the
    # target goes on for the rest of its time from the corpus it has grown.
    units=0
    runs=0
    start=$SECONDS
    : >"$work/$target.all.log"
    while [ $((SECONDS - start)) -lt "$seconds" ] && [ "$runs" -lt 20 ]; do
        runs=$((runs + 1))
        rc=0
        "$fuzz/fuzz_$target" -max_total_time=$((seconds - (SECONDS - start))) -max_len="$(maxlen "$target")" -timeout=20 \
            -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$fuzz/fuzz_$target-" "$work/$target" \
            >"$work/$target.log" 2>&1 || rc=$?
        cat "$work/$target.log" >>"$work/$target.all.log"
        units=$((units + $(grep -E '^stat::number_of_executed_units' "$work/$target.log" | awk '{print $2}' | tail -n 1 || echo 0)))
        [ "$rc" -eq 0 ] && break
        tail -n 40 "$work/$target.log"
        if [ "$(fault_owner "$work/$target.log")" = library ]; then
            echo "fuzz_$target: the fault above is inside libxmp (input kept in $fuzz); going on"
        else
            status=1
            break
        fi
    done
    cov=$(grep -E '^#[0-9]+' "$work/$target.all.log" | grep -o 'cov: [0-9]*' | tail -n 1 || true)
    echo "fuzz_$target: $units inputs in ${seconds}s ($((units / seconds))/s), ${cov:-cov: ?} edges," \
         "peak $(grep -E '^stat::peak_rss_mb' "$work/$target.all.log" | awk '{print $2}' | sort -n | tail -n 1) MB"
done
exit $status
