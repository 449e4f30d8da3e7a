#!/usr/bin/env bash
# dosbox-run ends cleanly: a headless run, a run in a window whose window
# is closed (WM_DELETE_WINDOW, as a window manager's close button sends) and
# one whose program ends by itself leave no file behind in the temporary
# folder; the closed window is a normal end with code 0, not a failure, and
# a program's end ends the window's run with its exit code and its output.
# Usage: runner-ends.sh XCLOSE DISPLAYS_SH
# Environment (set by CTest): DOSBOX_RUN, DOS_BIN.
set -uo pipefail
xclose=$1
work=$(mktemp -d)
# shellcheck source=../frontends/displays.sh
. "$2"
bad=0
fail() { echo "FAIL: $*"; bad=$((bad + 1)); }
trap 'cleanup_displays; rm -rf "$work"' EXIT
ended() { ! kill -0 "$pid" 2>/dev/null; }
mkdir "$work/tmp"
export TMPDIR=$work/tmp

code=0
out=$("$DOSBOX_RUN" --keys Esc "$DOS_BIN" TMOUSE.COM 2>&1) || code=$?
[ $code = 0 ] || fail "headless TMOUSE.COM with Esc: expected exit code 0, got $code ($out)"
left=$(ls -A "$work/tmp")
[ -z "$left" ] || fail "headless run: expected nothing left in the temporary folder, got: $left"

start_xvfb || exit 1
"$DOSBOX_RUN" --window "$DOS_BIN" TMOUSE.COM >"$work/window.out" 2>&1 &
pid=$!
started_pids+=("$pid")
if wait_for 60 dosbox_running ""; then
    sleep 1   # DOSBox reads its events only once the program runs
    "$xclose" "$window"
    wait_for 30 ended || fail "closing the DOSBox window: expected dosbox-run to end, it still runs"
    code=0
    wait "$pid" || code=$?
    [ $code = 0 ] || fail "closing the DOSBox window: expected exit code 0, got $code ($(cat "$work/window.out"))"
else
    fail "dosbox-run --window: expected a DOSBox window within 60 s, got none ($(cat "$work/window.out"))"
fi
left=$(ls -A "$work/tmp")
[ -z "$left" ] || fail "window run: expected nothing left in the temporary folder, got: $left"

# A program that ends by itself ends the window's run too, with its output
# printed and its exit code: eyes without its driver file stops at once.
"$DOSBOX_RUN" --window --omit VGA.BGD "$DOS_BIN" EYES.COM >"$work/ended.out" 2>&1 &
pid=$!
started_pids+=("$pid")
if wait_for 60 ended; then
    code=0
    wait "$pid" || code=$?
    [ $code = 1 ] || fail "EYES.COM without VGA.BGD in a window: expected exit code 1, got $code ($(cat "$work/ended.out"))"
    [ "$(cat "$work/ended.out")" = "GraphError:-3" ] ||
        fail "EYES.COM without VGA.BGD in a window: expected the output \"GraphError:-3\", got \"$(tr '\n' '|' < "$work/ended.out")\""
else
    fail "EYES.COM without VGA.BGD in a window: expected dosbox-run to end with the program, it still runs"
fi
left=$(ls -A "$work/tmp")
[ -z "$left" ] || fail "window run of a program that ends: expected nothing left in the temporary folder, got: $left"
echo "runner ends: $bad wrong"
[ $bad = 0 ]
