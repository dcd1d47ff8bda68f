#!/usr/bin/env bash
# Fetches and unpacks the source of Debian's libxmp package, the same version
# the desktop build links, for builds that need libxmp compiled by another
# compiler (the WebAssembly edition, the instrumented fuzz build).
#
#   fetch-source.sh DIR     unpacks into DIR (once) and prints the source tree
#
# The package lists live in a private apt configuration under DIR, with a
# deb-src entry for Debian's own archive; the machine's apt configuration is
# neither read for sources nor changed.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
dir=$(mkdir -p "$1" && cd "$1" && pwd)

existing=$(find "$dir" -maxdepth 1 -type d -name 'libxmp-[0-9]*' | head -n 1)
if [ -n "$existing" ] && [ -f "$existing/include/xmp.h" ]; then
    echo "$existing"
    exit 0
fi

command -v dpkg-source >/dev/null || { echo "$0: dpkg-source is missing (Debian package dpkg-dev)" >&2; exit 1; }

. /etc/os-release
suite=${VERSION_CODENAME:-bookworm}
version=$(dpkg-query -W -f='${Version}' libxmp-dev 2>/dev/null || true)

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
spec=libxmp
[ -n "$version" ] && spec="libxmp=$version"
(cd "$dir" && apt-get "${apt_opts[@]}" source --only-source "$spec" >"$apt_dir/source.log" 2>&1) ||
    (cd "$dir" && apt-get "${apt_opts[@]}" source --only-source libxmp >>"$apt_dir/source.log" 2>&1) ||
    { echo "$0: apt-get source libxmp failed (see $apt_dir/source.log)" >&2; exit 1; }

src=$(find "$dir" -maxdepth 1 -type d -name 'libxmp-[0-9]*' | head -n 1)
[ -n "$src" ] && [ -f "$src/include/xmp.h" ] || { echo "$0: no libxmp source tree in $dir" >&2; exit 1; }
echo "$src"
