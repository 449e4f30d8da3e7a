#!/usr/bin/env bash
# Every case of programs_e2e_tests carries the label e2e, and no other test
# of this folder does: ctest -L e2e picks the headless runs of the programs.
# ctest lists the folder from one of its own (LISTING): even a listing
# writes ctest's log where it runs, and the folder's is the running suite's.
# Usage: e2e_label.sh CTEST E2E_TESTS FOLDER LISTING
set -euo pipefail
ctest=$1 e2e_tests=$2 folder=$3 listing=$4
mkdir -p "$listing"
echo "subdirs(\"$folder\")" > "$listing/CTestTestfile.cmake"

want=$("$e2e_tests" --gtest_list_tests | awk '/^[^ ]/ { suite = $1; next } { print suite $1 }' | sort)
got=$(cd "$listing" && "$ctest" -N -L '^e2e$' | sed -n 's/^ *Test *#[0-9]*: //p' | sort)
if [ "$want" != "$got" ]; then
  echo "expected the label e2e on the $(printf '%s\n' "$want" | grep -c .) cases of $(basename "$e2e_tests")," \
       "got it on $(printf '%s\n' "$got" | grep -c .) tests:"
  diff <(printf '%s\n' "$want") <(printf '%s\n' "$got") | sed -n 's/^< /  missing: /p; s/^> /  not an e2e case: /p'
  exit 1
fi
echo "the label e2e on each of the $(printf '%s\n' "$got" | grep -c .) cases of $(basename "$e2e_tests")"
