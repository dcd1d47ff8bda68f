#!/usr/bin/env bash
# quorveline-capture --issue DIR --watch: on a copy of issue/, a reload (the
# script's command) keeps the page exactly as the compiled-in issue shows it;
# a folder broken at the start lists its problems on stderr, runs, and ends
# with status 0 after Escape.
set -euo pipefail
capture=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp -r "$source_dir/issue" issue
printf 'at 20\nwheel -3\nat 30\nreload\nat 40\ncapture page.png\nat 41\npress Escape\n' >reload.script
"$capture" --script reload.script --no-intro --issue issue --watch
mv page.png watched.png
"$capture" --script reload.script --no-intro
cmp watched.png page.png || { echo "the reloaded page differs from the compiled-in issue's"; exit 1; }

echo '%titel X' >>issue/slots/11-editorial.txt
printf 'at 10\npress Escape\n' >quit.script
status=0
"$capture" --script quit.script --no-intro --issue issue --watch 2>err.txt || status=$?
[ "$status" -eq 0 ] || { echo "status $status with a broken folder under --watch"; cat err.txt; exit 1; }
grep -q '^quorveline-capture: issue/slots/11-editorial.txt:[0-9]*: ' err.txt ||
    { echo "no located problem on stderr:"; cat err.txt; exit 1; }
# Without --watch the same folder ends the run with status 2.
status=0
"$capture" --script quit.script --no-intro --issue issue 2>/dev/null || status=$?
[ "$status" -eq 2 ] || { echo "status $status without --watch, expected 2"; exit 1; }
echo "reload kept the page; a broken folder ran under --watch and ended the run without it"
