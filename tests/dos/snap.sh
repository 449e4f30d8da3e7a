#!/usr/bin/env bash
# SNAP.COM without a window, in one DOSBox session: each bad command line
# ends with exit code 2 and a line naming what was wrong; a program that
# cannot be run ends with 2 and DOS's error code; gmouse with its keys
# waiting gives a log of rising passes from "P 1", the keys it saw and read,
# no snapshot (its input never rests before Esc) and "E 0"; eyes without its
# driver file ends with 1, and SNAP with it.
# Environment (set by CTest): DOSBOX_RUN, DOS_BIN, RESULTS.
set -euo pipefail
out=$RESULTS/snap
rm -rf "$out"; mkdir -p "$out/c"
cp "$DOS_BIN"/*.COM "$DOS_BIN"/*.BGD "$out/c/"

# name|command line|expected code|expected line of its output
cases=(
  "NOARGS||2|SNAP: no program to run"
  "ONLYNUM|5 20|2|SNAP: no program to run"
  "FALLING|20 5 GMOUSE.COM|2|SNAP: snapshot moments must rise, got '5'"
  "TOOBIG|70000 GMOUSE.COM|2|SNAP: a snapshot moment is at most 65535 ticks, got '70000'"
  "TOOMANY|1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 GMOUSE.COM|2|SNAP: at most 16 snapshot moments, the 17th is '17'"
  "NOEXT|5 GMOUSE|2|SNAP: expected a number of ticks or a program's 8.3 name, got 'GMOUSE'"
  "LONGNAME|5 GMOUSEGMOUSE.COM|2|SNAP: expected a number of ticks or a program's 8.3 name, got 'GMOUSEGMOUSE.COM'"
  "NOFILE|5 NOSUCH.COM|2|SNAP: cannot run NOSUCH.COM: DOS error 2"
)

# rc_write NAME: batch lines that leave the last program's exit code in
# NAME.RC, 0 to 9, or 10 for 10 and above. ERRORLEVEL n is true for n and
# above, so the tests go down; each ECHO has a line of its own, because
# DOSBox opens the file of a redirection even when the IF before it fails.
# Labels are R<call>N<code>: DOS reads 8 characters of a label.
calls=0
rc_write() {
  local n l=R$((calls += 1))
  for n in 10 9 8 7 6 5 4 3 2 1 0; do echo "IF ERRORLEVEL $n GOTO ${l}N$n"; done
  for n in 10 9 8 7 6 5 4 3 2 1 0; do printf ':%sN%d\nECHO %d> %s.RC\nGOTO %sE\n' "$l" $n $n "$1" "$l"; done
  echo ":${l}E"
}
{
  echo "@echo off"
  for c in "${cases[@]}"; do
    IFS='|' read -r name args code line <<< "$c"
    echo "SNAP.COM $args > $name.TXT"; rc_write "$name"
  done
  echo "KEYS.COM 4D00 4D00 011B"
  echo "SNAP.COM 0 GMOUSE.COM > GMOUSE.TXT"; rc_write GMOUSE
  echo "COPY SNAP.LOG GMOUSE.LOG > NUL"
  echo "REN VGA.BGD VGA.OFF"
  echo "REN EGA.BGD EGA.OFF"
  echo "SNAP.COM 5 EYES.COM > EYES.TXT"; rc_write EYES
  echo "COPY SNAP.LOG EYES.LOG > NUL"
} | sed 's/$/\r/' > "$out/c/SNAP.BAT"

status=0
"$DOSBOX_RUN" --timeout 60 --result "$out/dosbox" "$out/c" SNAP.BAT > /dev/null || status=$?
[ $status = 1 ] || { echo "SNAP.BAT in DOSBox: expected exit code 1 (the last, eyes without its driver), got $status"; exit 1; }
r=$out/dosbox
bad=0
fail() { echo "$*"; bad=$((bad + 1)); }
text() { tr -d '\r' < "$r/$1" 2>/dev/null || true; }

for c in "${cases[@]}"; do
  IFS='|' read -r name args code line <<< "$c"
  [ "$(text "$name.RC")" = "$code" ] || fail "SNAP $args: expected exit code $code, got $(text "$name.RC")"
  text "$name.TXT" | grep -qxF -- "$line" ||
    fail "SNAP $args: expected the line \"$line\", got \"$(text "$name.TXT" | tr '\n' '|')\""
done

# gmouse: Right, Right, Esc waiting; every key test before a read sees the key.
log=$(text GMOUSE.LOG)
[ "$(text GMOUSE.RC)" = 0 ] || fail "SNAP 0 GMOUSE.COM: expected exit code 0, got $(text GMOUSE.RC)"
grep -q $'\r$' "$r/GMOUSE.LOG" || fail "SNAP.LOG: expected lines ending CR LF"
bad_lines=$(printf '%s\n' "$log" | grep -cvE '^(P [0-9]+ [0-9]+ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9A-F]{4} [0-9]+|S [0-9]+ [0-9]+|L [0-9]+|E [0-9]+)$' || true)
[ "$bad_lines" = 0 ] || fail "SNAP.LOG of gmouse: expected only P, S, L and E lines, got $bad_lines others in \"$(printf '%s' "$log" | tr '\n' '|')\""
first=$(printf '%s\n' "$log" | head -n 1)
[[ $first =~ ^P\ 1\ [0-9]+\ -?[0-9]+\ -?[0-9]+\ 0\ 4D00\ 0$ ]] ||
  fail "SNAP.LOG of gmouse: expected the first line \"P 1 tick x y 0 4D00 0\", got \"$first\""
last=$(printf '%s\n' "$log" | tail -n 1)
[ "$last" = "E 0" ] || fail "SNAP.LOG of gmouse: expected the last line \"E 0\", got \"$last\""
passes=$(printf '%s\n' "$log" | awk '$1 == "P" {print $2}' | tr '\n' ' ')
printf '%s\n' "$log" | awk '$1 == "P" { if ($2 <= prev) exit 1; prev = $2 }' ||
  fail "SNAP.LOG of gmouse: expected rising passes, got $passes"
keys=$(printf '%s\n' "$log" | awk 'BEGIN {key = "none"} $1 == "P" && $7 != key {printf "%s%s/%s", sep, $7, $8; key = $7; sep = " "}')
[ "$keys" = "4D00/0 011B/2" ] ||
  fail "SNAP.LOG of gmouse: expected the key waiting 4D00 before any read, then 011B after two reads, got \"$keys\""
! printf '%s\n' "$log" | grep -q '^S' || fail "SNAP.LOG of gmouse: expected no snapshot (the input never rested 4 ticks), got one"
ls "$r"/SNAP*.DAT >/dev/null 2>&1 && fail "SNAP 0 GMOUSE.COM: expected no SNAPn.DAT, got $(cd "$r" && ls SNAP*.DAT)"

# eyes without its driver: no key test, its code passes through.
[ "$(text EYES.RC)" = 1 ] || fail "SNAP 5 EYES.COM without EGA.BGD and VGA.BGD: expected exit code 1, got $(text EYES.RC)"
text EYES.TXT | grep -qxF "GraphError:-3" || fail "SNAP 5 EYES.COM without its driver: expected \"GraphError:-3\", got \"$(text EYES.TXT | tr '\n' '|')\""
[ "$(text EYES.LOG | tail -n 1)" = "E 1" ] || fail "SNAP.LOG of eyes: expected the last line \"E 1\", got \"$(text EYES.LOG | tr '\n' '|')\""
echo "snap: $bad wrong"
[ $bad = 0 ]
