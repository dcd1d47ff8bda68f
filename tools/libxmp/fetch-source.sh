#!/usr/bin/env bash
# Fetches and unpacks the source of Debian's libxmp package, the same version
# the desktop build links.
#
#   fetch-source.sh DIR     unpacks into DIR (once) and prints the source tree
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
exec "$(dirname "$0")/../fetch-debian-source.sh" libxmp libxmp-dev "$1"
