#!/usr/bin/env bash
# names_and_labels.cmake against small trees of known tests: each name over
# 36 characters and each test without a label gets its line and the check
# fails; a tree where all is right passes; a tree of no test fails rather
# than pass with nothing checked.
# Usage: names_check.sh CMAKE CTEST WORK
set -euo pipefail
cmake=$1 ctest=$2 work=$3
check=$(dirname "$0")/names_and_labels.cmake
rm -rf "$work"; mkdir -p "$work/bad/sub" "$work/good"

cat > "$work/bad/CTestTestfile.cmake" <<'END'
add_test(Suites.AtThirtySixCharactersItFitsIn true)
set_tests_properties(Suites.AtThirtySixCharactersItFitsIn PROPERTIES LABELS "one")
add_test(Suites.AtThirtySevenCharactersItWraps true)
set_tests_properties(Suites.AtThirtySevenCharactersItWraps PROPERTIES LABELS "one;two")
add_test(no_properties true)
add_test(empty_label true)
set_tests_properties(empty_label PROPERTIES LABELS "")
add_test(timeout_only true)
set_tests_properties(timeout_only PROPERTIES TIMEOUT 5)
add_test(Suites.UnlabelledAndOfThirtyEightChars true)
add_test(two_labels true)
set_tests_properties(two_labels PROPERTIES LABELS "programs;e2e")
subdirs("sub")
END
cat > "$work/bad/sub/CTestTestfile.cmake" <<'END'
add_test(Sub.TheTestsOfASubfolderAreCheckedToo true)
set_tests_properties(Sub.TheTestsOfASubfolderAreCheckedToo PROPERTIES LABELS "sub")
END
cat > "$work/good/CTestTestfile.cmake" <<'END'
add_test(Suites.AtThirtySixCharactersItFitsIn true)
set_tests_properties(Suites.AtThirtySixCharactersItFitsIn PROPERTIES LABELS "one")
add_test(two_labels true)
set_tests_properties(two_labels PROPERTIES LABELS "programs;e2e")
END

status=0
# run NAME TREE EXPECTED_STATUS EXPECTED_LINES: the check on TREE, its status
# and its lines that name a fault or the result.
run() {
  local name=$1 tree=$2 want_status=$3 want=$4 got got_status=0
  got=$("$cmake" -DCTEST="$ctest" -DTREE="$tree" -DLISTING="$work/listing-$name" -P "$check" 2>&1) || got_status=$?
  got=$(printf '%s\n' "$got" | grep -oE '^(expected|of the|[0-9]+ tests).*|ctest lists no test' || true)
  if [ "$want_status" = 0 ] && [ "$got_status" != 0 ] || [ "$want_status" != 0 ] && [ "$got_status" = 0 ]; then
    echo "$name: expected exit status $want_status, got $got_status"; status=1
  fi
  if [ "$got" != "$want" ]; then
    printf '%s: expected\n%s\ngot\n%s\n' "$name" "$want" "$got"; status=1
  fi
}

run bad "$work/bad" 1 "expected at most 36 characters, got 37: Suites.AtThirtySevenCharactersItWraps
expected a label, got none: no_properties
expected a label, got none: empty_label
expected a label, got none: timeout_only
expected at most 36 characters, got 38: Suites.UnlabelledAndOfThirtyEightChars
expected a label, got none: Suites.UnlabelledAndOfThirtyEightChars
expected at most 36 characters, got 37: Sub.TheTestsOfASubfolderAreCheckedToo
of the 8 tests, 3 are named in more than 36 characters and 4 have no label"
run good "$work/good" 0 "2 tests, each named in at most 36 characters and labelled"
run empty "$work/none" 1 "ctest lists no test"
[ $status = 0 ] && echo "the check names each long name and each test without a label"
exit $status
