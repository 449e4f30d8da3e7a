#!/usr/bin/env bash
# guide_project.sh TOP BUILD DOS_BIN - the guide's program (mouse/README.md)
# built from an empty folder both ways the guide shows, and run; with
# Debian's emscripten also built for a web page.
#   TOP      this project's source tree
#   BUILD    its built host tree (installed from, with cmake --install)
#   DOS_BIN  a folder with KEYS.COM (the dos build's), for the DOSBox runs;
#            without it the .COM files are built but not run
# Every check says what it expected and what it got; the scratch folder is
# kept when one fails.
set -uo pipefail
top=$(cd "$1" && pwd); build=$(cd "$2" && pwd); dos_bin=${3:-}
work=$(mktemp -d)
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
finish() {
    if [ $failures = 0 ]; then rm -rf "$work"; else echo "kept $work" >&2; fi
}
trap finish EXIT
jobs=2

# shellcheck source=guide.sh
. "$top/tests/package/guide.sh"
for name in main.cpp "CMakeLists.txt (find_package)" "CMakeLists.txt (add_subdirectory)" paint.script; do
    if [ -z "$(guide_file "$name")" ]; then fail "mouse/README.md: expected a block after '<!-- guide file: $name -->', got none"; fi
done
[ $failures = 0 ] || exit 1

lines=$(guide_file "CMakeLists.txt (find_package)" | wc -l)
[ "$lines" -lt 10 ] || fail "the guide's CMakeLists.txt: expected under 10 lines, got $lines"

# project WAY: an outside project of the guide's files, built; "WAY" is
# find_package or add_subdirectory.
project() {
    local way=$1 dir=$work/$1
    mkdir -p "$dir"
    guide_file main.cpp >"$dir/main.cpp"
    guide_file "CMakeLists.txt ($way)" >"$dir/CMakeLists.txt"
    guide_file paint.script >"$dir/paint.script"
    local extra=()
    if [ "$way" = find_package ]; then
        extra=(-DCMAKE_PREFIX_PATH="$work/prefix")
    else
        ln -s "$top" "$dir/mouselib"
    fi
    if ! cmake -S "$dir" -B "$dir/build" "${extra[@]}" >"$dir/configure.log" 2>&1; then
        fail "$way: expected the guide's project to configure, it did not: $(tail -n 5 "$dir/configure.log")"; return 1
    fi
    if ! cmake --build "$dir/build" -j "$jobs" >"$dir/build.log" 2>&1; then
        fail "$way: expected the guide's project to build, it did not: $(grep -m 5 -E 'error|Error' "$dir/build.log")"; return 1
    fi
}

# run WAY: the host program headless under the guide's script, from its folder.
run_host() {
    local dir=$work/$1/build out code=0
    out=$(cd "$dir" && env -i PATH="$PATH" \
          VPC_SCRIPT=../paint.script ./paint 2>&1) || code=$?
    [ $code = 0 ] && [ "$out" = "You painted." ] ||
        fail "$1: host paint under the guide's script: expected exit code 0 and \"You painted.\", got $code and \"$out\""
    # Started elsewhere, it finds no driver file in the current folder and says which.
    code=0
    out=$(cd "$dir/.." && env -i PATH="$PATH" VPC_SCRIPT=paint.script build/paint 2>&1) || code=$?
    [ $code = 1 ] && [ "$out" = "Device driver file not found (VGA.BGD)" ] ||
        fail "$1: host paint started outside its folder: expected exit code 1 and \"Device driver file not found (VGA.BGD)\", got $code and \"$out\""
    for bgd in VGA EGA CGA HERC; do
        [ -f "$dir/$bgd.BGD" ] || fail "$1: expected $bgd.BGD beside the host program, it is missing"
    done
}

