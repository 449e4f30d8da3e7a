#!/usr/bin/env bash
# The button event queue against DOSBox's own driver: CLICKS.COM runs in a
# DOSBox window on a private X server, the real X pointer clicks into it (a
# quick left click, then the right button held for a while), and the events
# must come in order, the quick click's press and release both at one poll.
# DOSBox's driver has no wheel, so the library must find none. The same
# program on the virtual PC under a script of the same clicks, with the
# wheel switched off, must find the same.
# Usage: clicks.sh HOST_CLICKS DISPLAYS_SH
# Environment (set by CTest): DOSBOX_RUN, DOS_BIN, RESULTS.
set -uo pipefail
host_clicks=$1
work=$(mktemp -d)
# shellcheck source=../frontends/displays.sh
. "$2"
bad=0
fail() { echo "FAIL: $*"; bad=$((bad + 1)); }
trap 'cleanup_displays; rm -rf "$work"' EXIT
out=$RESULTS/clicks
rm -rf "$out"; mkdir -p "$out"

expected="clicks.wheel 0
clicks.events L+L- R+ R-
clicks.in_place 1
clicks.lost 0
clicks.end ok"

start_xvfb || exit 1
"$DOSBOX_RUN" --pointer --timeout 60 --result "$out/dosbox" "$DOS_BIN" CLICKS.COM >/dev/null 2>&1 &
pid=$!
started_pids+=("$pid")
# DOSBox names the running program in its title: clicks before it runs
# would go to a driver that its reset then clears.
if wait_for 60 dosbox_running CLICKS; then
    sleep 1   # and the program past its reset
    xdotool mousemove --window "$window" 100 100
    sleep 0.3
    xdotool click 1             # press and release at once: between two polls
    sleep 2.5                   # the program polls about once a second
    xdotool mousedown 3
    sleep 2.5
    xdotool mouseup 3
    ended() { ! kill -0 "$pid" 2>/dev/null; }
    wait_for 40 ended || fail "CLICKS.COM: expected it to end after four events, it still runs"
    code=0
    wait "$pid" || code=$?
    [ $code = 0 ] || fail "CLICKS.COM in DOSBox: expected exit code 0, got $code (results in $out/dosbox)"
    got=$(cat "$out/dosbox/stdout.txt" 2>/dev/null)
    [ "$got" = "$expected" ] || fail "CLICKS.COM in DOSBox: expected
$expected
got
$got"
else
    fail "dosbox-run --pointer: expected a DOSBox window running CLICKS within 60 s, got none (DOSBox said: $(tail -n 2 "$out/dosbox/dosbox.log" 2>/dev/null | tr '\n' ' '))"
fi

printf 'ticks 20\ndown left\nup left\nticks 40\ndown right\nticks 40\nup right\nticks 40\n' > "$work/clicks.script"
code=0
got=$(VPC_WHEEL=none VPC_DISPLAY=headless VPC_SCRIPT="$work/clicks.script" "$host_clicks" 2>&1) || code=$?
[ $code = 0 ] && [ "$got" = "$expected" ] || fail "clicks on the virtual PC without a wheel: expected exit code 0 and
$expected
got $code and
$got"
echo "clicks: $bad wrong"
[ $bad = 0 ]
