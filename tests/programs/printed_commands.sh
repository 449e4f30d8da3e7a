#!/usr/bin/env bash
# The command lines the documents print (indented and fenced blocks) that run
# a graphics program, gmouse or eyes, run it in the folder of its driver
# files, which it reads from the current folder: as ./gmouse after a cd into
# a bin folder in the same block. Run by a path from elsewhere
# (build/plain/bin/gmouse) it stops at once with exit code 1. A small
# document with one line of each kind is checked first, so that the check
# is seen to find a fault.
# Usage: printed_commands.sh DOCUMENT...
set -uo pipefail

# faults FILE...: a line for each command that runs gmouse or eyes from
# another folder, then "checked N" with the number of such commands found.
faults() {
  awk '
    FNR == 1 { block = 0; fenced = 0; cd_block = -1 }
    /^```/ { fenced = !fenced; block++; next }
    {
      if (fenced) code = 1
      else if ($0 ~ /^    /) code = 1
      else { code = 0; if ($0 !~ /^[ \t]*$/) block++ }
      if (!code) next
      if (block != cd_block) { cd_block = block; folder = "" }
      line = $0
      sub(/[ \t]+#.*$/, "", line)                  # a comment
      gsub(/[();]|&&/, " ", line)
      n = split(line, word, /[ \t]+/)
      for (i = 1; i <= n; i++) {
        if (word[i] == "cd" && i < n) { folder = word[i + 1]; continue }
        if (word[i] !~ /\/(gmouse|eyes)$/) continue
        found++
        if (word[i] ~ /^\.\/(gmouse|eyes)$/ && folder ~ /(^|\/)bin\/?$/) continue
        program = word[i]; sub(/.*\//, "", program)
        print FILENAME ", line " FNR ": " word[i] " runs outside the folder of its driver files; expected cd build/plain/bin first, then ./" program
      }
    }
    END { print "checked " found + 0 }
  ' "$@"
}

bad=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/sample.md" <<'EOF'
Run it:

    VPC_SCRIPT=a.script build/plain/bin/gmouse     # from the top folder

or

    cd build/plain/bin
    VPC_SCRIPT=a.script ./eyes

```
./gmouse
```
EOF
want="$work/sample.md, line 3: build/plain/bin/gmouse runs outside the folder of its driver files; expected cd build/plain/bin first, then ./gmouse
$work/sample.md, line 11: ./gmouse runs outside the folder of its driver files; expected cd build/plain/bin first, then ./gmouse
checked 3"
got=$(faults "$work/sample.md")
if [ "$got" != "$want" ]; then
  echo "the check on a sample: expected \"$want\", got \"$got\""; bad=$((bad + 1))
fi

got=$(faults "$@")
found=$(tail -n 1 <<<"$got")
if [ "$found" = "checked 0" ]; then
  echo "expected command lines that run gmouse or eyes in $*, got none"; bad=$((bad + 1))
fi
wrong=$(($(wc -l <<<"$got") - 1))
if [ $wrong -gt 0 ]; then
  sed '$d' <<<"$got"; bad=$((bad + wrong))
fi
echo "printed commands: ${found#checked } that run gmouse or eyes, $bad wrong"
[ $bad = 0 ]
