#!/usr/bin/env bash
# The WebAssembly capture tool (under Node) against the native one: the same
# scripts must give byte-identical PNG files and WAV recordings.
#
#   compare_capture.sh NATIVE_CAPTURE WASM_CAPTURE_JS SOURCE_DIR
set -euo pipefail
native=$1
wasm=$2
src=$3
node=${NODE:-node}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
run() {  # name script [extra arguments]
    local name=$1 script=$2
    shift 2
    mkdir -p "$work/$name/native" "$work/$name/wasm"
    (cd "$work/$name/native" && "$native" --script "$script" --audio run.wav --max-frames 5000 "$@") ||
        { echo "FAIL $name: the native capture failed"; status=1; return; }
    (cd "$work/$name/wasm" && "$node" "$wasm" --script "$script" --audio run.wav --max-frames 5000 "$@") ||
        { echo "FAIL $name: the WebAssembly capture failed"; status=1; return; }
    local files
    files=$(cd "$work/$name/native" && ls)
    [ "$(cd "$work/$name/wasm" && ls)" = "$files" ] ||
        { echo "FAIL $name: different files: $(ls "$work/$name/native") / $(ls "$work/$name/wasm")"; status=1; return; }
    local n=0
    for f in $files; do
        if ! cmp -s "$work/$name/native/$f" "$work/$name/wasm/$f"; then
            echo "FAIL $name: $f differs"
            status=1
        fi
        n=$((n + 1))
    done
    [ "$n" -ge 2 ] || { echo "FAIL $name: only $n files written"; status=1; return; }
    echo "ok   $name: $n files identical ($(echo $files | tr '\n' ' '))"
}

run intro "$src/tests/web/intro.script"
# The same intro at another frame rate: other clock readings, other steps.
run intro-7ms "$src/tests/web/intro.script" --frame-ms 7
run tour "$src/tests/wholerun/tour.script"
run browser-tour "$src/tests/web/browser_tour.script"
exit "$status"
