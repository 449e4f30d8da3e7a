#!/usr/bin/env bash
# The virtual PC's default heap of each program against the heap its .COM
# really has. mouselib_add_program works the .COM figures out from the maps
# (scripts/dos-build gathers them in heap-sizes.txt); PROBE.COM, asked in DOSBox, shows that the working-out
# holds on the machine; then each program's host figure must be its .COM's
# within Slack bytes, so that the saved-state stack runs out at about the same
# depth on both targets without every change of code touching the table.
# Usage: heap-defaults.sh HEAP_SIZES NAME=BYTES...   (the host figures, as
#        mouselib_program() in programs/CMakeLists.txt gives them)
# Environment (set by CTest): DOSBOX_RUN, DOS_BIN, RESULTS.
set -euo pipefail
sizes=$1; shift
out=$RESULTS/heap-defaults
rm -rf "$out"; mkdir -p "$out"

figure() { awk -v f="$1" '$1 == f {print $2}' "$sizes"; }

status=0
"$DOSBOX_RUN" --timeout 30 --result "$out/dosbox" "$DOS_BIN" PROBE.COM HEAPSIZE > /dev/null || status=$?
[ $status = 0 ] || { echo "PROBE.COM HEAPSIZE in DOSBox: expected exit code 0, got $status"; exit 1; }
measured=$(awk '$1 == "heap.at_start" {print $2}' "$out/dosbox/stdout.txt")
worked=$(figure PROBE.COM)
if [ -z "$measured" ] || [ "$measured" != "$worked" ]; then
  echo "PROBE.COM's heap: expected $worked bytes (worked out from its map), DOSBox gave '${measured}'"; exit 1
fi

Slack=1024
bad=0
for pair in "$@"; do
  name=${pair%%=*}; host=${pair#*=}
  com=$(echo "$name" | tr a-z A-Z).COM
  real=$(figure "$com")
  if [ -z "$real" ]; then
    echo "$com: no heap figure in $sizes"; bad=1
  elif [ $(( real > host ? real - host : host - real )) -gt $Slack ]; then
    echo "$name: expected the virtual PC's default heap within $Slack bytes of the .COM's $real, got $host" \
         "(write $name=$real in MOUSELIB_COM_HEAP, programs/CMakeLists.txt)"; bad=1
  else
    echo "$name: $host bytes of heap on the virtual PC, $real as a .COM"
  fi
done
exit $bad
