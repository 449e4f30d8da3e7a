#!/usr/bin/env bash
# The driver's event handler against DOSBox's own driver, with the real X
# pointer in a DOSBox window on a private X server:
#  1. EVENTS.COM takes the handler and stays busy for eight seconds between
#     two polls while the pointer clicks left, moves, and clicks right: the
#     second poll must bring the four button events in order, each press at
#     its own place, the times in order, and the moves between them;
#  2. with the pointer moving all the while, a batch ends EVENTS.COM by
#     Ctrl-Break, by a run-time error and normally, and after each the next
#     program asks the driver which handler it holds before its own reset:
#     none (mask 0), so the driver never calls into a program that ended.
# Usage: events.sh DISPLAYS_SH
# Environment (set by CTest): DOSBOX_RUN, DOS_BIN, RESULTS.
set -uo pipefail
work=$(mktemp -d)
# shellcheck source=../frontends/displays.sh
. "$1"
# shellcheck source=batch.sh
. "$(dirname "$0")/batch.sh"
bad=0
fail() { echo "FAIL: $*"; bad=$((bad + 1)); }
mover=""
trap '[ -n "$mover" ] && kill "$mover" 2>/dev/null; cleanup_displays; rm -rf "$work"' EXIT
out=$RESULTS/events
rm -rf "$out"; mkdir -p "$out/c"
cp "$DOS_BIN"/EVENTS.COM "$out/c/"
ended() { ! kill -0 "$pid" 2>/dev/null; }

start_xvfb || exit 1

# 1. Clicks and moves inside one poll.
"$DOSBOX_RUN" --pointer --timeout 60 --result "$out/watch" "$out/c" EVENTS.COM >/dev/null 2>&1 &
pid=$!
started_pids+=("$pid")
if wait_for 60 dosbox_running EVENTS; then
    sleep 1.5   # past its reset and its first poll
    xdotool mousemove --window "$window" 60 60
    sleep 0.2
    xdotool click 1
    for i in $(seq 1 12); do
        xdotool mousemove --window "$window" $((60 + 16 * i)) $((60 + 6 * i))
        sleep 0.05
    done
    sleep 0.2
    xdotool click 3
    wait_for 40 ended || fail "EVENTS.COM: expected it to end after its second poll, it still runs"
    code=0
    wait "$pid" || code=$?
    [ $code = 0 ] || fail "EVENTS.COM in DOSBox: expected exit code 0, got $code (results in $out/watch)"
    got=$(tr -d '\r' < "$out/watch/stdout.txt" 2>/dev/null)
    for line in "events.installed 1" "events.order L+ L- R+ R-" "events.one_poll 1" "events.places 1" \
                "events.times 1" "events.moves 1" "events.lost 0" "events.end ok"; do
        grep -qxF -- "$line" <<<"$got" || fail "EVENTS.COM in DOSBox: expected \"$line\", got
$got"
    done
else
    fail "dosbox-run --pointer: expected a DOSBox window running EVENTS within 60 s, got none"
fi

# 2. The handler gone after each way out, the pointer moving all along.
{
  echo "@echo off"
  echo "EVENTS BREAK"; rc_check BREAK 255
  echo "EVENTS CHECK > BREAK.TXT"
  echo "EVENTS ERROR"; rc_check ERROR 200
  echo "EVENTS CHECK > ERROR.TXT"
  echo "EVENTS END"; rc_check END 0
  echo "EVENTS CHECK > END.TXT"
} | sed 's/$/\r/' > "$out/c/WAYS.BAT"
"$DOSBOX_RUN" --pointer --timeout 60 --result "$out/ways" "$out/c" WAYS.BAT >/dev/null 2>&1 &
pid=$!
started_pids+=("$pid")
if wait_for 60 dosbox_running; then
    ( while :; do
        xdotool mousemove --window "$window" $((20 + RANDOM % 280)) $((20 + RANDOM % 160)) 2>/dev/null
        sleep 0.03
      done ) &
    mover=$!
    wait_for 50 ended || fail "WAYS.BAT: expected it to end, it still runs (a driver calling into an ended program?)"
    kill "$mover" 2>/dev/null; mover=""
    wait "$pid"
    r=$out/ways
    for way in BREAK:255 ERROR:200 END:0; do
        name=${way%%:*} code=${way##*:}
        if [ "$code" != 0 ]; then
            [ "$(tr -d '\r ' < "$r/$name.RC" 2>/dev/null)" = "$code" ] || fail "EVENTS $name: expected exit code $code, got $(cat "$r/$name.RC" 2>/dev/null || echo none)"
        fi
        got=$(tr -d '\r' < "$r/$name.TXT" 2>/dev/null)
        grep -qE '^events\.before [0-9A-F]{4}:[0-9A-F]{4} 0000$' <<<"$got" && grep -qxF "events.end ok" <<<"$got" ||
            fail "the program after EVENTS $name: expected the driver to hold no handler (mask 0000) and a normal run, got
$got"
    done
else
    fail "dosbox-run --pointer: expected a DOSBox window for WAYS.BAT within 60 s, got none"
fi
echo "events: $bad wrong"
[ $bad = 0 ]
