# Sourced by the real-window tests: a work folder of the test's own, removed
# at exit together with every process listed in pids (KEEP_WORK=1 keeps the
# folder, as does a failed wait), an X server of the test's own on a free
# display number, and waits for conditions instead of fixed times.
#
#   enterWorkDir             makes the folder, sets the exit trap, cd's into it
#   startXvfb WxHxD          starts Xvfb there and exports DISPLAY
#   startOpenbox             a window manager on that display, once it manages
#   waitFor S WHAT CMD...    runs CMD until it succeeds; after S seconds the
#                            test fails, naming WHAT and CMD's last output
#   framesShown              frames the program presented (present_counter.c
#                            preloaded with QV_PRESENT_COUNT=$work/frames)
#   waitFrames N             until N more frames have been presented
#   shows NAME REF MIN ARGS  a screenshot shot-NAME.png agrees with the frame
#                            REF in MIN of its pixels (frame-compare ARGS:
#                            regions), the picture placed as $picture says
#   waitShows S WHAT NAME REF MIN ARGS   the same, until it holds
#   waitForEnd PID WHAT      the program ends (10 s at most) after WHAT; its
#                            exit status in endStatus
#   endsWithStatus0 PID WHAT the same, and the test fails on another status
#   placePicture WID BITS    where window WID shows the frame: sets picture,
#                            scale, whole, sx, sy and windowSize
#   at FX FY                 the pointer to frame pixel FX, FY of that picture
#   median                   the median of the numbers on stdin, one a line
#
# The tests set build (the build folder) and picture (frame-compare's
# --crop, --scale, --bits and --tolerance for where and how the screen shows
# the 800 x 600 frame).

work=$(mktemp -d)
pids=()
picture=(--crop 0 0 --scale 1 --bits 888)
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    if [ "${KEEP_WORK:-0}" = 1 ]; then echo "work dir kept: $work"; else rm -rf "$work"; fi
}

enterWorkDir() {
    trap cleanup EXIT
    cd "$work"
}

waitFor() {
    local seconds=$1 what=$2 out
    shift 2
    local start=${EPOCHREALTIME/./}
    until out=$("$@" 2>&1); do
        if (( ${EPOCHREALTIME/./} - start > seconds * 1000000 )); then
            echo "timed out after $seconds s waiting for $what"
            [ -z "$out" ] || echo "$out"
            KEEP_WORK=1
            exit 1
        fi
        sleep 0.05
    done
}

startXvfb() {
    exec 3>display.txt
    # -noreset: the server does not start over when its last client leaves,
    # as it would between one program run of a test and the next, refusing
    # the next one's first connection while it does.
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset >xvfb.log 2>&1 &
    pids+=($!)
    exec 3>&-
    hasDisplayNumber() { [ -s display.txt ]; }
    waitFor 10 "Xvfb to start at $1" hasDisplayNumber
    export DISPLAY=":$(head -n1 display.txt)"
}

startOpenbox() {
    openbox >openbox.log 2>&1 &
    pids+=($!)
    managed() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
    waitFor 10 "openbox to manage the display" managed
}

framesShown() {
    local n
    n=$(od -An -t u8 -N 8 "$work/frames" 2>/dev/null | tr -d ' ')
    echo "${n:-0}"
}

waitFrames() {
    local target=$(( $(framesShown) + $1 ))
    framesReached() { [ "$(framesShown)" -ge "$1" ] || { echo "$(framesShown) frames presented"; return 1; }; }
    waitFor 20 "$1 more presented frames" framesReached "$target"
}

shows() {
    local name=$1 ref=$2 min=$3
    shift 3
    import -window root -quality 10 "shot-$name.png" &&
        "$build/frame-compare" "shot-$name.png" "${picture[@]}" --against "$ref" --min-match "$min" "$@"
}

waitShows() {
    local seconds=$1 what=$2
    shift 2
    waitFor "$seconds" "$what" shows "$@"
}

waitForEnd() {
    ended() { ! kill -0 "$1" 2>/dev/null; }
    waitFor 10 "the program to end after $2" ended "$1"
    endStatus=0
    wait "$1" || endStatus=$?
}

endsWithStatus0() {
    waitForEnd "$@"
    [ "$endStatus" -eq 0 ] || { echo "exit status $endStatus after $2, expected 0"; cat program.log; exit 1; }
}

placePicture() {
    local info X Y W H x0 y0
    info=$(xwininfo -id "$1")
    X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    W=$(sed -n 's/.*Width: *//p' <<<"$info")
    H=$(sed -n 's/.*Height: *//p' <<<"$info")
    windowSize=${W}x$H
    # Scale min(W/800, H/600), centred in the window's inside.
    read -r scale whole x0 y0 < <(awk -v w="$W" -v h="$H" 'BEGIN {
        s = w / 800 < h / 600 ? w / 800 : h / 600
        wd = int(800 * s + 0.5); ht = int(600 * s + 0.5)
        printf "%s %d %d %d\n", s, s == int(s), int((w - wd) / 2), int((h - ht) / 2) }')
    sx=$((X + x0)) sy=$((Y + y0))
    # Filtered scales are read at the pixels' centres, with room for the filter.
    picture=(--crop "$sx" "$sy" --scale "$scale" --bits "$2")
    [ "$whole" = 1 ] || picture+=(--tolerance 24)
}

at() {
    xdotool mousemove "$(awk -v a="$sx" -v s="$scale" -v f="$1" 'BEGIN { print int(a + (f + 0.5) * s) }')" \
        "$(awk -v a="$sy" -v s="$scale" -v f="$2" 'BEGIN { print int(a + (f + 0.5) * s) }')"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
