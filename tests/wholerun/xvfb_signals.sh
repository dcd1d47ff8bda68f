#!/usr/bin/env bash
# SIGINT, SIGTERM and SIGHUP end the program promptly, in the intro, in the
# reader (full screen and window) and with the drawn message box up (no
# sound device): the window is gone and the process ends by the signal
# itself (no crash, no other status).
#
#   xvfb_signals.sh BUILD_DIR COUNTER_LIB
set -euo pipefail
build=$(cd "$1" && pwd)
counter=$2
. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
enterWorkDir
startXvfb 800x600x24
failed=0

# endsBy SIGNAL WHERE ARGS...: runs the program until WHERE holds, sends the signal.
endsBy() {
    local sig=$1 where=$2
    shift 2
    rm -f frames
    QV_PRESENT_COUNT="$work/frames" LD_PRELOAD="$counter" "$@" >program.log 2>&1 &
    local program=$!
    pids+=($program)
    timeout 20 xdotool search --sync --onlyvisible --name "CODED BY FENWRIGHT" >/dev/null ||
        { echo "no window"; cat program.log; exit 1; }
    waitFor 20 "$where" "$where"
    kill -s "$sig" "$program"
    waitForEnd "$program" "SIG$sig"
    local status=$endStatus
    if [ "$status" -ne $((128 + $(sigNumber "$sig"))) ]; then
        echo "SIG$sig ($where): status $status, expected $((128 + $(sigNumber "$sig")))"
        cat program.log
        failed=1
    fi
    if xdotool search --name "CODED BY FENWRIGHT" >/dev/null 2>&1; then
        echo "SIG$sig ($where): the window outlived the program"
        failed=1
    fi
    echo "SIG$sig in $where: status $status"
}
sigNumber() { case $1 in INT) echo 2 ;; HUP) echo 1 ;; TERM) echo 15 ;; esac; }
framesAtLeast() { [ "$(framesShown)" -ge "$1" ]; }
inTheIntro() { framesAtLeast 30; }
inTheReader() { framesAtLeast 10; }
# The drawn message box is on the screen, as box-picture draws it for the
# text the program gave on stderr.
boxUp() {
    local text
    text=$(sed -n 's/^quorveline: no sound device: //p' program.log | head -n1)
    [ -n "$text" ] || return 1
    read -r bx by bw bh _ < <("$build/box-picture" Error "$text" box.png)
    shows box box.png 1 --region "$bx" "$by" $((bx + bw - 1)) $((by + bh - 1))
}

endsBy INT inTheIntro env SDL_AUDIODRIVER=dummy "$build/quorveline"
endsBy TERM inTheReader env SDL_AUDIODRIVER=dummy "$build/quorveline" --no-intro
endsBy HUP inTheReader env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$build/quorveline" --no-intro --window
endsBy TERM boxUp env SDL_AUDIODRIVER=no-such-driver "$build/quorveline"
[ "$failed" -eq 0 ] || { echo "some checks failed"; exit 1; }
echo "signals: all checks passed"
