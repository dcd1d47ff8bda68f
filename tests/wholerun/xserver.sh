# Sourced by the real-window tests: a work folder of the test's own, removed
# at exit together with every process listed in pids (KEEP_WORK=1 keeps the
# folder), and an X server of the test's own on a free display number.
#
#   enterWorkDir             makes the folder, sets the exit trap, cd's into it
#   startXvfb WxHxD          starts Xvfb there and exports DISPLAY

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    if [ "${KEEP_WORK:-0}" = 1 ]; then echo "work dir kept: $work"; else rm -rf "$work"; fi
}

enterWorkDir() {
    trap cleanup EXIT
    cd "$work"
}

startXvfb() {
    exec 3>display.txt
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp >xvfb.log 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
    [ -s display.txt ] || { echo "Xvfb did not start at $1"; cat xvfb.log; exit 1; }
    export DISPLAY=":$(head -n1 display.txt)"
}
