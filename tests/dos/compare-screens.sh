#!/usr/bin/env bash
# The three programs in a DOSBox window on one machine against the virtual
# PC, screen for screen. Each runs under SNAP.COM, which records at every key
# test where DOSBox's driver put the pointer, the buttons, the tick and the
# keys waiting, and takes the screen's memory at settled moments; the real X
# pointer moves and clicks in the window and the keyboard types into it
# (XTest, as a person would). The record is then replayed on the virtual PC
# with the same adapter (snap_script), and each screen DOSBox showed must
# equal the virtual PC's snapshot of the same moment pixel for pixel
# (dos_screen), but for these allowances, where the two drivers draw their
# own cursors differently (gmouse draws its cursor itself: none for it):
#   eyes, the driver's arrow: DOSBox's default arrow has masks and a hot
#     spot of its own (a pixel higher, a row shorter than the standard
#     one): the box of both arrows at the pointer, (x-1, y-1) to (x+16, y+16);
#   eyes on a Hercules machine: DOSBox's driver has no Hercules graphics
#     cursor: it draws no arrow (the box above) and instead applies its text
#     cursor to the word of B000h at the pointer's cell as if in 80x25 text,
#     two bytes of graphics page 0: a 16-pixel strip of one row;
#   tmouse, the driver's text cursor: DOSBox applies a new cursor's masks
#     only when the pointer next moves: the pointer's cell; and it has no
#     hardware text cursor (function 0Ah with BX=1 gives masks there), so the
#     console cursor stays where the program left it, where the virtual PC
#     shows the driver's at the pointer instead: the console cursor's cell.
# Usage: compare-screens.sh MACHINE ADAPTER TOOLS_DIR DISPLAYS_SH
#   TOOLS_DIR  where snap_script and dos_screen are
# Environment (set by CTest): DOSBOX_RUN, DOS_BIN, HOST_BIN, RESULTS.
set -uo pipefail
machine=$1; adapter=$2; tools=$3
work=$(mktemp -d)
# shellcheck source=../frontends/displays.sh
. "$4"
trap 'cleanup_displays; rm -rf "$work"' EXIT
out=$RESULTS/screens-$machine
rm -rf "$out"; mkdir -p "$out"
bad=0
fail() { echo "FAIL: $*"; bad=$((bad + 1)); }

# The moments, in ticks from the program's first key test (18.2 a second):
# one a second after start, then one a second after each step of the
# program's below (a step every two seconds); SNAP.COM takes each at the
# first key test after it where the screen has settled.
moments="18 55 91 127 164 200 236"

# at SECONDS: waits until that long after the program's window came.
at() {
  local left=$(( $1 * 1000000000 - ($(date +%s%N) - started) ))
  [ "$left" -le 0 ] || sleep "$((left / 1000000000)).$(printf '%09d' $((left % 1000000000)))"
}

# In the window, on the DOSBox pixels (not the driver's units): a path of
# small steps from where the pointer is, as a hand moves a mouse.
pointer_path() {
  local x y tx=$1 ty=$2 i steps=12
  eval "$(xdotool getmouselocation --shell)"
  x=$((X - wx)); y=$((Y - wy))
  for ((i = 1; i <= steps; i++)); do
    xdotool mousemove --window "$window" $((x + (tx - x) * i / steps)) $((y + (ty - y) * i / steps))
    sleep 0.03
  done
}
click() { xdotool mousedown "$1"; sleep 0.3; xdotool mouseup "$1"; }
# (xdotool's key --window complains of the focus Xvfb reports without a
# window manager, and types all the same.)
keys() { local k; for k in "$@"; do xdotool key --window "$window" "$k" 2>/dev/null; sleep 0.15; done; }

# The steps of each program, at 2, 4, ... 12 seconds, then the key that ends it.
steps_GMOUSE() {
  at 2;  pointer_path 200 150               # over the background
  at 4;  click 1                            # flood fill there
  at 6;  click 3                            # the next colour and cursor
  at 8;  pointer_path 630 20                # to the top right corner
  at 10; keys End Next                      # by keys to the bottom right corner
  at 12; keys Home Up Up                    # the left edge
  at 15; keys Escape
}
steps_EYES() {
  at 2;  pointer_path 100 60
  at 4;  pointer_path 600 300
  at 6;  pointer_path 320 100
  at 8;  pointer_path 5 5                   # the top left corner
  at 10; pointer_path 630 420
  at 12; pointer_path 639 479               # the bottom right corner
  at 15; keys Escape
}
steps_TMOUSE() {
  at 2;  pointer_path 200 150
  at 4;  click 1
  at 6;  click 3
  at 8;  pointer_path 600 300
  at 10; keys End Next
  at 12; keys Home Prior
  at 15; keys Escape
}

