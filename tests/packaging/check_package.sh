#!/usr/bin/env bash
# Builds the Debian package with CPack and checks it: control fields and
# dependencies, the exact file list, the icons and the desktop entry, the
# copyright file, the changelog, the manual page and the README whose links
# all resolve in the installed folder; lintian finds no error and no warning;
# the extracted program runs without a display (status 255, no output); and
# the package installs into and removes from a throwaway root (own dpkg
# database, the machine's own package database is left alone).
# Usage: check_package.sh CPACK BUILD_DIR SOURCE_DIR VERSION
set -uo pipefail
cpack=$1
build=$2
source=$3
version=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# What the machine's own package database says about quorveline, to compare at the end.
host_entry() { dpkg-query -W -f='${Status} ${Version}' quorveline 2>/dev/null; }
host_before=$(host_entry)

# --- build ---------------------------------------------------------------
(cd "$build" && "$cpack" -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
deb=$work/out/quorveline_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$work/out"; fail "no $deb"; }

# --- control fields --------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quorveline ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', project says $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -ge 3 ] || fail "Description lacks a long text"

# Depends: what the program links against, each an installed package whose
# installed version meets the bound (so the names are real and the bounds
# can be met); nothing from the build or test tools.
depends=$(field Depends)
echo "Depends: $depends"
IFS=',' read -ra entries <<<"$depends"
names=" "
for entry in "${entries[@]}"; do names+="$(echo "$entry" | awk '{print $1}') "; done
for needed in libc6 libsdl2-2.0-0 libxmp4 libstdc++6; do
    [[ "$names" == *" $needed "* ]] || fail "Depends lacks $needed"
done
for entry in "${entries[@]}"; do
    entry=$(echo "$entry" | sed 's/^ *//; s/ *$//')
    [[ "$entry" != *"|"* ]] || fail "unexpected alternative in '$entry'"
    name=${entry%% *}
    case "$name" in
        *-dev | libgtest* | libgmock* | libbenchmark* | libpng* | libfreetype*) fail "Depends names build-only package $name" ;;
    esac
    have=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null) || fail "dependency $name is not a known installed package"
    if [[ "$entry" =~ \((\>=|\>\>|=|\<=|\<\<)\ ([^\)]+)\) ]]; then
        op=${BASH_REMATCH[1]}
        bound=${BASH_REMATCH[2]}
        case "$op" in '>=') op=ge ;; '>>') op=gt ;; '=') op=eq ;; '<=') op=le ;; '<<') op=lt ;; esac
        dpkg --compare-versions "$have" "$op" "$bound" || fail "$name $have does not meet '$entry'"
    fi
done

# --- contents --------------------------------------------------------------
sizes=$(sed -n 's/^[ \t]*size[ \t]\+\([0-9]\+\).*/\1/p' "$source/packaging/icon.txt" | sort -n)
for s in 48 256; do grep -qx "$s" <<<"$sizes" || fail "icon.txt lacks size $s"; done
# The pictures the README shows, installed beside it.
pictures=$(grep -o '](\([^)#:]*\.\(png\|gif\)\))' "$source/README.md" | sed 's/^](//; s/)$//' | sort -u)
{
    echo ./usr/games/quorveline
    echo ./usr/share/applications/quorveline.desktop
    echo ./usr/share/doc/quorveline/README.md
    echo ./usr/share/doc/quorveline/changelog.gz
    echo ./usr/share/doc/quorveline/copyright
    echo ./usr/share/doc/quorveline/quorveline-issue42.html
    for p in $pictures; do echo "./usr/share/doc/quorveline/$p"; done
    echo ./usr/share/man/man6/quorveline.6.gz
    for s in $sizes; do echo "./usr/share/icons/hicolor/${s}x${s}/apps/quorveline.png"; done
} | sort >"$work/expected"
dpkg-deb -c "$deb" >"$work/listing"
awk '$1 !~ /^d/ {print $6}' "$work/listing" | sort >"$work/files"
diff -u "$work/expected" "$work/files" || fail "package files differ from the expected list"
grep -Eq '^-rwxr-xr-x root/root .* \./usr/games/quorveline$' "$work/listing" || fail "program not rwxr-xr-x root/root"
if awk '$1 !~ /^d/ && $6 != "./usr/games/quorveline"' "$work/listing" | grep -vq '^-rw-r--r-- root/root'; then
    fail "a data file is not rw-r--r-- root/root"
fi

dpkg-deb -x "$deb" "$work/x" || fail "dpkg-deb -x failed"
prog=$work/x/usr/games/quorveline

# No search path into the build tree, every library found on this machine.
! readelf -d "$prog" | grep -Eq 'RPATH|RUNPATH' || fail "program carries an RPATH/RUNPATH"
ldd "$prog" >"$work/ldd" 2>&1 || { cat "$work/ldd"; fail "ldd failed"; }
! grep -q 'not found' "$work/ldd" || { cat "$work/ldd"; fail "unresolved libraries"; }

for s in $sizes; do
    png=$work/x/usr/share/icons/hicolor/${s}x${s}/apps/quorveline.png
    [ "$(identify -format '%m %w %h' "$png")" = "PNG $s $s" ] || fail "icon $s is '$(identify -format '%m %w %h' "$png")'"
