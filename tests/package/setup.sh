#!/usr/bin/env bash
# The README's two commands install what each needs: scripts/run the Debian
# packages of the build and the window only, scripts/test everything and the
# browser tests' node modules; scripts/setup refuses an argument it does not
# take; scripts/test builds and tests with the job counts a shared machine
# sets (CMAKE_BUILD_PARALLEL_LEVEL, CTEST_PARALLEL_LEVEL). The scripts run
# from a copy of them in a scratch tree, as root on a machine with nothing
# installed: apt-get, npm, dpkg-query, id, cmake and ctest are stand-ins that
# write down how they were called.
# Usage: setup.sh TOP
set -uo pipefail
top=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bad=0
fail() { echo "FAIL: $*"; bad=$((bad + 1)); }

tree=$work/tree
mkdir -p "$tree/scripts" "$tree/tests/web" "$tree/build/plain/bin" "$tree/build/sanitize" "$work/bin"
cp "$top/scripts/setup" "$top/scripts/run" "$top/scripts/test" "$top/scripts/build-jobs" "$tree/scripts/"
cp "$top/tests/web/package-lock.json" "$tree/tests/web/"
printf '#!/bin/sh\necho "gmouse ran"\n' > "$tree/build/plain/bin/gmouse"
chmod +x "$tree/build/plain/bin/gmouse"
stub() { printf '#!/bin/sh\n%s\n' "$2" > "$work/bin/$1"; chmod +x "$work/bin/$1"; }
stub dpkg-query 'exit 1'
stub id 'echo 0'
stub apt-get '[ "$1" = install ] && echo "$*" >> "'"$work"'/apt.log"; exit 0'
stub npm 'echo "$*" >> "'"$work"'/npm.log"'
stub cmake 'echo "cmake $*" >> "'"$work"'/jobs.log"'
stub ctest 'echo "ctest $*" >> "'"$work"'/jobs.log"'

# case COMMAND WANTED UNWANTED NPM: COMMAND (run in the tree) ends with code
# 0 having installed each of WANTED and none of UNWANTED, and npm ci ran
# when NPM is "yes".
case_of() {
  local command=$1 wanted=$2 unwanted=$3 npm=$4
  local code=0 out installed p
  rm -f "$work/apt.log" "$work/npm.log"
  out=$(cd "$tree" && PATH="$work/bin:$PATH" $command 2>&1) || code=$?
  [ $code = 0 ] || { fail "$command: expected exit code 0, got $code ($out)"; return; }
  installed=" $(cat "$work/apt.log" 2>/dev/null) "
  for p in $wanted; do
    [[ $installed == *" $p "* ]] || fail "$command: expected $p installed, got apt-get$installed"
  done
  for p in $unwanted; do
    [[ $installed != *" $p "* ]] || fail "$command: expected $p not installed, got apt-get$installed"
  done
  if [ "$npm" = yes ]; then
    grep -q '^ci ' "$work/npm.log" 2>/dev/null || fail "$command: expected npm ci, got none"
  elif [ -f "$work/npm.log" ]; then
    fail "$command: expected no npm, got npm $(cat "$work/npm.log")"
  fi
}
case_of "scripts/run gmouse" "build-essential cmake libgtest-dev libsdl2-dev libx11-dev libxtst-dev dosbox" \
        "chromium emscripten xvfb tmux libbenchmark-dev clang-format" no
case_of "scripts/test" "build-essential cmake libsdl2-dev dosbox chromium emscripten xvfb tmux libbenchmark-dev clang-format" "" yes

code=0
rm -f "$work/apt.log"
out=$(cd "$tree" && PATH="$work/bin:$PATH" scripts/setup tests 2>&1) || code=$?
[ $code = 2 ] && [[ $out == *"unknown argument 'tests'"* ]] ||
  fail "scripts/setup tests: expected exit code 2 and \"unknown argument 'tests'\", got $code and \"$out\""
[ ! -f "$work/apt.log" ] || fail "scripts/setup tests: expected nothing installed, got apt-get $(cat "$work/apt.log")"

# The job counts: each build of the two trees, and each test run.
rm -f "$work/jobs.log"
code=0
out=$(cd "$tree" && PATH="$work/bin:$PATH" CMAKE_BUILD_PARALLEL_LEVEL=3 CTEST_PARALLEL_LEVEL=2 scripts/test 2>&1) || code=$?
jobs=$(grep -E '^(cmake --build|ctest)' "$work/jobs.log" 2>/dev/null | sed -E 's/^(cmake --build|ctest).* -j ([0-9]+).*/\1 -j \2/' | tr '\n' ';')
want="cmake --build -j 3;ctest -j 2;cmake --build -j 3;ctest -j 2;"
[ $code = 0 ] && [ "$jobs" = "$want" ] ||
  fail "scripts/test with CMAKE_BUILD_PARALLEL_LEVEL=3 CTEST_PARALLEL_LEVEL=2: expected exit code 0 and \"$want\", got $code and \"$jobs\""

echo "setup: $bad wrong"
[ $bad = 0 ]
