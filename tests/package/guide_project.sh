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
# The installed package where the guide installs it, under a HOME of the test's.
home=$work/home prefix=$work/home/.local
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

# optimized WAY FLAGS_MAKE LEVEL: the compile flags of FLAGS_MAKE (a
# target's flags.make under WAY's build) hold LEVEL, the build type's.
optimized() {
    local flags
    flags=$(grep -h '^CXX_FLAGS' "$work/$1/$2" 2>/dev/null)
    [[ " $flags " == *" $3 "* ]] || fail "$1: expected $2 compiled with $3, got '$flags'"
}

# project WAY: an outside project of the guide's files, configured with the
# guide's own command and built; "WAY" is find_package or add_subdirectory.
project() {
    local way=$1 dir=$work/$1 command
    mkdir -p "$dir"
    guide_file main.cpp >"$dir/main.cpp"
    guide_file "CMakeLists.txt ($way)" >"$dir/CMakeLists.txt"
    guide_file paint.script >"$dir/paint.script"
    [ "$way" = find_package ] || ln -s "$top" "$dir/mouselib"
    command=$(guide_command "<!-- guide file: CMakeLists.txt ($way) -->" '^    cmake -S [.] -B build')
    [ -n "$command" ] || { fail "$way: expected the guide's 'cmake -S . -B build' command after its CMakeLists.txt, got none"; return 1; }
    if ! (cd "$dir" && export HOME=$home && eval "$command") >"$dir/configure.log" 2>&1; then
        fail "$way: expected the guide's project to configure with '$command', it did not: $(tail -n 5 "$dir/configure.log")"; return 1
    fi
    if ! cmake --build "$dir/build" -j "$jobs" >"$dir/build.log" 2>&1; then
        fail "$way: expected the guide's project to build, it did not: $(grep -m 5 -E 'error|Error' "$dir/build.log")"; return 1
    fi
    # Optimized as a user's build type asks (CMake adds no -O without one).
    optimized "$way" build/CMakeFiles/paint.dir/flags.make -O2
    [ "$way" = find_package ] || optimized "$way" build/mouselib/mouse/CMakeFiles/mouse.dir/flags.make -O2
}

