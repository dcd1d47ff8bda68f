#!/bin/sh
# capture --audio at constant memory: the peak resident memory of a run of
# 50 virtual minutes, as a ratio to that of a run of 5, must stay near 1
# (the recording is written as it goes, not held).
#
#   capture_memory.sh CAPTURE
set -eu
capture=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
peak() {
    printf 'at %s\npress Escape\nat %s\npress Escape\n' "$1" "$(($1 + 10))" >"$work/run.script"
    "$capture" --script "$work/run.script" --frame-ms 1000 --max-frames 4000 --audio "$work/run.wav" --report |
        sed -n 's/.*peak resident memory \([0-9.]*\) MB.*/\1/p'
}
short=$(peak 300)
long=$(peak 3000)
size=$(wc -c <"$work/run.wav")
echo "peak resident memory: 5 minutes $short MB, 50 minutes $long MB (WAV of $size bytes)"
awk -v s="$short" -v l="$long" 'BEGIN {
    r = l / s
    printf "ratio 50 / 5 minutes: %.2f\n", r
    exit !(r < 1.25)
}'
