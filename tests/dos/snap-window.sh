#!/usr/bin/env bash
# SNAP.COM with snapshots, in a DOSBox window on a private X server (the
# keys that end the programs are typed there, after the moments have come):
# gmouse with two Right keys waiting, then Esc, and tmouse, then Esc. Each
# log holds its snapshot lines at or past their moments, after the P line of
# their pass, and ends "E 0"; each SNAPn.DAT holds the BIOS data area and the
# screen of the mode: four planes of 38400 bytes in gmouse's mode 12h
# (svga_s3), of 28000 in mode 10h (ega), B800h and B000h in tmouse's text
# mode 3.
# Usage: snap-window.sh MACHINE DISPLAYS_SH
# Environment (set by CTest): DOSBOX_RUN, DOS_BIN, RESULTS.
set -uo pipefail
machine=$1
case "$machine" in
  svga_s3) graphics_mode=18; plane_bytes=38400 ;;
  ega)     graphics_mode=16; plane_bytes=28000 ;;
  *) echo "snap-window.sh: unknown machine '$machine' (svga_s3, ega)"; exit 2 ;;
esac
work=$(mktemp -d)
# shellcheck source=../frontends/displays.sh
. "$2"
bad=0
fail() { echo "FAIL: $*"; bad=$((bad + 1)); }
trap 'cleanup_displays; rm -rf "$work"' EXIT
out=$RESULTS/snap-window-$machine
rm -rf "$out"; mkdir -p "$out/c"
cp "$DOS_BIN"/*.COM "$DOS_BIN"/*.BGD "$out/c/"
{
  echo "@echo off"
  echo "KEYS.COM 4D00 4D00"
  echo "SNAP.COM 5 20 GMOUSE.COM"
  echo "COPY SNAP.LOG GMOUSE.LOG > NUL"
  echo "COPY SNAP1.DAT GMOUSE1.DAT > NUL"
  echo "COPY SNAP2.DAT GMOUSE2.DAT > NUL"
  echo "SNAP.COM 5 TMOUSE.COM"
  echo "COPY SNAP.LOG TMOUSE.LOG > NUL"
  echo "COPY SNAP1.DAT TMOUSE1.DAT > NUL"
} | sed 's/$/\r/' > "$out/c/SNAPWIN.BAT"

start_xvfb || exit 1
"$DOSBOX_RUN" --machine "$machine" --pointer --timeout 90 --result "$out/dosbox" "$out/c" SNAPWIN.BAT >/dev/null 2>&1 &
pid=$!
started_pids+=("$pid")
for program in GMOUSE TMOUSE; do
  if wait_for 60 dosbox_running "$program"; then
    sleep 3   # more than 20 ticks and the 4 of rest
    xdotool key --window "$window" Escape 2>/dev/null
  else
    fail "expected a DOSBox window running $program within 60 s, got none"
    break
  fi
done
ended() { ! kill -0 "$pid" 2>/dev/null; }
wait_for 30 ended || fail "SNAPWIN.BAT: expected it to end after the Esc keys, it still runs"
code=0
wait "$pid" || code=$?
[ $code = 0 ] || fail "SNAPWIN.BAT in DOSBox: expected exit code 0 (tmouse's, through SNAP), got $code"
r=$out/dosbox

# check_log NAME KEYS MOMENTS...: NAME.LOG's changes of the waiting key
# (key/reads at each change) and its snapshot lines, one for each moment.
check_log() {
  local name=$1 want_keys=$2; shift 2
  local log k=0 moment first tick keys
  log=$(tr -d '\r' < "$r/$name.LOG" 2>/dev/null) || { fail "$name: expected $name.LOG, got none"; return; }
  [ "$(printf '%s\n' "$log" | tail -n 1)" = "E 0" ] ||
    fail "$name.LOG: expected the last line \"E 0\", got \"$(printf '%s\n' "$log" | tail -n 1)\""
  [[ $(printf '%s\n' "$log" | head -n 1) == "P 1 "* ]] ||
    fail "$name.LOG: expected a first line \"P 1 ...\", got \"$(printf '%s\n' "$log" | head -n 1)\""
  keys=$(printf '%s\n' "$log" | awk 'BEGIN {key = "none"} $1 == "P" && $7 != key {printf "%s%s/%s", sep, $7, $8; key = $7; sep = " "}')
  [ "$keys" = "$want_keys" ] || fail "$name.LOG: expected the waiting key and reads to go \"$want_keys\", got \"$keys\""
  first=$(printf '%s\n' "$log" | awk 'NR == 1 {print $3}')
  for moment in "$@"; do
    k=$((k + 1))
    # The tick of the snapshot's pass: that of the last P line before it.
    tick=$(printf '%s\n' "$log" | awk -v k=$k '$1 == "P" {t = $3; p = $2} $1 == "S" && $3 == k {if ($2 >= p) print t; exit}')
    if [ -z "$tick" ]; then
      fail "$name.LOG: expected a line \"S pass $k\" after the P line of its pass, got none in \"$(printf '%s' "$log" | grep -v '^P' | tr '\n' '|')\""
    elif [ $(( (tick - first) & 0xFFFF )) -lt "$moment" ]; then
      fail "$name.LOG: expected snapshot $k at least $moment ticks after the first key test, got $(( (tick - first) & 0xFFFF ))"
    fi
  done
}
# check_file FILE MODE BYTES: the snapshot's size and the mode byte in its BIOS data area.
check_file() {
  local size mode
  size=$(stat -c %s "$r/$1" 2>/dev/null || echo none)
  [ "$size" = "$3" ] || fail "$1: expected $3 bytes, got $size"
  mode=$(od -An -tu1 -j $((0x49)) -N1 "$r/$1" 2>/dev/null | tr -d ' ')
  [ "$mode" = "$2" ] || fail "$1: expected BIOS mode $2 at 0049h, got '$mode'"
}
# gmouse reads its two Right keys, then finds none until Esc is typed.
check_log GMOUSE "4D00/0 0000/2 011B/2" 5 20
check_log TMOUSE "0000/0 011B/0" 5
check_file GMOUSE1.DAT $graphics_mode $((256 + 4 * plane_bytes))
check_file GMOUSE2.DAT $graphics_mode $((256 + 4 * plane_bytes))
check_file TMOUSE1.DAT 3 $((256 + 16384 + 32768))
echo "snap window on $machine: $bad wrong"
[ $bad = 0 ]
