#!/usr/bin/env bash
# The same script twice gives the same frames and samples, bit for bit.
set -euo pipefail
capture=$1
here=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in a b; do
    mkdir "$work/$run"
    (cd "$work/$run" && "$capture" --script "$here/tour.script" --audio tour.wav --max-frames 20000)
done
for f in intro.png reader.png carbon.png tour.wav; do
    test -s "$work/a/$f" || { echo "missing $f"; exit 1; }
    cmp "$work/a/$f" "$work/b/$f" || { echo "$f differs between two runs"; exit 1; }
done
echo "identical: intro.png reader.png carbon.png tour.wav"
