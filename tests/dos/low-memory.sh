#!/usr/bin/env bash
# The programs when DOS gives them less than a full 64 KB segment (DOSBox's
# LOADFIX takes memory first), in one DOSBox session: with a little less
# than the segment and with just room for the image, its BSS and the stack,
# each runs its commands and ends with 0, its heap what was left (PROBE.COM
# reports it); with less than that, each stops at once with one line and
# exit code 8. Without the start-up code's care, the stack lay above the
# block, in video memory: a hang, a crash or a reboot.
# Usage: low-memory.sh MACHINE HEAP_SIZES   (a DOSBox machine; scripts/dos-build's heap-sizes.txt)
# Environment (set by CTest): DOSBOX_RUN, DOS_BIN, RESULTS.
set -euo pipefail
machine=$1 sizes=$2
out=$RESULTS/low-memory-$machine
rm -rf "$out"; mkdir -p "$out/c"
cp "$DOS_BIN"/* "$out/c/"
rm -f "$out/c"/*.map
Stack=$(sed -n 's/^#define STACK_BYTES \([0-9]*\).*/\1/p' "$(dirname "$0")/../../platform/dos/crt0.S")
Line="Not enough memory for this program"

# The free conventional memory LOADFIX takes from, as DOS's MEM tells it.
printf '@echo off\r\nMEM > MEM.TXT\r\n' > "$out/c/FREE.BAT"
"$DOSBOX_RUN" --machine "$machine" --timeout 30 --result "$out/free" "$out/c" FREE.BAT > /dev/null
free=$(tr -d '\r' < "$out/free/MEM.TXT" | awk '/free conventional memory/ {print $1; exit}')
[[ $free =~ ^[0-9]+$ ]] || { echo "MEM in DOSBox: expected the free conventional memory in KB, got '$free'"; exit 1; }

# KB a program needs at least: its image and BSS (a full segment less its
# heap and stack) and the stack; one KB is left for its environment block.
need_kb() {
  local heap; heap=$(awk -v f="$1" '$1 == f {print $2}' "$sizes")
  [ -n "$heap" ] || { echo "no heap figure for $1 in $sizes" >&2; exit 1; }
  echo $(( (65536 - heap + 1023) / 1024 + 1 ))
}
# KB for a case that must still be less than the segment. MEM reports the
# memory free while it takes some itself, so LOADFIX leaves about a KB more
# than asked: from 63 KB on, DOS hands the program the whole segment.
below_segment_kb() { local kb=$1; [ "$kb" -le 62 ] || kb=62; echo "$kb"; }
gmouse_keys="1F53 4F00 5100 264C 1352 2E43 1E41 2247 2348 4B00 2044 011B"   # S End PgDn L R C A G H Left D Esc
eyes_keys="011B"
tmouse_keys="4F00 5100 264C 1352 4700 4900 2E43 4B00 011B"                  # End PgDn L R Home PgUp C Left Esc

# Cases: NAME PROGRAM KB KEYS CODE. A name is a DOS file name (8 letters).
cases=()
for p in GMOUSE EYES TMOUSE; do
  need=$(need_kb $p.COM)
  keys_var=$(echo "$p" | tr A-Z a-z)_keys
  cases+=("${p:0:5}61 $p 61 ${!keys_var// /,} 0")
  cases+=("${p:0:5}LOW $p $need ${!keys_var// /,} 0")
  cases+=("${p:0:5}OUT $p $((need - 4)) 011B 8")
done
cases+=("PROBE61 PROBE 61 - 0" "PROBELOW PROBE $(below_segment_kb "$(need_kb PROBE.COM)") - 0")

# shellcheck source=batch.sh
. "$(dirname "$0")/batch.sh"
{
  echo "@echo off"
  for c in "${cases[@]}"; do
    read -r name program kb keys code <<<"$c"
    echo "LOADFIX -$((free - kb)) > NUL"
    [ "$keys" != - ] && echo "KEYS.COM ${keys//,/ } > NUL"
    args=""; [ "$program" = PROBE ] && args=" HEAPSIZE"
    echo "$program.COM$args > $name.TXT"
    rc_check "$name" "$code"
    echo "LOADFIX -f > NUL"
  done
} | sed 's/$/\r/' > "$out/c/LOW.BAT"

status=0
"$DOSBOX_RUN" --machine "$machine" --timeout 60 --result "$out/dosbox" "$out/c" LOW.BAT > /dev/null || status=$?
# A program that hung leaves it and the cases after it without their codes.
[ $status != 124 ] || echo "LOW.BAT in DOSBox: a program did not end (results in $out/dosbox)"
r=$out/dosbox
bad=0
for c in "${cases[@]}"; do
  read -r name program kb keys code <<<"$c"
  what="$program.COM with $kb KB on $machine"
  if [ ! -f "$r/$name.RC" ]; then
    echo "$what: expected exit code $code, got another (results in $r)"; bad=$((bad + 1)); continue
  fi
  text=$(tr -d '\r' < "$r/$name.TXT" 2>/dev/null || true)
  if [ "$code" = 8 ] && [ "$text" != "$Line" ]; then
    echo "$what: expected only the line \"$Line\", got \"$(echo "$text" | tr '\n' '|')\""; bad=$((bad + 1))
  fi
  if [ "$program" = PROBE ]; then
    # The heap from the end of BSS to STACK_BYTES below the top of the block.
    block=$(echo "$text" | awk '$1 == "heap.block_bytes" {print $2}')
    heap=$(echo "$text" | awk '$1 == "heap.at_start" {print $2}')
    full=$(awk '$1 == "PROBE.COM" {print $2}' "$sizes")
    low=$(( ((0xFFFE - Stack) & ~7) - full ))
    if [ -z "$block" ] || [ "$block" -ge 65536 ]; then
      echo "$what: expected a block smaller than the segment, got '$block'"; bad=$((bad + 1)); continue
    fi
    want=$(( ((block - 2 - Stack) & ~7) - low )); [ $want -gt 0 ] || want=0
    [ "$heap" = "$want" ] || { echo "$what: expected a heap of $want bytes in a block of $block, got '$heap'"; bad=$((bad + 1)); }
  fi
done
echo "low memory on $machine: ${#cases[@]} cases, $bad wrong"
[ $bad = 0 ]