# cell_box COLUMN ROW: a text cell's pixels on the virtual PC's screen (8
# across, 16 rows whatever the adapter's font), as --allow takes them.
cell_box() { echo "$(($1 * 8)),$(($2 * 16)),$(($1 * 8 + 7)),$(($2 * 16 + 15))"; }

n_moments=$(wc -w <<< "$moments")
start_xvfb || exit 1
for program in GMOUSE EYES TMOUSE; do
  dir=$out/$program
  mkdir -p "$dir"
  # shellcheck disable=SC2086
  "$DOSBOX_RUN" --pointer --machine "$machine" --timeout 90 --result "$dir/dosbox" \
    "$DOS_BIN" SNAP.COM $moments "$program.COM" > /dev/null 2>&1 &
  pid=$!
  started_pids+=("$pid")
  if ! wait_for 60 dosbox_running "$program"; then
    fail "$program on $machine: expected a DOSBox window running it within 60 s, got none (DOSBox said: $(tail -n 2 "$dir/dosbox/dosbox.log" 2>/dev/null | tr '\n' ' '))"
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; continue
  fi
  started=$(date +%s%N)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  wx=$X; wy=$Y
  xdotool mousemove --window "$window" 320 240
  "steps_$program"
  code=0
  wait "$pid" || code=$?
  [ $code = 0 ] || { fail "$program on $machine under SNAP.COM: expected exit code 0, got $code (results in $dir/dosbox)"; continue; }
  if ! expected=$("$tools/snap_script" "$dir/dosbox/SNAP.LOG" "$dir" 2> "$dir/snap_script.err"); then
    fail "$program on $machine: $(cat "$dir/snap_script.err")"; continue
  fi
  host=${program,,}
  code=0
  (cd "$HOST_BIN" && VPC_ADAPTER=$adapter VPC_BUTTONS=3 VPC_WHEEL=none VPC_DISPLAY=headless \
     VPC_SCRIPT="$dir/host.script" "./$host" > "$dir/host.out" 2>&1) || code=$?
  [ "$code" = "$expected" ] || fail "$program on the virtual PC ($adapter) under the replay: expected exit code $expected as in DOSBox, got $code ($(tail -n 1 "$dir/host.out"))"
  taken=0
  while read -r k tick; do
    taken=$((taken + 1))
    if [ ! -f "$dir/dosbox/SNAP$k.DAT" ] || [ ! -f "$dir/host$k.png" ]; then
      fail "$program on $machine, moment $k: expected SNAP$k.DAT and host$k.png, got $(ls "$dir/dosbox/SNAP$k.DAT" "$dir/host$k.png" 2>/dev/null | wc -l) of them"; continue
    fi
    read -r _ px py < <(grep "^$k " "$dir/snap-positions.txt")
    allow=()
    case $program in
      EYES)
        allow=(--allow "$((px - 1)),$((py - 1)),$((px + 16)),$((py + 16))")
        if [ "$machine" = hercules ]; then
          offset=$(( (py / 8 * 80 + px / 8) * 2 ))
          sx=$(( offset % 90 * 8 )); sy=$(( offset / 90 * 4 ))
          allow+=(--allow "$sx,$sy,$((sx + 15)),$sy")
        fi ;;
      TMOUSE)
        # The console cursor's column and row: 0040:0050, page 0.
        read -r cx cy < <(od -An -tu1 -j80 -N2 "$dir/dosbox/SNAP$k.DAT")
        allow=(--allow "$(cell_box $((px / 8)) $((py / 8)))" --allow "$(cell_box "$cx" "$cy")") ;;
    esac
    result=$("$tools/dos_screen" "$adapter" "$dir/dosbox/SNAP$k.DAT" "$dir/host$k.png" --tick "$tick" \
               "${allow[@]}" --out "$dir/dos$k.png" 2>&1) ||
      fail "$program on $machine, moment $k: $result (pictures in $dir)"
  done < "$dir/snap-ticks.txt"
  [ "$taken" = "$n_moments" ] || fail "$program on $machine: expected $n_moments settled moments, got $taken"
done
echo "screens on $machine: $bad wrong"
[ $bad = 0 ]
