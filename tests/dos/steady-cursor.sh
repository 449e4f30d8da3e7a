#!/usr/bin/env bash
# A still pointer's cursor is steady in DOSBox: GMOUSE.COM, EYES.COM and the
# guide's PAINT.COM (mouse/README.md, built from the guide's files with the
# installed package) each run in a DOSBox window on a private X server; the
# X pointer is moved into the window once and held still, and a series of
# screenshots of the window must all be the same, with the cursor in them
# (the pixels around the pointer differ once it has moved away). On DOS the
# cursor is drawn in video memory, so a program that hides and shows it
# while nothing changes shows it in part, in a wrong colour or not at all
# in some of them; the virtual PC, which presents the screen at the
# program's key tests, cannot show that.
# Usage: steady-cursor.sh TOP BUILD DISPLAYS_SH
#   TOP          this project's source tree (the guide)
#   BUILD        its built host tree (installed for the guide's project)
#   DISPLAYS_SH  tests/frontends/displays.sh
# Environment (set by CTest): DOSBOX_RUN, DOS_BIN, RESULTS.
# The screenshots of a program that fails are kept in RESULTS/steady/NAME.
set -uo pipefail
[ $# = 3 ] || { echo "usage: steady-cursor.sh TOP BUILD DISPLAYS_SH" >&2; exit 2; }
top=$(cd "$1" && pwd) && build=$(cd "$2" && pwd) || { echo "steady-cursor.sh: no folder '$1' or '$2'" >&2; exit 2; }
work=$(mktemp -d)
# shellcheck source=../frontends/displays.sh
. "$3"
# shellcheck source=../package/guide.sh
. "$top/tests/package/guide.sh"
bad=0
fail() { echo "FAIL: $*"; bad=$((bad + 1)); }
trap 'cleanup_displays; rm -rf "$work"' EXIT
out=$RESULTS/steady
rm -rf "$out"; mkdir -p "$out"

shots=20
# Places where none of the three programs draws when the pointer moves
# there (gmouse's status is at the bottom, eyes' pupils further in).
pointer_x=80 pointer_y=60
away_x=560 away_y=60
# A 16x16 cursor lies within 16 pixels of its hot spot, the pointer.
box=32x32+$((pointer_x - 16))+$((pointer_y - 16))

# PAINT.COM, as the guide's step 3a builds it; only the .COM.
paint=$work/paint
mkdir -p "$paint"
guide_file main.cpp >"$paint/main.cpp"
guide_file "CMakeLists.txt (find_package)" >"$paint/CMakeLists.txt"
if ! { cmake --install "$build" --prefix "$work/prefix" &&
       cmake -S "$paint" -B "$paint/build" -DCMAKE_PREFIX_PATH="$work/prefix" &&
       cmake --build "$paint/build" --target paint_com; } >"$work/paint.log" 2>&1; then
    fail "the guide's PAINT.COM: expected it to build, it did not: $(grep -m 5 -iE 'error' "$work/paint.log")"
fi

# shot NAME: the window's pixels, as a PPM (no stamp inside, so equal
# screens give equal files).
shot() { import -window "$window" "ppm:$work/$1.ppm"; }

start_xvfb || exit 1

# steady FOLDER PROGRAM: PROGRAM of FOLDER in a window, the pointer held
# still over it, the series of screenshots checked, then Esc ends it.
steady() {
    local folder=$1 program=$2 name=${2%.COM} pid code=0
    if [ ! -f "$folder/$program" ]; then fail "$program: expected it in $folder, it is missing"; return; fi
    "$DOSBOX_RUN" --pointer --timeout 120 --result "$work/$name.dosbox" "$folder" "$program" >/dev/null 2>&1 &
    pid=$!
    started_pids+=("$pid")
    # DOSBox names the running program in its title; the window takes the
    # size of the program's 640x480 mode once the program has set it.
    in_graphics() { xdotool getwindowgeometry "$window" 2>/dev/null | grep -q 'Geometry: 640x480'; }
    if ! wait_for 60 dosbox_running "$name" || ! wait_for 30 in_graphics; then
        fail "$program: expected a DOSBox window in 640x480 within 90 s, got none (DOSBox said: $(tail -n 2 "$work/$name.dosbox/dosbox.log" 2>/dev/null | tr '\n' ' '))"
        kill "$pid" 2>/dev/null; return
    fi
    sleep 1   # the program past its first screen
    xdotool mousemove --window "$window" $pointer_x $pointer_y
    # Until two screenshots a while apart are the same: the cursor has come
    # and eyes, which follows the pointer one pair a tick, has caught up.
    settled() { shot "$name.before"; sleep 0.5; shot "$name.1"; cmp -s "$work/$name.before.ppm" "$work/$name.1.ppm"; }
    local failed=$bad
    wait_for 20 settled || fail "$program: expected the screen to settle within 20 s of the pointer's move, it kept changing"
    local i differ=0
    for i in $(seq 2 $shots); do
        sleep 0.15
        shot "$name.$i"
        cmp -s "$work/$name.1.ppm" "$work/$name.$i.ppm" || differ=$((differ + 1))
    done
    [ $differ = 0 ] ||
        fail "$program: expected $shots equal screenshots with the pointer still, got $differ of $shots that differ from the first"
    # The same box with the pointer elsewhere: the cursor left it.
    xdotool mousemove --window "$window" $away_x $away_y
    local changed=none
    cursor_left() {
        shot "$name.away"
        changed=$(compare -metric AE "$work/$name.1.ppm[$box]" "$work/$name.away.ppm[$box]" null: 2>&1)
        [[ $changed =~ ^[0-9]+$ ]] && [ "$changed" -gt 0 ]
    }
    wait_for 10 cursor_left ||
        fail "$program: expected the cursor in the box $box around the pointer (pixels that change when it moves away), got $changed changed"
    xdotool key Escape
    ended() { ! kill -0 "$pid" 2>/dev/null; }
    wait_for 30 ended || fail "$program: expected Esc to end it, it still runs"
    wait "$pid" || code=$?
    [ $code = 0 ] || fail "$program: expected exit code 0 after Esc, got $code"
    if [ $bad != "$failed" ]; then
        mkdir -p "$out/$name"; mv "$work/$name".*.ppm "$out/$name/"
        echo "screenshots of $program kept in $out/$name"
    else
        rm -f "$work/$name".*.ppm
    fi
}

steady "$DOS_BIN" GMOUSE.COM
steady "$DOS_BIN" EYES.COM
steady "$paint/build/dos" PAINT.COM
echo "steady cursor: $bad wrong"
[ $bad = 0 ]
