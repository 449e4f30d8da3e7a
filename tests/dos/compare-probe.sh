#!/usr/bin/env bash
# Runs the machine probe in DOSBox (PROBE.COM) and on the virtual PC (the
# host build of the same sources) with the same adapter and the same three
# keys waiting, and compares the findings line by line. A finding listed in
# the known-differences file must show exactly the listed value on each side;
# every other finding must be equal on both.
# Usage: compare-probe.sh MACHINE ADAPTER HOST_PROBE KNOWN_DIFFERENCES
# Environment (set by CTest): DOSBOX_RUN, DOS_BIN, RESULTS, and HOST_BIN (the
# host programs' folder, where the driver files are).
set -euo pipefail
machine=$1; adapter=$2; probe=$3; known=$4
out=$RESULTS/probe-$machine
rm -rf "$out"; mkdir -p "$out"

status=0
"$DOSBOX_RUN" --machine "$machine" --keys "a Up Esc" --timeout 30 --result "$out/dosbox" \
  "$DOS_BIN" PROBE.COM > /dev/null || status=$?
if [ $status != 0 ]; then
  echo "PROBE.COM on DOSBox machine $machine: expected exit code 0, got $status (results in $out/dosbox)"; exit 1
fi
printf 'key a\nkey Up\nkey Esc\npasses 5\n' > "$out/keys.script"
(cd "$HOST_BIN" && VPC_ADAPTER=$adapter VPC_BUTTONS=3 VPC_DISPLAY=headless VPC_SCRIPT="$out/keys.script" \
  "$probe" > "$out/host.txt" 2> "$out/host.err") || status=$?
if [ $status != 0 ]; then
  echo "probe on the virtual PC (adapter $adapter): expected exit code 0, got $status"; cat "$out/host.err"; exit 1
fi

awk -v machine="$machine" -v knownfile="$known" '
  BEGIN {
    while ((getline line < knownfile) > 0) {
      if (line ~ /^[ \t]*(#|$)/) continue
      n = split(line, f, /[ \t]+/)
      name = f[1]
      if (index(name, ":") > 0) {            # machine:name applies to that machine only
        split(name, m, ":")
        if (m[1] != machine) continue
        name = m[2]
      } else if (name in kdos && kmachine[name]) continue   # a machine entry wins
      reason = line; sub(/^[^ \t]+[ \t]+[^ \t]+[ \t]+[^ \t]+[ \t]*/, "", reason)
      kdos[name] = f[2]; khost[name] = f[3]; kreason[name] = reason
      kmachine[name] = index(f[1], ":") > 0
    }
  }
  FNR == 1 { file++ }
  {
    name = $1; value = substr($0, length($1) + 2)
    if (file == 1) { if (!(name in dos)) order[++count] = name; dos[name] = value }
    else { host[name] = value; if (!(name in dos)) order[++count] = name }
  }
  END {
    bad = 0
    for (i = 1; i <= count; i++) {
      name = order[i]
      if (!(name in dos))  { printf "%s: the virtual PC gave \"%s\", DOSBox gave nothing\n", name, host[name]; bad++; continue }
      if (!(name in host)) { printf "%s: DOSBox gave \"%s\", the virtual PC gave nothing\n", name, dos[name]; bad++; continue }
      if (name in kdos) {
        if (dos[name] != kdos[name] || host[name] != khost[name]) {
          printf "%s (known difference: %s): expected DOSBox %s and virtual PC %s, got DOSBox %s and virtual PC %s\n",
                 name, kreason[name], kdos[name], khost[name], dos[name], host[name]; bad++
        } else if (dos[name] != host[name]) {
          printf "known difference %s: DOSBox %s, virtual PC %s (%s)\n", name, dos[name], host[name], kreason[name]
        }
      } else if (dos[name] != host[name]) {
        printf "%s: expected the virtual PC'"'"'s value %s in DOSBox too, got %s\n", name, host[name], dos[name]; bad++
      }
    }
    if (dos["probe.end"] != "ok") { print "probe.end: expected ok in DOSBox (the probe stopped early)"; bad++ }
    printf "%d findings compared on machine %s, %d wrong\n", count, machine, bad
    exit bad != 0
  }' "$out/dosbox/stdout.txt" "$out/host.txt"
