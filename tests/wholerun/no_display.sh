#!/usr/bin/env bash
# Without a display the program ends with status 255, writes no file and
# says why in one line on stderr.
set -uo pipefail
program=$1
capture=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
env -u DISPLAY -u WAYLAND_DISPLAY "$program" >out.txt 2>err.txt
status=$?
[ "$status" -eq 255 ] || { echo "status $status, expected 255"; exit 1; }
[ ! -s out.txt ] || { echo "wrote to stdout:"; cat out.txt; exit 1; }
[ "$(wc -l <err.txt)" -eq 1 ] && grep -Eq '^quorveline: cannot open the display: .*DISPLAY is not set' err.txt ||
    { echo "stderr is not one line naming the reason:"; cat err.txt; exit 1; }
[ "$(ls | wc -l)" -eq 2 ] || { echo "created files:"; ls; exit 1; }
printf 'at 1\ncapture f.png\n' >s.txt
"$capture" --script s.txt --no-display >/dev/null 2>&1
status=$?
[ "$status" -eq 255 ] || { echo "headless: status $status, expected 255"; exit 1; }
[ ! -e f.png ] || { echo "headless run without display presented a frame"; exit 1; }
echo "no display: status 255, nothing written"