# host_heap PROGRAM: the VPC_HEAP that PROGRAM runs with, as a script's
# header that asks for another one is told.
host_heap() {
    local out
    printf '# VPC_HEAP=1\nkey Esc\n' >"$work/heap.script"
    out=$(env -i PATH="$PATH" VPC_SCRIPT="$work/heap.script" "$1" 2>&1)
    [[ $out =~ "this machine has VPC_HEAP="([0-9]+) ]] && echo "${BASH_REMATCH[1]}"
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
    # Without HEAP its default heap is its .COM's, which is not the generic 28416.
    local com_heap host
    com_heap=$(cat "$dir/dos/PAINT.COM.heap" 2>/dev/null)
    host=$(host_heap "$dir/paint")
    [ -n "$com_heap" ] && [ "$com_heap" != 28416 ] && [ "$host" = "$com_heap" ] ||
        fail "$1: expected the host paint's default VPC_HEAP to be PAINT.COM.heap's '$com_heap' (not 28416), got '$host'"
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
if cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    for f in include/mouselib/mouse/mouse.h include/mouselib/graph/graph.h include/mouselib/platform/console.h \
             lib/cmake/mouselib/mouselibConfig.cmake share/mouselib/drivers/VGA.BGD; do
        [ -f "$prefix/$f" ] || fail "cmake --install: expected $f under the prefix, it is missing"
    done
    project find_package && { run_host find_package; run_com find_package; }
else
    fail "cmake --install of $build: expected it to succeed: $(tail -n 5 "$work/install.log")"
fi

# Calls the function refuses at configure time, each with its whole
# message, and calls it takes, in a folder with main.cpp, a C file, a header
# and NOTES, an upper-case file without an extension (a \n in a call starts
# another line).
p="mouselib_add_program(paint):"
bad_calls=(
    "mouselib_add_program(paintbrush SOURCES main.cpp)|mouselib_add_program(paintbrush): a .COM name is 1 to 8 letters, digits, _ or -; use NO_COM or a shorter name"
    "mouselib_add_program(paint main.cpp)|$p unknown arguments 'main.cpp' (SOURCES file..., HEAP bytes, NO_COM, COM_ONLY, COM_LIMIT bytes)"
    "mouselib_add_program(paint SOURCES)|$p no SOURCES given"
    "mouselib_add_program(paint SOURCES main.cpp HEAP lots)|$p HEAP takes a number of bytes, not 'lots'"
    "mouselib_add_program(paint SOURCES main.cpp COM_LIMIT 32K)|$p COM_LIMIT takes a number of bytes, not '32K'"
    "mouselib_add_program(paint SOURCES main.cpp HEAP)|$p HEAP takes a number of bytes, and none was given"
    "mouselib_add_program(paint SOURCES main.cpp HEAP NO_COM)|$p HEAP takes a number of bytes, and none was given"
    "mouselib_add_program(paint SOURCES main.cpp COM_LIMIT)|$p COM_LIMIT takes a number of bytes, and none was given"
    "mouselib_add_program(paint SOURCES main.cpp HAEP 30000)|$p 'HAEP' among SOURCES is an unknown option or a missing file (SOURCES file..., HEAP bytes, NO_COM, COM_ONLY, COM_LIMIT bytes)"
    "mouselib_add_program(paint SOURCES main.cpp COM_LIMT 30000 NO_COM)|$p 'COM_LIMT' among SOURCES is an unknown option or a missing file (SOURCES file..., HEAP bytes, NO_COM, COM_ONLY, COM_LIMIT bytes)"
    "mouselib_add_program(paint SOURCES main.cpp cfun.c)|$p cfun.c is neither C++ nor a header; SOURCES takes C++ files (.cpp .cc .cxx), compiled for the host and the .COM, and headers (.h .hpp .hh .hxx .inc); NO_COM builds the host program alone"
    "mouselib_add_program(paint SOURCES main.cpp NOTES)|$p NOTES is neither C++ nor a header; SOURCES takes C++ files (.cpp .cc .cxx), compiled for the host and the .COM, and headers (.h .hpp .hh .hxx .inc); NO_COM builds the host program alone"
    "mouselib_add_program(nul SOURCES main.cpp)|mouselib_add_program(nul): NUL is a DOS device, which DOS opens instead of running NUL.COM; use NO_COM or another name"
    "mouselib_add_program(Com1 SOURCES main.cpp)|mouselib_add_program(Com1): COM1 is a DOS device, which DOS opens instead of running COM1.COM; use NO_COM or another name"
    "mouselib_add_program(lpt9 SOURCES main.cpp)|mouselib_add_program(lpt9): LPT9 is a DOS device, which DOS opens instead of running LPT9.COM; use NO_COM or another name"
    "mouselib_add_program(clock\$ SOURCES main.cpp)|mouselib_add_program(clock\$): CLOCK\$ is a DOS device, which DOS opens instead of running CLOCK\$.COM; use NO_COM or another name"
    "mouselib_add_program(probe SOURCES main.cpp)\\nmouselib_add_program(PROBE SOURCES main.cpp)|mouselib_add_program(PROBE): PROBE.COM is the .COM of probe already (a .COM is named in upper case); give PROBE or probe another name, or one of them NO_COM"
    "mouselib_add_program(paint SOURCES main.cpp NO_COM COM_ONLY)|$p NO_COM builds no .COM, so COM_ONLY and COM_LIMIT do not go with it"
    "mouselib_add_program(paint SOURCES main.cpp NO_COM COM_LIMIT 30000)|$p NO_COM builds no .COM, so COM_ONLY and COM_LIMIT do not go with it"
    "mouselib_add_program(paint SOURCES main.cpp COM_ONLY HEAP 20000)|$p HEAP is the host program's, and COM_ONLY builds none"
)
good_calls=(
    "mouselib_add_program(paint SOURCES main.cpp paint.h)"
    "mouselib_add_program(paint SOURCES main.cpp NOTES NO_COM)"                       # a real file, not an option
    "mouselib_add_program(paint SOURCES main.cpp cfun.c NO_COM)"                      # C on the host alone
    "mouselib_add_program(nul SOURCES main.cpp NO_COM)"                               # no .COM, no device
    "mouselib_add_program(probe SOURCES main.cpp)\\nmouselib_add_program(PROBE SOURCES main.cpp NO_COM)"
)
# configure_call CALL: the configure of a project of CALL; its output in $out, its code in $code.
configure_call() {
    dir=$work/calls; rm -rf "$dir"; mkdir -p "$dir"
    guide_file main.cpp >"$dir/main.cpp"
    echo 'int CFunction(void) { return 1; }' >"$dir/cfun.c"
    : >"$dir/paint.h"; : >"$dir/NOTES"
    printf 'cmake_minimum_required(VERSION 3.20)\nproject(t C CXX)\nfind_package(mouselib REQUIRED)\n%b\n' "$1" >"$dir/CMakeLists.txt"
    code=0
    out=$(cmake -S "$dir" -B "$dir/build" -DCMAKE_PREFIX_PATH="$prefix" 2>&1) || code=$?
}
for case in "${bad_calls[@]}"; do
    call=${case%%|*} message=${case#*|}
    configure_call "$call"
    [ $code != 0 ] && [[ $(echo "$out" | tr -s ' \n' ' ') == *"$message"* ]] ||
        fail "$call: expected the configure to fail with \"$message\", got $code: $(echo "$out" | grep -m 1 -i -A 3 error | tr -s ' \n' ' ')"
done
for call in "${good_calls[@]}"; do
    configure_call "$call"
    [ $code = 0 ] || fail "$call: expected the configure to succeed, got $code: $(echo "$out" | grep -m 1 -i -A 3 error | tr -s ' \n' ' ')"
done

# The .COM's size checks, at its build: a .COM over its COM_LIMIT, and one
# whose code, data and BSS reach into the stack crt0.S reserves (it could
# never start), are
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
    out=$(cmake -S "$dir" -B "$dir/build" -DCMAKE_PREFIX_PATH="$prefix" 2>&1 &&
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
        'char Big[60000];' 'void ProgramBody() { Big[0] = 1; }' >"$work/big_bss.cpp"
    paint=$work/find_package/main.cpp
    com_case at-limit "$paint" "mouselib_add_program(paint SOURCES main.cpp COM_LIMIT $size)" ""
    com_case over-limit "$paint" "mouselib_add_program(paint SOURCES main.cpp COM_LIMIT $((size - 1)))" \
        "PAINT.COM: $size bytes, more than its COM_LIMIT of $((size - 1))"
    com_case big-bss "$work/big_bss.cpp" "mouselib_add_program(paint SOURCES main.cpp COM_ONLY)" \
        "PAINT.COM: its code, data and BSS end at "
fi

# The check the link runs, on a fixture: a 2252-byte BIG.COM, a map that
# puts __heap_start at END, a start-up file that reserves STACK bytes of
# stack (6144, crt0.S's, when not given). Each case
# END|COM_LIMIT|OUTCOME[|STACK]: the heap figure written (to BIG.COM.heap
# and the host program's source) or the whole refusal, after which neither
# is left.
check_cases=(
    "e000||2040"    # ((FFFEh - 6 KB) & ~7) - E000h of heap
    "e7f8||0"       # BSS ends where the stack's reserve begins (rounded to 8): no heap
    "e800||0"       # the start-up code still runs it (E800h + 6 KB is the segment), without a heap
    "e801||BIG.COM: its code, data and BSS end at E801h, past E800h, where the 6144 bytes of stack that the start-up code reserves (STACK_BYTES) begin: it would stop at its start for too little memory (the file is 2252 bytes)"
    "f4b4||BIG.COM: its code, data and BSS end at F4B4h, past E800h, where the 6144 bytes of stack that the start-up code reserves (STACK_BYTES) begin: it would stop at its start for too little memory (the file is 2252 bytes)"
    "e000||0|8192"  # a start-up code that reserves 8 KB: E000h is its last end
    "e001||BIG.COM: its code, data and BSS end at E001h, past E000h, where the 8192 bytes of stack that the start-up code reserves (STACK_BYTES) begin: it would stop at its start for too little memory (the file is 2252 bytes)|8192"
    "8000|2252|26616"
    "8000|2251|BIG.COM: 2252 bytes, more than its COM_LIMIT of 2251"
)
for case in "${check_cases[@]}"; do
    IFS='|' read -r end limit outcome stack <<<"$case"
    dir=$work/check; rm -rf "$dir"; mkdir -p "$dir"
    head -c 2252 /dev/zero >"$dir/BIG.COM"
    printf '                0x0000%s                        __heap_start = .\n' "$end" >"$dir/BIG.COM.map"
    printf '#define STACK_BYTES %s\n' "${stack:-6144}" >"$dir/crt0.S"
    echo stale >"$dir/BIG.COM.heap"; echo stale >"$dir/heap.cpp"
    code=0
    out=$(cd "$dir" && cmake -DMOUSELIB_CHECK_COM=BIG.COM -DMOUSELIB_COM_START=crt0.S ${limit:+-DMOUSELIB_COM_LIMIT=$limit} \
          -DMOUSELIB_HEAP_SOURCE=heap.cpp -P "$top/cmake/mouselib_program.cmake" 2>&1) || code=$?
    if [[ $outcome =~ ^[0-9]+$ ]]; then
        [ $code = 0 ] && [ "$(cat "$dir/BIG.COM.heap")" = "$outcome" ] ||
            fail "check of BIG.COM ending at ${end}h: expected exit code 0 and $outcome in BIG.COM.heap, got $code and '$(cat "$dir/BIG.COM.heap")': $out"
        grep -qx "const uint32_t VpcProgramHeap = $outcome;" "$dir/heap.cpp" ||
            fail "check of BIG.COM ending at ${end}h: expected heap.cpp to give VpcProgramHeap = $outcome, got: $(cat "$dir/heap.cpp")"
    else
        [ $code != 0 ] && [[ $(echo "$out" | tr -s ' \n' ' ') == *"$outcome"* ]] ||
            fail "check of BIG.COM ending at ${end}h, limit '$limit': expected \"$outcome\", got $code: $(echo "$out" | tr -s ' \n' ' ')"
        left=$(cd "$dir" && ls BIG.COM BIG.COM.heap heap.cpp 2>/dev/null | tr '\n' ' ')
        [ -z "$left" ] || fail "check of BIG.COM ending at ${end}h: expected no BIG.COM, BIG.COM.heap or heap.cpp left after the refusal, got $left"
    fi
done

# The driver files' copy after each link, as a parallel build runs it: eight
# programs of one folder at once, twenty times. Two plain copies of a file
# into one folder at the same moment fail ("Error copying file"; about one
# round in three did).
dir=$work/copies; rm -rf "$dir"; mkdir -p "$dir/from" "$dir/to"
for f in CGA EGA VGA; do head -c 65536 /dev/urandom >"$dir/from/$f.BGD"; done
copy_failures=0
for round in $(seq 20); do
    rm -f "$dir"/to/*
    pids=()
    for program in $(seq 8); do
        cmake "-DMOUSELIB_COPY_DRIVERS=$dir/from/CGA.BGD;$dir/from/EGA.BGD;$dir/from/VGA.BGD" -DMOUSELIB_COPY_TO="$dir/to" \
              -DMOUSELIB_COPY_LOCK="$dir/copy.lock" -P "$top/cmake/mouselib_program.cmake" >>"$dir/log" 2>&1 &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || copy_failures=$((copy_failures + 1)); done
    for f in CGA EGA VGA; do
        cmp -s "$dir/from/$f.BGD" "$dir/to/$f.BGD" || fail "driver copies, round $round: expected to/$f.BGD to equal from/$f.BGD, it does not"
    done
done
[ $copy_failures = 0 ] || fail "driver copies: expected 160 copies at eight at a time to succeed, $copy_failures failed: $(sort -u "$dir/log" | head -n 3)"

# A program's default heap on the host (its VPC_HEAP): HEAP's figure when
# given; without HEAP and a .COM, the generic 28416 (the guide's own program,
# with its .COM, gets the .COM's: run_host). heap_case CALL BYTES.
heap_case() {
    local dir=$work/heap out got
    rm -rf "$dir"; mkdir -p "$dir"
    guide_file main.cpp >"$dir/main.cpp"
    printf 'cmake_minimum_required(VERSION 3.20)\nproject(heap CXX)\nfind_package(mouselib REQUIRED)\n%s\n' "$1" >"$dir/CMakeLists.txt"
    if ! out=$(cmake -S "$dir" -B "$dir/build" -DCMAKE_PREFIX_PATH="$prefix" 2>&1 && cmake --build "$dir/build" --target paint 2>&1); then
        fail "$1: expected paint to build, it did not: $(echo "$out" | grep -m 3 -i error)"; return
    fi
    got=$(host_heap "$dir/build/paint")
    [ "$got" = "$2" ] || fail "$1: expected the host paint's default VPC_HEAP $2, got '$got'"
}
if [ -d "$prefix" ]; then
    heap_case "mouselib_add_program(paint SOURCES main.cpp HEAP 20000)" 20000
    heap_case "mouselib_add_program(paint SOURCES main.cpp NO_COM)" 28416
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
    local dir=$work/add_subdirectory web=$work/add_subdirectory/build-web command
    command=$(guide_command "### 6. In a web page" '^    emcmake cmake -S [.] -B build-web')
    [ -n "$command" ] || { fail "web: expected the guide's 'emcmake cmake -S . -B build-web' command, got none"; return; }
    if ! (cd "$dir" && export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} && eval "$command") >"$dir/web-configure.log" 2>&1; then
        fail "web: expected the guide's project to configure with '$command', it did not: $(tail -n 5 "$dir/web-configure.log")"; return
    fi
    if ! NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} cmake --build "$web" -j "$jobs" >"$dir/web-build.log" 2>&1; then
        fail "web: expected the guide's project to build with emcmake, it did not: $(grep -m 5 -E 'error|Error' "$dir/web-build.log")"; return
    fi
    optimized add_subdirectory build-web/CMakeFiles/paint.dir/flags.make -Oz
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
