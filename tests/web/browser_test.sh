#!/usr/bin/env bash
# The browser test: the headless reference captures of browser_tour.script
# from the native capture tool, then the page in chromium (browser_test.mjs).
#
#   browser_test.sh NATIVE_CAPTURE SITE_DIR NODE_MODULES_DIR NATIVE_SONGS_DIR [OUT_DIR]
#
# NATIVE_SONGS_DIR holds the native build's modules (the page's own must be
# the same); OUT_DIR keeps the references and the browser's screenshots.
set -euo pipefail
native=$1
site=$2
modules=$3
songs=$4
here=$(cd "$(dirname "$0")" && pwd)
out=${5:-$(mktemp -d)}
mkdir -p "$out"
[ -x "${CHROMIUM:-/usr/bin/chromium}" ] || { echo "no chromium at ${CHROMIUM:-/usr/bin/chromium} (Debian package chromium)"; exit 1; }
(cd "$out" && "$native" --script "$here/browser_tour.script" --max-frames 5000)
node "$here/browser_test.mjs" "$site" "$out" "$modules" "$songs"
