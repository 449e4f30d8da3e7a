#!/usr/bin/env bash
# The ways out of a dos program, in one DOSBox session: a divide error (also
# in a graphics mode), heap overflow, a block given back twice, Ctrl-Break
# and Halt each end through
# the exit chain with their code; a run-time error leaves its message on the
# text screen; the next program finds INT 0 and INT 1Bh as they were and the
# text mode back.
# Environment (set by CTest): DOSBOX_RUN, DOS_BIN, RESULTS.
set -euo pipefail
out=$RESULTS/ways-out
rm -rf "$out"; mkdir -p "$out/c"
cp "$DOS_BIN"/*.COM "$out/c/"

# shellcheck source=batch.sh
. "$(dirname "$0")/batch.sh"
{
  echo "@echo off"
  echo "PROBE VECTORS > VEC0.TXT"
  echo "PROBE DIVIDE > DIVIDE.TXT"; rc_check DIVIDE 200
  echo "PROBE SCREEN > DIVSCR.TXT"
  echo "PROBE VECTORS > VEC1.TXT"
  echo "PROBE GDIVIDE > GDIVIDE.TXT"; rc_check GDIVIDE 200
  echo "PROBE VECTORS > VEC2.TXT"
  echo "PROBE HEAP > HEAP.TXT"; rc_check HEAP 203
  echo "PROBE SCREEN > HEAPSCR.TXT"
  echo "PROBE BADFREE > BADFREE.TXT"; rc_check BADFREE 204
  echo "PROBE BREAK > BREAK.TXT"; rc_check BREAK 255
  echo "PROBE VECTORS > VEC3.TXT"
  echo "PROBE HALT > HALT.TXT"; rc_check HALT 42
} | sed 's/$/\r/' > "$out/c/WAYS.BAT"

status=0
"$DOSBOX_RUN" --timeout 40 --result "$out/dosbox" "$out/c" WAYS.BAT > /dev/null || status=$?
# The batch ends with the last program's code (Halt's 42).
[ $status = 42 ] || { echo "WAYS.BAT in DOSBox: expected exit code 42 (the last Halt), got $status"; exit 1; }
r=$out/dosbox
bad=0
# expect FILE LINE WHAT: FILE (from the DOS side) holds LINE.
expect() {
  local file=$1 line=$2 what=$3 got
  if [ ! -f "$r/$file" ]; then
    echo "$what: expected $file with \"$line\", got no file"; bad=$((bad + 1)); return
  fi
  if ! tr -d '\r' < "$r/$file" | grep -qxF -- "$line"; then
    got=$(tr -d '\r' < "$r/$file" | tr '\n' '|')
    echo "$what: expected \"$line\" in $file, got \"$got\""; bad=$((bad + 1))
  fi
}
expect DIVIDE.RC  "200"                  "divide error exit code"
expect DIVIDE.TXT "exit.chain 200"       "divide error runs the exit chain"
expect DIVSCR.TXT "screen Runtime error 200" "divide error message on the screen"
expect GDIVIDE.RC "200"                  "divide error in a graphics mode, exit code"
expect VEC2.TXT   "vectors.bios_mode 3"  "text mode back after a divide error in graphics"
expect HEAP.RC    "203"                  "heap overflow exit code"
expect HEAP.TXT   "exit.chain 203"       "heap overflow runs the exit chain"
expect HEAPSCR.TXT "screen Runtime error 203" "heap overflow message on the screen"
expect BADFREE.RC "204"                  "a heap block given back twice, exit code"
expect BREAK.RC   "255"                  "Ctrl-Break exit code"
expect BREAK.TXT  "exit.chain 255"       "Ctrl-Break runs the exit chain"
expect HALT.RC    "42"                   "Halt exit code"
expect HALT.TXT   "exit.chain 42"        "Halt runs the exit chain"
for f in VEC0 VEC1 VEC3; do
  expect $f.TXT "vectors.int00.ours 0" "INT 0 found at start-up is not a stale handler ($f)"
  expect $f.TXT "vectors.int1b.ours 0" "INT 1Bh found at start-up is not a stale handler ($f)"
done
for v in int00 int1b; do
  first=$(tr -d '\r' < "$r/VEC0.TXT" 2>/dev/null | grep "^vectors.$v.segment" || true)
  for f in VEC1 VEC3; do
    now=$(tr -d '\r' < "$r/$f.TXT" 2>/dev/null | grep "^vectors.$v.segment" || true)
    if [ -z "$first" ] || [ "$first" != "$now" ]; then
      echo "vector $v after a way out ($f): expected \"$first\" as before, got \"$now\""; bad=$((bad + 1))
    fi
  done
done
echo "ways out: $bad wrong"
[ $bad = 0 ]
