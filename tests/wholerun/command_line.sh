#!/usr/bin/env bash
# The command line, as a table: arguments, expected exit status, what the
# first line of stdout or stderr must say. Without a display, so that valid
# options reach the window and end with status 255 and one line saying why.
#
#   command_line.sh PROGRAM
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
# status | stream | first line (grep -E) | arguments...
while IFS='|' read -r status stream pattern args; do
    [ -z "$status" ] && continue
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" $args >"$work/out" 2>"$work/err"
    got=$?
    file="$work/$stream"
    other="$work/out"; [ "$stream" = out ] && other="$work/err"
    if [ "$got" -ne "$status" ] || ! head -n1 "$file" | grep -Eq "$pattern"; then
        echo "FAIL '$args': status $got (want $status), $stream starts: $(head -n1 "$file")"
        failed=1
    elif [ -s "$other" ] && [ "$status" -ne 2 ]; then
        echo "FAIL '$args': wrote to the other stream: $(head -n1 "$other")"
        failed=1
    else
        echo "ok   '$args': $got"
    fi
    if [ "$status" -eq 2 ]; then
        # A usage error: one line naming the problem, then the help, nothing on stdout.
        grep -q '^Usage: quorveline' "$work/err" && [ ! -s "$work/out" ] ||
            { echo "FAIL '$args': no help on stderr, or output on stdout"; failed=1; }
    fi
    if [ "$status" -eq 255 ]; then
        [ "$(wc -l <"$work/err")" -eq 1 ] || { echo "FAIL '$args': more than one line on stderr"; failed=1; }
    fi
done <<'TABLE'
0|out|^Usage: quorveline|--help
0|out|^Usage: quorveline|-h
0|out|^quorveline [0-9]+\.[0-9]+\.[0-9]+$|--version
0|out|^Usage: quorveline|--window --help
2|err|^quorveline: unknown option '--bogus'$|--bogus
2|err|^quorveline: unknown option '-x'$|--window -x
2|err|^quorveline: unexpected argument 'issue42'$|issue42
2|err|^quorveline: --tune needs a number from 1 to 12, not '0'$|--tune 0
2|err|^quorveline: --tune needs a number from 1 to 12, not '13'$|--tune 13
2|err|^quorveline: --tune needs a number from 1 to 12, not 'five'$|--tune five
2|err|^quorveline: --tune needs a number from 1 to 12, not '007'$|--tune 007
2|err|^quorveline: --tune needs a number from 1 to 12$|--tune
2|err|^quorveline: --watch needs --issue DIR$|--watch
2|err|^quorveline: --watch needs --issue DIR$|--no-intro --watch --window
255|err|^quorveline: cannot open the display: |
255|err|^quorveline: cannot open the display: |--window --tune 12 --no-intro
255|err|^quorveline: cannot open the display: |--tune=1
TABLE
exit $failed
