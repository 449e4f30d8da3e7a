#!/usr/bin/env bash
# The three programs on one DOSBox machine, with their commands waiting in
# the BIOS keyboard buffer: each ends with exit code 0. Without the
# adapter's driver file, eyes ends with 1 after "GraphError:-3" and gmouse
# with 1 after the graphics library's stop.
# Usage: run-programs.sh MACHINE
# Environment (set by CTest): DOSBOX_RUN, DOS_BIN, RESULTS.
set -euo pipefail
machine=$1
case "$machine" in
  svga_s3) driver=VGA.BGD ;; ega) driver=EGA.BGD ;; cga) driver=CGA.BGD ;; hercules) driver=HERC.BGD ;;
  *) echo "run-programs.sh: unknown machine '$machine' (svga_s3, ega, cga, hercules)"; exit 2 ;;
esac
out=$RESULTS/programs-$machine
rm -rf "$out"; mkdir -p "$out"
bad=0

# run NAME EXPECTED_CODE EXPECTED_LINE KEYS [dosbox-run options]
run() {
  local name=$1 want=$2 line=$3 keys=$4; shift 4
  local got=0
  "$DOSBOX_RUN" --machine "$machine" --keys "$keys" --timeout 60 --result "$out/$name" "$@" \
    "$DOS_BIN" "${name%%-*}.COM" > /dev/null 2>&1 || got=$?
  if [ "$got" != "$want" ]; then
    echo "$name on $machine: expected exit code $want, got $got (results in $out/$name)"; bad=$((bad + 1))
  fi
  if [ -n "$line" ] && ! grep -qxF -- "$line" "$out/$name/stdout.txt"; then
    echo "$name on $machine: expected the line \"$line\", got \"$(tr '\n' '|' < "$out/$name/stdout.txt")\""; bad=$((bad + 1))
  fi
}

# gmouse: push, edges, click left (flood fill) and right, animated cursor,
# exclusion area, show, hide, a pixel left, pop, then Esc.
run GMOUSE 0 "" "S End PgDn L R C A G H Left D Esc"
# eyes: any key ends it, after the first pass.
run EYES 0 "" "Esc"
# tmouse: edges, clicks, animated text cursor, a cell left, Esc.
run TMOUSE 0 "" "End PgDn L R Home PgUp C Left Esc"
run EYES-nodriver 1 "GraphError:-3" "Esc" --omit "$driver"
run GMOUSE-nodriver 1 "BGI Error: Graphics not initialized (use InitGraph)" "Esc" --omit "$driver"

for com in GMOUSE EYES TMOUSE; do
  size=$(stat -c %s "$DOS_BIN/$com.COM")
  [ "$size" -le 32768 ] || { echo "$com.COM: expected at most 32768 bytes, got $size"; bad=$((bad + 1)); }
done
echo "programs on $machine: $bad wrong"
[ $bad = 0 ]
