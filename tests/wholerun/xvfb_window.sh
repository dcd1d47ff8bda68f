#!/usr/bin/env bash
# Full screen and window, both ways, under openbox on a 1366 x 768 screen:
# the close command does nothing in full screen; Alt+Enter makes an
# 800 x 600 window showing the frame pixel for pixel; a window as large as
# the screen (maximised) and one shrunk below its smallest size (which stays
# 640 x 480) show the whole frame filtered, and a button clicked at its
# place there acts; Alt+Enter goes back to full screen, which fills the
# screen; in a window the close command ends the program with status 0. The
# window carries the program's icon and the class its desktop entry names.
#
#   xvfb_window.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
enterWorkDir
startXvfb 1366x768x24
startOpenbox

cat >same.script <<'SCRIPT'
at 30
mouse 20 590
at 60
capture headless-articles.png
click 79 75
at 62
mouse 20 590
at 80
capture headless-charts.png
press Escape
SCRIPT
"$build/quorveline-capture" --script same.script --no-intro --max-frames 200 >headless.log 2>&1 &
capture=$!

SDL_AUDIODRIVER=dummy "$build/quorveline" --no-intro >program.log 2>&1 &
program=$!
pids+=($program)
wid=$(timeout 20 xdotool search --sync --onlyvisible --name "CODED BY FENWRIGHT" | head -n1) ||
    { echo "no window"; cat program.log; exit 1; }
wait "$capture" || { echo "headless run failed"; cat headless.log; exit 1; }
panel=(--region 0 0 143 190 --region 652 0 799 190 --region 0 150 799 190)
running() { kill -0 "$program" 2>/dev/null || { echo "the program ended"; cat program.log; return 1; }; }

# shown NAME REF SIZE: the window is SIZE (any size when "any") and shows
# the panel of REF where its picture is.
shown() {
    placePicture "$wid" 888
    [ "$3" = any ] || [ "$windowSize" = "$3" ] || { echo "window is $windowSize, not $3"; return 1; }
    local min=1
    [ "$whole" = 1 ] || min=0.85
    shows "$1" "$2" "$min" "${panel[@]}"
}
# Nearer the charts frame than the articles frame (a filtered picture).
chartsNearer() {
    shown charts-small headless-charts.png any >/dev/null || true
    local c a
    c=$("$build/frame-compare" shot-charts-small.png "${picture[@]}" --against headless-charts.png --min-match 0 \
        "${panel[@]}" | sed -n 's/.*: \([0-9.]*\) of .*/\1/p')
    a=$("$build/frame-compare" shot-charts-small.png "${picture[@]}" --against headless-articles.png --min-match 0 \
        "${panel[@]}" | sed -n 's/.*: \([0-9.]*\) of .*/\1/p')
    echo "charts $c, articles $a"
    awk -v c="$c" -v a="$a" 'BEGIN { exit !(c > a) }'
}

# The class the desktop entry expects, and the icon of the window's size.
class=$(sed -n 's/^StartupWMClass=//p' "$source/packaging/quorveline.desktop")
xprop -id "$wid" WM_CLASS | grep -qx "WM_CLASS(STRING) = \"$class\", \"$class\"" ||
    { echo "window class: $(xprop -id "$wid" WM_CLASS), the desktop entry says '$class'"; exit 1; }
size=$(sed -n 's/^window *\([0-9]*\).*/\1/p' "$source/packaging/icon.txt")
xprop -id "$wid" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= //; s/, /\n/g' >icon-window.txt
{ echo "$size"; echo "$size"; convert "$build/packaging/icons/quorveline-$size.png" -depth 8 rgb:- |
    od -An -v -t u1 | tr -s ' ' '\n' | grep . | paste - - - | awk '{ printf "%.0f\n", 4278190080 + $1 * 65536 + $2 * 256 + $3 }'; } \
    >icon-expected.txt
cmp -s icon-window.txt icon-expected.txt ||
    { echo "the window's icon is not the ${size}-pixel icon: $(head -c 80 icon-window.txt | tr '\n' ' ')"; exit 1; }
echo "window class $class, icon of $size pixels"

xdotool mousemove 20 590
waitFor 20 "the reader in full screen" shown full headless-articles.png any
placePicture "$wid" 888
echo "full screen: $windowSize, scale $scale"
[ "$windowSize" = 1366x768 ] || { echo "full screen is $windowSize"; exit 1; }

# The close command in full screen: nothing happens.
xdotool key alt+F4
framesGo() { running && sleep 0.3 && running; }
waitFor 5 "the program to go on after the close command in full screen" framesGo

# Alt+Enter: an 800 x 600 window, pixel for pixel.
xdotool key alt+Return
waitFor 10 "an 800 x 600 window after Alt+Enter" shown window headless-articles.png 800x600
xdotool mousemove 20 590

# Maximised (a double click on the title bar): the picture fills the window.
titleBar() { placePicture "$wid" 888; xdotool mousemove $((sx + 400)) $((sy - 8)) click --repeat 2 --delay 80 1; }
titleBar
largeShown() { shown large headless-articles.png any && [ "${windowSize%x*}" = 1366 ]; }
waitFor 10 "the picture filling the maximised window" largeShown
placePicture "$wid" 888
echo "maximised: $windowSize, scale $scale"
titleBar
waitFor 10 "the window back at 800 x 600" shown window headless-articles.png 800x600

# Shrunk below the smallest size: 640 x 480, the whole frame scaled down,
# CHARTS still where its picture is.
xdotool windowsize "$wid" 400 300
waitFor 10 "the window at its smallest size" shown small headless-articles.png 640x480
placePicture "$wid" 888
echo "smallest: $windowSize, scale $scale"
at 79 75
xdotool click 1
waitFor 10 "CHARTS to act in the smallest window" chartsNearer
xdotool mousemove 20 590

# Alt+Enter again: full screen, filling the screen.
xdotool key alt+Return
waitFor 10 "full screen after Alt+Enter" shown full2 headless-charts.png 1366x768

# And back to a window, whose close command ends the program.
xdotool key alt+Return
waitFor 10 "a window again" shown window2 headless-charts.png any
xdotool key alt+F4
endsWithStatus0 "$program" "the window's close command"
echo "full screen and window, both ways: all checks passed"
