#!/usr/bin/env bash
# scripts/dos-bench end to end on one machine: BENCH.COM runs in DOSBox at
# a fixed cycle count and the table has a figure for every operation.
# Environment (set by CTest): DOS_BIN, RESULTS.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$RESULTS/bench-table
rm -rf "$out"; mkdir -p "$out"
"$top/scripts/dos-bench" --bin "$DOS_BIN" --machines svga_s3 > "$out/table.md"
bad=0
for op in "gmouse start-up to the first pass" "PollMouse, still mouse" "driver event routine, one event" \
          "PollMouse, 8 driver events taken" "cursor move, middle" \
          "cursor move, left edge" "cursor move, right edge" "cursor move, top edge" \
          "cursor move, bottom edge" "cursor move, top-left corner" "cursor move, top-right corner" \
          "cursor move, bottom-left corner" "cursor move, bottom-right corner" "gmouse pointer step" \
          "gmouse pointer step, left edge" "gmouse pointer step, right edge" "gmouse pointer step, top edge" \
          "gmouse pointer step, bottom edge" "gmouse pointer step, top-left corner" \
          "gmouse pointer step, top-right corner" "gmouse pointer step, bottom-left corner" \
          "gmouse pointer step, bottom-right corner" "GetImage 16x16" "PutImage 16x16 CopyPut" \
          "PutImage 16x16 XorPut" "PutImage 16x16 OrPut" "PutImage 16x16 AndPut" "PutImage 16x16 NotPut" \
          "OutTextXY, gmouse's status" "Bar, gmouse's status box" "Circle, radius 30" \
          "FillEllipse, eyes' biggest eye" "FillEllipse, its pupil" "FloodFill, gmouse's scene" \
          "every byte of the screen written once" "eyes tick, Log2 pair (size 10)" \
          "eyes tick, Scaled pair (size 20)" "eyes tick, Clipped pair (size 30)"; do
  name=$(printf '%s' "$op" | sed 's/[]().[]/\\&/g')   # the name as a literal in the pattern
  if ! grep -qE "^\| $name \| [0-9.]+k? (\([0-9]+ B, [0-9]+ out\) )?\|$" "$out/table.md"; then
    echo "dos-bench: expected a figure for \"$op\", got: $(grep -F "| $op |" "$out/table.md" || echo nothing)"
    bad=$((bad + 1))
  fi
done
grep -q '^| operation | svga_s3 (640x480 16 colours) |$' "$out/table.md" ||
  { echo "dos-bench: expected the heading of svga_s3's 640x480 screen, got: $(sed -n 3p "$out/table.md")"; bad=$((bad + 1)); }
echo "bench table: $bad wrong"
[ $bad = 0 ]
