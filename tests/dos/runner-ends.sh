#!/usr/bin/env bash
# dosbox-run ends cleanly: a headless run and a run in a window whose window
# is closed (WM_DELETE_WINDOW, as a window manager's close button sends)
# leave no file behind in the temporary folder, and the closed window is a
# normal end with code 0, not a failure.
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
    ended() { ! kill -0 "$pid" 2>/dev/null; }
    wait_for 30 ended || fail "closing the DOSBox window: expected dosbox-run to end, it still runs"
    code=0
    wait "$pid" || code=$?
    [ $code = 0 ] || fail "closing the DOSBox window: expected exit code 0, got $code ($(cat "$work/window.out"))"
else
    fail "dosbox-run --window: expected a DOSBox window within 60 s, got none ($(cat "$work/window.out"))"
fi
left=$(ls -A "$work/tmp")
[ -z "$left" ] || fail "window run: expected nothing left in the temporary folder, got: $left"
echo "runner ends: $bad wrong"
[ $bad = 0 ]
