#!/usr/bin/env bash
# Fetches and unpacks the source of a Debian package, the version installed
# for the desktop build when there is one, for the WebAssembly edition, which
# compiles the C libraries it needs (zlib and libpng for the capture tool's
# PNG files) with Emscripten.
#
#   fetch-debian-source.sh SOURCE-PACKAGE BINARY-PACKAGE DIR
#
# unpacks SOURCE-PACKAGE into DIR (once), in the version of the installed
# BINARY-PACKAGE, and prints the source tree. The package lists live in a
# private apt configuration under DIR with a deb-src entry for Debian's own
# archive; the machine's apt configuration is neither read for sources nor
# changed.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 SOURCE-PACKAGE BINARY-PACKAGE DIR" >&2; exit 2; }
pkg=$1
bin=$2
dir=$(mkdir -p "$3" && cd "$3" && pwd)

tree() { find "$dir" -mindepth 1 -maxdepth 1 -type d ! -name apt | head -n 1; }
existing=$(tree)
if [ -n "$existing" ] && [ -f "$dir/.unpacked" ]; then
    echo "$existing"
    exit 0
fi

command -v dpkg-source >/dev/null || { echo "$0: dpkg-source is missing (Debian package dpkg-dev)" >&2; exit 1; }

. /etc/os-release
suite=${VERSION_CODENAME:-bookworm}
version=$(dpkg-query -W -f='${Version}' "$bin" 2>/dev/null || true)

apt_dir="$dir/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
echo "deb-src http://deb.debian.org/debian $suite main" >"$apt_dir/sources.list"
apt_opts=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "Debug::NoLocking=1"
    -o "APT::Sandbox::User=root"
)
apt-get "${apt_opts[@]}" update >"$apt_dir/update.log" 2>&1 ||
    { echo "$0: apt-get update of the private source list failed (see $apt_dir/update.log)" >&2; exit 1; }
spec=$pkg
[ -n "$version" ] && spec="$pkg=$version"
(cd "$dir" && apt-get "${apt_opts[@]}" source --only-source "$spec" >"$apt_dir/source.log" 2>&1) ||
    (cd "$dir" && apt-get "${apt_opts[@]}" source --only-source "$pkg" >>"$apt_dir/source.log" 2>&1) ||
    { echo "$0: apt-get source $pkg failed (see $apt_dir/source.log)" >&2; exit 1; }

src=$(tree)
[ -n "$src" ] || { echo "$0: no $pkg source tree in $dir" >&2; exit 1; }
touch "$dir/.unpacked"
echo "$src"
