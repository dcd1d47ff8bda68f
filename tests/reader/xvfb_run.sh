#!/bin/sh
# The program in a real X window (Xvfb), driven by real pointer and key
# events through xdotool: leave the intro with the mouse, open an entry,
# switch skins, scroll, and end with the QUIT button. Exit status 77
# (skipped) when Xvfb or xdotool is missing.
program="$1"
command -v Xvfb >/dev/null 2>&1 || exit 77
command -v xdotool >/dev/null 2>&1 || exit 77

fifo=$(mktemp -u)
mkfifo "$fifo" || exit 1
Xvfb -displayfd 3 -screen 0 800x600x24 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r number <"$fifo"
rm -f "$fifo"
export DISPLAY=":$number"
trap 'kill $xvfb 2>/dev/null' EXIT

SDL_AUDIODRIVER=dummy "$program" &
magazine=$!

press() { xdotool mousemove "$1" "$2" mousedown 1; sleep 0.2; xdotool mouseup 1; }

sleep 3
xdotool mousemove 400 585 mousedown 1   # leaves the intro
sleep 6
xdotool mouseup 1
sleep 2
press 260 78                            # Credits For The Charts, behind wipes
sleep 4
xdotool key F2
sleep 0.5
xdotool keydown Down
sleep 0.5
xdotool keyup Down
xdotool key End
sleep 0.5
xdotool key F1
sleep 0.5
press 79 50                             # QUIT

# The program ends by itself; give it ten seconds.
i=0
while kill -0 $magazine 2>/dev/null; do
    i=$((i + 1))
    if [ $i -gt 100 ]; then
        kill $magazine
        echo "the program did not end after QUIT" >&2
        exit 1
    fi
    sleep 0.1
done
wait $magazine
status=$?
[ $status -eq 0 ] || echo "exit status $status" >&2
exit $status
