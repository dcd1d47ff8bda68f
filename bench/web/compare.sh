#!/usr/bin/env bash
# The web edition's figures, measured in one run: web_bench natively and in
# WebAssembly under Node (plain and with the page's asyncify), three rounds
# taken in turn; the median of each, and the ratios to native.
#
#   compare.sh NATIVE_WEB_BENCH WASM_WEB_BENCH_JS WASM_WEB_BENCH_ASYNC_JS
set -euo pipefail
native=$1
wasm=$2
async=$3
node=${NODE:-node}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for round in 1 2 3; do
    "$native" >"$out/native.$round"
    "$node" "$wasm" >"$out/wasm.$round"
    "$node" "$async" --async >"$out/async.$round"
done
median() {  # kind name
    cat "$out/$1".* | awk -v n="$2" '$1 == n { print $2 }' | sort -g | sed -n 2p
}
printf '%-12s %12s %12s %12s %8s %8s\n' measure native_us wasm_us async_us wasm/nat async/nat
for m in copyScreen readerFrame introFrame playFrame; do
    n=$(median native "$m"); w=$(median wasm "$m"); a=$(median async "$m")
    awk -v m="$m" -v n="$n" -v w="$w" -v a="$a" \
        'BEGIN { printf "%-12s %12.1f %12.1f %12.1f %8.2f %8.2f\n", m, n * 1e6, w * 1e6, a * 1e6, w / n, a / n }'
done
for k in native wasm async; do
    printf 'SID playFrame, %-6s: %s x real time\n' "$k" "$(median "$k" playFrameRealTime)"
done
