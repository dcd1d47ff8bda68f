#!/usr/bin/env bash
# The magazine in a real X window (Xvfb at the given depth), driven by real
# key and pointer events from xdotool, with SDL's disk audio driver recording
# what the sound device would play.
#
#   xvfb_tour.sh BUILD_DIR DEPTH
#
# Checks: exit status 0 after QUIT; screenshots of the intro, the reader, an
# opened article, the Carbon skin and the muted state agree with frames that
# quorveline-capture renders for the same steps; the recording holds the
# intro tune picked with F3 sample for sample as sid-render renders it, and
# module music after the intro without gaps.
set -euo pipefail
build=$(cd "$1" && pwd)
depth=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
enterWorkDir

bits=888
[ "$depth" = 16 ] && bits=565

# A server of our own on a free display number.
startXvfb 800x600x"$depth"
echo "Xvfb on $DISPLAY at depth $depth"

# The disk driver reopens its file for every device: a FIFO with an
# appending reader keeps the intro tune and the songs in one recording.
mkfifo audio.fifo
( while [ -p audio.fifo ]; do cat audio.fifo >>audio.raw; done ) &
pids+=($!)

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.fifo" "$build/quorveline" >program.log 2>&1 &
program=$!
timeout 20 xdotool search --sync --onlyvisible --name "CODED BY FENWRIGHT" >/dev/null || { echo "no window"; cat program.log; exit 1; }

shot() {  # shot NAME: screenshot of the root window
    import -window root "shot-$1.png"
}
# A key held for a tenth of a second, as a person presses it: the program
# takes a key as pressed only when it is down at the moment it looks.
key() {
    for k in "$@"; do
        xdotool keydown "$k"
        sleep 0.1
        xdotool keyup "$k"
    done
}
click_at() {  # click_at X Y
    xdotool mousemove "$1" "$2"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.15
    xdotool mouseup 1
}

# Intro: opening fades, a tune, F3, then Escape and the closing fades.
sleep 3
shot intro
key F3
sleep 2.5
key Escape
sleep 4.5
xdotool mousemove 20 590
sleep 1
shot reader
click_at 200 73            # Articles menu, row 2
sleep 2.5
xdotool mousemove 20 590
sleep 0.5
shot article
xdotool click --repeat 3 --delay 60 5   # wheel towards the user
sleep 0.3
key Next                   # Page Down
sleep 0.3
key End
sleep 0.3
xdotool keydown Up
sleep 0.6
xdotool keyup Up
sleep 0.3
# A drag on the scrollbar track, from its top to its middle.
xdotool mousemove 785 210
sleep 0.2
xdotool mousedown 1
sleep 0.2
xdotool mousemove 785 380
sleep 0.3
xdotool mouseup 1
sleep 0.3
key Home
sleep 0.3
key F2
sleep 0.3
xdotool mousemove 20 590
sleep 0.8
shot carbon
click_at 736 58            # MUTE (Carbon)
xdotool mousemove 20 590
sleep 0.8
shot muted
click_at 100 141           # MUSIC 2 (Carbon)
sleep 1.5
click_at 60 58             # QUIT (Carbon)
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || { echo "exit status $status, expected 0"; cat program.log; exit 1; }
echo "exit status 0"
# Let the recorder see the end of the FIFO, then stop it.
rm -f audio.fifo.gone; mv audio.fifo audio.fifo.gone
: >audio.fifo.gone
sleep 0.3
rm -f audio.fifo.gone

# The same steps headless, for the frames to compare with.
cat >same.script <<'EOF'
at 600
press Escape
at 1090
mouse 20 590
at 1100
capture headless-reader.png
at 1110
click 200 73
at 1290
mouse 20 590
at 1300
capture headless-article.png
at 1320
wheel -3
at 1330
press PageDown
at 1340
press End
at 1350
key down Up
at 1390
key up Up
at 1400
mouse 785 210
button down
at 1410
mouse 785 380
at 1420
button up
at 1430
press Home
at 1440
press F2
at 1450
mouse 20 590
at 1500
capture headless-carbon.png
click 736 58
at 1502
mouse 20 590
at 1560
capture headless-muted.png
at 1570
press Escape
EOF
"$build/quorveline-capture" --script same.script --max-frames 5000 >/dev/null

failed=0
# Skin, panel and text: everything but the ticker, the bars and the cycling rules.
panel=(--region 0 0 143 190 --region 652 0 799 190 --region 0 150 799 190)
check() {
    local name=$1 min=$2
    shift 2
    if ! "$build/frame-compare" "shot-$name.png" --bits "$bits" --against "headless-$name.png" --min-match "$min" "$@"; then
        failed=1
    fi
}
check reader 0.999 "${panel[@]}"
check reader 0.95
check article 0.95
check carbon 0.999 "${panel[@]}"
check muted 0.999 "${panel[@]}"

# Sound: tune 3 as sid-render renders it, then module music.
"$build/sid-render" 3 200 tune3.wav >/dev/null
# From its 8192nd sample on: the tune it replaced fades out on a device of its
# own for the first blocks, and the disk driver writes both devices' blocks
# into the one recording.
{ head -c 44 tune3.wav; tail -c +$((44 + 8192 * 2 + 1)) tune3.wav; } >tune3-on.wav
"$build/audio-check" audio.raw --contains tune3-on.wav --samples 44100 | tee tune.txt || failed=1
at=$(sed -n 's/.*at sample \([0-9]*\).*/\1/p' tune.txt)
if [ -n "$at" ]; then
    # After the tune: the closing fades, then the songs from the reader on.
    total=$(( $(stat -c %s audio.raw) / 2 ))
    if [ "$total" -lt $(( 44100 * 12 )) ]; then
        echo "recording too short: $total samples"
        failed=1
    else
        "$build/audio-check" audio.raw --after $(( total - 44100 * 10 )) --sound 9 --max-gap 250 || failed=1
    fi
fi
[ "$failed" -eq 0 ] || { echo "some checks failed"; KEEP_WORK=1; exit 1; }
echo "real window at depth $depth: all checks passed"
