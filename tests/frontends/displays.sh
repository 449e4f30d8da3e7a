# displays.sh - sourced by the frontend tests and scripts/idle-cpu: a
# private X server (Xvfb) and a private tmux server, polling helpers, and
# clean-up of everything started. Callers set $work (a scratch folder).

started_pids=()
tmux_socket=""

cleanup_displays() {
    local pid
    for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "$tmux_socket" ] && tmux -L "$tmux_socket" kill-server 2>/dev/null || true
    for pid in "${started_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}

# wait_for SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds;
# fails when SECONDS pass first.
wait_for() {
    local seconds=$1; shift
    local deadline=$(( $(date +%s%N) + seconds * 1000000000 ))
    while ! "$@"; do
        [ "$(date +%s%N)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# start_xvfb: an X server on a display number the server finds free itself
# (so parallel runs never share one); exports DISPLAY. -noreset: by default
# the server resets when its last client leaves, and a client that connects
# while it resets is dropped before its setup is answered (XOpenDisplay
# fails: "Couldn't open X11 display"), which on a loaded machine happened
# to a window opened just after the readiness check below disconnected.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    started_pids+=("$!")
    if wait_for 10 display_known; then
        export DISPLAY=":$(head -n 1 "$work/display")"
        wait_for 10 display_answers && return 0
    fi
    echo "could not start Xvfb (see $work/xvfb.log)" >&2
    return 1
}
display_known() { [ -n "$(head -n 1 "$work/display" 2>/dev/null)" ]; }
display_answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }

# window_of NAME: the id of the visible window titled exactly NAME (in $window).
window_of() {
    window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$window" ]
}

# dosbox_running PROGRAM: the id of the visible DOSBox window (in $window)
# whose title names PROGRAM (DOSBox's title shows the program running; any
# DOSBox window when PROGRAM is empty).
dosbox_running() {
    window=$(xdotool search --onlyvisible --name "DOSBox${1:+.*Program: *$1}" 2>/dev/null | head -n 1)
    [ -n "$window" ]
}

# start_tmux COLUMNS ROWS COMMAND: a detached tmux session "t" of that size,
# without a status bar, running COMMAND with sh in the current folder.
start_tmux() {
    tmux_socket="frontends-$$"
    printf 'set -g status off\nset -g escape-time 0\n' >"$work/tmux.conf"
    tmux -L "$tmux_socket" -f "$work/tmux.conf" new-session -d -s t -x "$1" -y "$2" "$3"
}
tm() { tmux -L "$tmux_socket" "$@"; }

# send_bytes TEXT: writes TEXT to the pane byte for byte, escape sequences included.
send_bytes() {
    local hex
    hex=$(printf '%b' "$1" | od -An -v -tx1)
    # shellcheck disable=SC2086
    tm send-keys -t t -H $hex
}

# pane_line N: line N (1-based) of the pane as text.
pane_line() { tm capture-pane -p -t t | sed -n "${1}p"; }
