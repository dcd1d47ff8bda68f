#!/usr/bin/env bash
# The magazine in a real X window (Xvfb at the given depth), driven by real
# key and pointer events from xdotool, with SDL's disk audio driver recording
# what the sound device would play.
#
#   xvfb_tour.sh BUILD_DIR DEPTH COUNTER_LIB
#
# Checks: exit status 0 after QUIT; screenshots of the intro, the reader, an
# opened article, the Carbon skin and the muted state agree with frames that
# quorveline-capture renders for the same steps; the recording holds the
# intro tune picked with F3 sample for sample as sid-render renders it, and
# module music after the intro without gaps. Every step waits for what it
# needs: a window, presented frames (the preloaded counter), a picture on the
# screen, recorded sound.
set -euo pipefail
build=$(cd "$1" && pwd)
depth=$2
counter=$3
. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
enterWorkDir

bits=888
[ "$depth" = 16 ] && bits=565
picture=(--crop 0 0 --scale 1 --bits "$bits")

# A server of our own on a free display number.
startXvfb 800x600x"$depth"
echo "Xvfb on $DISPLAY at depth $depth"

# The same steps headless, for the frames to compare with, while the
# program starts.
cat >same.script <<'EOF'
at 150
capture headless-intro.png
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
"$build/quorveline-capture" --script same.script --max-frames 5000 >headless.log 2>&1 &
capture=$!

# The disk driver reopens its file for every device: a FIFO with an
# appending reader keeps the intro tune and the songs in one recording.
mkfifo audio.fifo
( while [ -p audio.fifo ]; do cat audio.fifo >>audio.raw; done ) >/dev/null 2>&1 &
recorder=$!
pids+=($recorder)
recorded() { stat -c %s audio.raw 2>/dev/null || echo 0; }
# waitRecorded SECONDS: until the recording has grown by that much sound.
waitRecorded() {
    local target=$(( $(recorded) + $(awk -v s="$1" 'BEGIN { print int(s * 44100) * 2 }') ))
    grown() { [ "$(recorded)" -ge "$1" ] || { echo "$(recorded) bytes recorded"; return 1; }; }
    waitFor 20 "$1 s more of recorded sound" grown "$target"
}

QV_PRESENT_COUNT="$work/frames" LD_PRELOAD="$counter" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.fifo" \
    "$build/quorveline" >program.log 2>&1 &
program=$!
pids+=($program)
timeout 20 xdotool search --sync --onlyvisible --name "CODED BY FENWRIGHT" >/dev/null || { echo "no window"; cat program.log; exit 1; }
wait "$capture" || { echo "headless run failed"; cat headless.log; exit 1; }

# Every input is given its own frames, as the headless script does.
key() {
    for k in "$@"; do
        xdotool key "$k"
        waitFrames 2
    done
}
press_at() {  # press_at X Y: the pointer there, the button down and up
    xdotool mousemove "$1" "$2"
    waitFrames 2
    xdotool mousedown 1
    waitFrames 2
    xdotool mouseup 1
}
click_at() {  # click_at X Y: the same, and a frame sees it before the pointer moves on
    press_at "$@"
    waitFrames 2
}
# Skin and panel: everything but the ticker, the bars and the cycling rules.
panel=(--region 0 0 143 190 --region 652 0 799 190 --region 0 150 799 190)

# Intro: opening fades, a tune, F3 (heard for a second and a half), then
# Escape and the closing fades.
waitShows 20 "the intro on the screen" intro headless-intro.png 1 --region 0 0 799 21
key F3
waitRecorded 1.5
introEnd=$(( $(recorded) / 2 ))
key Escape
xdotool mousemove 20 590
waitShows 20 "the reader on the screen" reader headless-reader.png 0.999 "${panel[@]}"
click_at 200 73            # Articles menu, row 2
xdotool mousemove 20 590
# Shown once the wipes are over: the columns they blacken are back (the
# wipe's last frame blackens a quarter of them; the bands' cycling colours
# may differ).
articleShown() {
    shows article headless-article.png 0.95 &&
        "$build/frame-compare" shot-article.png "${picture[@]}" --against headless-article.png --min-match 0.97 \
            --region 16 193 31 569
}
waitFor 20 "the article after the wipes" articleShown
xdotool click --repeat 3 --delay 20 5   # wheel towards the user
waitFrames 2
key Next                   # Page Down
key End
xdotool keydown Up
waitFrames 40
xdotool keyup Up
waitFrames 2
# A drag on the scrollbar track, from its top to its middle.
xdotool mousemove 785 210
waitFrames 2
xdotool mousedown 1
waitFrames 2
xdotool mousemove 785 380
waitFrames 2
xdotool mouseup 1
waitFrames 2
key Home
key F2
xdotool mousemove 20 590
waitShows 10 "the Carbon skin" carbon headless-carbon.png 0.999 "${panel[@]}"
click_at 736 58            # MUTE (Carbon)
xdotool mousemove 20 590
waitShows 10 "MUTE lit" muted headless-muted.png 0.999 "${panel[@]}"
click_at 100 141           # MUSIC 2 (Carbon)
waitRecorded 1
press_at 60 58             # QUIT (Carbon)
endsWithStatus0 "$program" QUIT
echo "exit status 0"
# The recorder ends once it has copied everything and finds the FIFO gone;
# a writer that comes and goes frees it if it waits to open the FIFO again.
mv audio.fifo audio.fifo.gone
recorderDone() {
    exec 4<>audio.fifo.gone
    exec 4>&-
    ! kill -0 "$recorder" 2>/dev/null
}
waitFor 10 "the recorder to finish" recorderDone
rm -f audio.fifo.gone

failed=0
# Skin, panel and text: everything but the ticker, the bars and the cycling rules.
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
    # After the tune: the closing fades (no device open, nothing recorded),
    # then the songs from the reader on, without gaps.
    total=$(( $(stat -c %s audio.raw) / 2 ))
    from=$(( introEnd + 44100 / 2 ))
    if [ "$total" -lt $(( from + 44100 * 3 )) ]; then
        echo "recording too short: $total samples, the reader's from $from"
        failed=1
    else
        "$build/audio-check" audio.raw --after "$from" \
            --sound "$(awk -v n="$(( total - from ))" 'BEGIN { print 0.9 * n / 44100 }')" --max-gap 250 || failed=1
    fi
fi
[ "$failed" -eq 0 ] || { echo "some checks failed"; KEEP_WORK=1; exit 1; }
echo "real window at depth $depth: all checks passed"
