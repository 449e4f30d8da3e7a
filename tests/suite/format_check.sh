#!/usr/bin/env bash
# format.sh against small trees (no git checkout): a file out of the style
# gets its line, naming its first place, and the check fails; files in build
# folders and node modules are not read; a tree in the style passes; a tree
# without .clang-format, or without C++ files, fails.
# Usage: format_check.sh TOP WORK
set -euo pipefail
top=$1 work=$2
check=$(dirname "$0")/format.sh
rm -rf "$work"; mkdir -p "$work/bad/mouse" "$work/bad/build/gen" "$work/bad/web/node_modules/x" "$work/good/mouse" "$work/none"
for tree in bad good none; do cp "$top/.clang-format" "$work/$tree/"; done
styled='int Twice(int x)
{
    return 2 * x;
}
'
printf '%s' "$styled" > "$work/good/mouse/twice.cpp"
printf '%s' "$styled" > "$work/bad/mouse/twice.cpp"
printf 'int Twice(int x) {\n    return 2 * x;\n}\n' > "$work/bad/mouse/braces.cpp"
printf 'int  Gen( int x ){return x;}\n' > "$work/bad/build/gen/gen.cpp"
printf 'int  Dep( int x ){return x;}\n' > "$work/bad/web/node_modules/x/dep.h"
mkdir -p "$work/bare"; printf '%s' "$styled" > "$work/bare/twice.cpp"

status=0
fail() { echo "FAIL: $*"; status=1; }
# run TREE EXPECTED_STATUS EXPECTED_OUTPUT
run() {
    local code=0 out
    out=$(GIT_CEILING_DIRECTORIES=$work "$check" "$work/$1" 2>&1) || code=$?
    [ "$code" = "$2" ] || fail "$1: expected exit code $2, got $code ($out)"
    [ "$out" = "$3" ] || fail "$1: expected
$3
got
$out"
}
run bad 1 "format: expected mouse/braces.cpp in the style of .clang-format, it differs (first at mouse/braces.cpp:1:17); clang-format -i mouse/braces.cpp
format: 1 of 2 files differ"
run good 0 "format: 1 of 1 files in the house style"
run none 1 "format: expected C++ files under $work/none, found none"
run bare 1 "format: expected $work/bare/.clang-format, there is none"
exit $status