done
# The README as the build made it from the repository's, every link of it
# resolving inside the installed folder.
doc=$work/x/usr/share/doc/quorveline
cmp -s "$doc/README.md" "$build/packaging/README.md" || fail "packaged README differs from the one the build made"
for link in $(grep -o '](\([^)]*\))' "$doc/README.md" | sed 's/^](//; s/)$//; s/#.*//' | grep -v '^[a-z]*:' | sort -u); do
    [ -e "$doc/$link" ] || fail "the installed README links to $link, which is not installed"
done
[ "$(grep -c '](' "$doc/README.md")" -ge 10 ] || fail "the installed README lost its pictures"

# Copyright in the machine-readable form, with both fonts' licences.
head -n1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
    fail "copyright is not in the machine-readable format"
grep -q '^License: Bitstream-Vera$' "$doc/copyright" && grep -q 'Public domain font. Share and enjoy.' "$doc/copyright" &&
    grep -q 'THE FONT SOFTWARE IS PROVIDED "AS IS"' "$doc/copyright" || fail "copyright lacks a font's licence"
# The changelog's latest entry is this version.
[ "$(gzip -dc "$doc/changelog.gz" | head -n1 | sed -n 's/^quorveline (\([^)]*\)).*/\1/p')" = "$version" ] ||
    fail "the changelog's latest entry is not version $version"
# The manual page: section 6, the options of the README, no warning from man.
man6=$work/x/usr/share/man/man6/quorveline.6.gz
gzip -dc "$man6" | grep -q '^\.TH QUORVELINE 6 ' || fail "the manual page is not quorveline(6)"
for option in --window --tune --no-intro --help --version; do
    want="\\fB${option//-/\\-}"
    gzip -dc "$man6" | grep -qF "$want" || fail "the manual page lacks $option"
done
manWarnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man6" 2>&1 >/dev/null)
[ -z "$manWarnings" ] || { echo "$manWarnings"; fail "man warns about the manual page"; }
grep -qi '<html' "$work/x/usr/share/doc/quorveline/quorveline-issue42.html" || fail "HTML edition is not HTML"

desktop=$work/x/usr/share/applications/quorveline.desktop
[ "$(head -n1 "$desktop")" = "[Desktop Entry]" ] || fail "desktop entry does not start with [Desktop Entry]"
for line in "Type=Application" "Name=The Quorveline Charts" "Exec=quorveline" "Icon=quorveline" "Terminal=false"; do
    grep -qx "$line" "$desktop" || fail "desktop entry lacks '$line'"
done
grep -Eqx 'Comment=.+' "$desktop" || fail "desktop entry lacks a Comment"
grep -Eqx 'Categories=Game;([A-Za-z]+;)*' "$desktop" || fail "desktop entry Categories not 'Game;...;'"
grep -Eqx 'StartupWMClass=.+' "$desktop" || fail "desktop entry lacks StartupWMClass"

# Lintian, where it is installed: no error and no warning.
if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 || { cat "$work/lintian.txt"; fail "lintian"; }
    echo "lintian: $(grep -c '^[EW]:' "$work/lintian.txt") errors and warnings"
fi
[ -z "$(cut -d= -f1 "$desktop" | grep -v '^\[' | sort | uniq -d)" ] || fail "desktop entry repeats a key"

# Without a display the program ends with status 255, writes no file and
# prints one line on stderr saying why.
run_without_display() {
    local dir
    dir=$(mktemp -d "$work/run.XXXX")
    (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER "$1" >"$work/out.txt" 2>"$work/err.txt")
    local status=$?
    [ "$status" -eq 255 ] || fail "$1: status $status without a display, expected 255"
    [ ! -s "$work/out.txt" ] || { cat "$work/out.txt"; fail "$1 wrote to stdout"; }
    [ "$(wc -l <"$work/err.txt")" -eq 1 ] && grep -q '^quorveline: cannot open the display: ' "$work/err.txt" ||
        { cat "$work/err.txt"; fail "$1 did not say in one line why it cannot open the display"; }
    [ -z "$(ls -A "$dir")" ] || fail "$1 created files"
}
run_without_display "$prog"

# --- install into a throwaway root and remove again -------------------------
root=$work/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers" && : >"$admin/status"
dpkgr() { dpkg --root="$root" --admindir="$admin" --log=/dev/null --force-not-root "$@"; }
# The throwaway database knows no other package; the bounds were checked above.
dpkgr --force-depends -i "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install into throwaway root failed"; }
[ "$(dpkgr -s quorveline | sed -n 's/^Status: //p')" = "install ok installed" ] || fail "package not installed in throwaway root"
for f in $(cat "$work/expected"); do [ -f "$root/${f#./}" ] || fail "installed root lacks ${f#./}"; done
run_without_display "$root/usr/games/quorveline"
dpkgr --force-depends -r quorveline >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "remove failed"; }
[ -z "$(find "$root" -path "$admin" -prune -o -type f -print)" ] || { find "$root" -type f; fail "files left after removal"; }

[ "$(host_entry)" = "$host_before" ] || fail "the machine's package database changed its entry for quorveline"
echo "package $(basename "$deb"): $(wc -l <"$work/expected") files, installs, runs, removes"
