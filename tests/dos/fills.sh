#!/usr/bin/env bash
# The fill cases (fills/fill_cases.cpp) in DOSBox: FILLS.COM on one machine
# must write "NAME: ok" for every case and end with exit code 0.
# Usage: fills.sh MACHINE
# Environment (set by CTest): DOSBOX_RUN, DOS_BIN, RESULTS.
set -uo pipefail
machine=$1
out=$RESULTS/fills-$machine
rm -rf "$out"; mkdir -p "$out"
status=0
"$DOSBOX_RUN" --machine "$machine" --timeout 30 --result "$out/dosbox" "$DOS_BIN" FILLS.COM > /dev/null 2>&1 || status=$?
lines=$out/dosbox/stdout.txt
if [ "$status" != 0 ] || ! grep -qxF "fills: 0 wrong" "$lines" 2>/dev/null; then
  echo "FILLS.COM on DOSBox machine $machine: expected exit code 0 and \"fills: 0 wrong\", got exit code $status and:"
  cat "$lines" 2>/dev/null || echo "(no output; results in $out)"
  exit 1
fi
cat "$lines"