# run_com WAY: PAINT.COM in DOSBox with Esc typed at once.
run_com() {
    local dir=$work/$1/build/dos out code=0
    [ -f "$dir/PAINT.COM" ] || { fail "$1: expected build/dos/PAINT.COM, it is missing"; return; }
    [ -f "$dir/VGA.BGD" ] || fail "$1: expected VGA.BGD beside PAINT.COM, it is missing"
    [ -n "$dos_bin" ] && [ -f "$dos_bin/KEYS.COM" ] || return 0
    mkdir -p "$work/$1/dosbox"
    cp "$dir"/* "$work/$1/dosbox/" && cp "$dos_bin/KEYS.COM" "$work/$1/dosbox/"
    out=$("$top/scripts/dosbox-run" --keys Esc --result "$work/$1/dosbox-result" "$work/$1/dosbox" PAINT.COM 2>&1) || code=$?
    [ $code = 0 ] && [ "$out" = "Nothing painted." ] ||
        fail "$1: PAINT.COM in DOSBox with Esc: expected exit code 0 and \"Nothing painted.\", got $code and \"$out\""
}

# The installed package: this tree's libraries, headers, driver files and
# configuration under a fresh prefix.
if cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
    for f in include/mouselib/mouse/mouse.h include/mouselib/graph/graph.h include/mouselib/platform/console.h \
             lib/cmake/mouselib/mouselibConfig.cmake share/mouselib/drivers/VGA.BGD; do
        [ -f "$work/prefix/$f" ] || fail "cmake --install: expected $f under the prefix, it is missing"
    done
    project find_package && { run_host find_package; run_com find_package; }
else
    fail "cmake --install of $build: expected it to succeed: $(tail -n 5 "$work/install.log")"
fi

# Calls the function refuses, each with a message naming what was wrong.
bad_calls=(
    "mouselib_add_program(paintbrush SOURCES main.cpp)|a .COM name is 1 to 8"
    "mouselib_add_program(paint main.cpp)|unknown arguments 'main.cpp'"
    "mouselib_add_program(paint SOURCES)|no SOURCES given"
    "mouselib_add_program(paint SOURCES main.cpp HEAP lots)|HEAP takes a number of bytes, not 'lots'"
    "mouselib_add_program(paint SOURCES main.cpp COM_LIMIT 32K)|COM_LIMIT takes a number of bytes, not '32K'"
    "mouselib_add_program(paint SOURCES main.cpp NO_COM COM_ONLY)|NO_COM builds no .COM, so COM_ONLY and COM_LIMIT"
    "mouselib_add_program(paint SOURCES main.cpp NO_COM COM_LIMIT 30000)|NO_COM builds no .COM, so COM_ONLY and COM_LIMIT"
    "mouselib_add_program(paint SOURCES main.cpp COM_ONLY HEAP 20000)|HEAP is the host program's, and COM_ONLY builds none"
)
for case in "${bad_calls[@]}"; do
    call=${case%|*} message=${case#*|}
    dir=$work/bad; rm -rf "$dir"; mkdir -p "$dir"
    guide_file main.cpp >"$dir/main.cpp"
    printf 'cmake_minimum_required(VERSION 3.20)\nproject(bad CXX)\nfind_package(mouselib REQUIRED)\n%s\n' "$call" >"$dir/CMakeLists.txt"
    code=0
    out=$(cmake -S "$dir" -B "$dir/build" -DCMAKE_PREFIX_PATH="$work/prefix" 2>&1) || code=$?
    [ $code != 0 ] && [[ $(echo "$out" | tr -s ' \n' ' ') == *"$message"* ]] ||
        fail "$call: expected the configure to fail with \"$message\", got $code: $(echo "$out" | grep -m 3 -i error)"
done

# The .COM's size checks, at its build: a .COM over its COM_LIMIT, and one
# whose code, data and BSS end past E000h (no room left for the stack), are
# refused with a message naming the size, and no .COM is left behind (the
# next build would take it as built); one that passes has its map and its
# heap figure beside it.
# com_case NAME SOURCE CALL MESSAGE: an installed-package project of SOURCE
# as main.cpp and CALL, its PAINT.COM built; MESSAGE is the refusal expected,
# empty when it must build.
com_case() {
    local name=$1 dir=$work/com-$1 message=$4 out code=0
    local com=$dir/build/dos/PAINT.COM
    rm -rf "$dir"; mkdir -p "$dir"
    cp "$2" "$dir/main.cpp"
    printf 'cmake_minimum_required(VERSION 3.20)\nproject(sized CXX)\nfind_package(mouselib REQUIRED)\n%s\n' "$3" >"$dir/CMakeLists.txt"
    out=$(cmake -S "$dir" -B "$dir/build" -DCMAKE_PREFIX_PATH="$work/prefix" 2>&1 &&
          cmake --build "$dir/build" --target paint_com 2>&1) || code=$?
    if [ -z "$message" ]; then
        [ $code = 0 ] && [ -f "$com" ] ||
            { fail "$name: expected PAINT.COM to build, got $code: $(echo "$out" | grep -m 3 -i error)"; return; }
        [[ $(cat "$com.heap" 2>/dev/null) =~ ^[1-9][0-9]*$ ]] ||
            fail "$name: expected PAINT.COM.heap to hold its bytes of heap, got '$(cat "$com.heap" 2>/dev/null)'"
        grep -q '__heap_start = ' "$com.map" 2>/dev/null ||
            fail "$name: expected PAINT.COM.map with __heap_start beside it, got none"
    else
        [ $code != 0 ] && [[ $(echo "$out" | tr -s ' \n' ' ') == *"$message"* ]] ||
            fail "$name: expected the build to fail with \"$message\", got $code: $(echo "$out" | grep -m 3 -i -A 1 error)"
        [ ! -e "$com" ] || fail "$name: expected no PAINT.COM left after the refusal, got one"
    fi
}
if [ -f "$work/find_package/build/dos/PAINT.COM" ]; then
    size=$(stat -c %s "$work/find_package/build/dos/PAINT.COM")
    printf '%s\n' '#include "platform/runtime.h"' 'const UnitInitProc ProgramUnits[] = {nullptr};' \
        'char Big[56000];' 'void ProgramBody() { Big[0] = 1; }' >"$work/big_bss.cpp"
    paint=$work/find_package/main.cpp
    com_case at-limit "$paint" "mouselib_add_program(paint SOURCES main.cpp COM_LIMIT $size)" ""
    com_case over-limit "$paint" "mouselib_add_program(paint SOURCES main.cpp COM_LIMIT $((size - 1)))" \
        "PAINT.COM: $size bytes, more than its COM_LIMIT of $((size - 1))"
    com_case big-bss "$work/big_bss.cpp" "mouselib_add_program(paint SOURCES main.cpp COM_ONLY)" \
        "bytes, its code, data and BSS ending at 0x"
fi

project add_subdirectory && { run_host add_subdirectory; run_com add_subdirectory; }
# Used from outside, the library builds none of its own tests or programs.
if [ -d "$work/add_subdirectory/build" ]; then
    own=$(ls "$work/add_subdirectory/build/mouselib/bin" 2>/dev/null | grep -E '_tests$|^(gmouse|eyes|tmouse|cursor_gallery)$' | head -n 3)
    [ -z "$own" ] || fail "add_subdirectory: expected none of the library's own tests and programs built, got $own"
fi

# The same project built for a web page (emcmake), given the host build
# above for its fonts and driver files: the page, the program and the
# page's files in the build folder, the driver files built in; the page
# run in chromium (tests/web/pages_test.js) where it can run.
web_project() {
    local dir=$work/add_subdirectory web=$work/add_subdirectory/build-web
    if ! NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} emcmake cmake -S "$dir" -B "$web" \
            -DMOUSELIB_HOST_TREE="$dir/build/mouselib" >"$dir/web-configure.log" 2>&1; then
        fail "web: expected the guide's project to configure with emcmake, it did not: $(tail -n 5 "$dir/web-configure.log")"; return
    fi
    if ! NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} cmake --build "$web" -j "$jobs" >"$dir/web-build.log" 2>&1; then
        fail "web: expected the guide's project to build with emcmake, it did not: $(grep -m 5 -E 'error|Error' "$dir/web-build.log")"; return
    fi
    for f in paint.html paint.js paint.wasm page.js page.css programs.js index.html; do
        [ -f "$web/$f" ] || fail "web: expected $f in the build folder, it is missing"
    done
    grep -q '"paint"' "$web/programs.js" 2>/dev/null || fail "web: expected programs.js to list paint, got: $(cat "$web/programs.js" 2>/dev/null)"
    local sources
    sources=$(find "$web" -maxdepth 1 -name '*.cpp' | head -n 3)
    [ -z "$sources" ] || fail "web: expected no generated source among the site's files, got $sources"
    # The page in chromium against the host program: the wheel, the buttons
    # and the keys reach the program, the screens equal, the end the same.
    local out code=0
    out=$(node "$top/tests/web/pages_test.js" "$web" "$dir/build" "$work/web-results" paint 2>&1) || code=$?
    case $code in
        0) ;;
        77) echo "web: the page itself not run: $out" ;;
        *) fail "web: expected the guide's page to work as the host program, got: $out" ;;
    esac
}
if [ -d "$work/add_subdirectory/build/mouselib" ] && command -v emcmake >/dev/null; then
    web_project
fi

echo "guide project: $failures failed"
[ $failures = 0 ]
