#!/usr/bin/env bash
# dosbox-run refuses bad input, and a window without a display, with a
# message naming what was wrong and exit code 2, before DOSBox starts.
# Environment (set by CTest): DOSBOX_RUN, DOS_BIN.
set -uo pipefail
bad=0
# case EXPECTED_TEXT ARGUMENT...
check() {
  local want=$1; shift
  local text code
  text=$("$DOSBOX_RUN" "$@" 2>&1 >/dev/null); code=$?
  if [ $code != 2 ] || [[ $text != *"$want"* ]]; then
    echo "dosbox-run $*: expected exit code 2 and \"$want\", got $code and \"$text\""; bad=$((bad + 1))
  fi
}
check "unknown machine 'vga9'"      --machine vga9 "$DOS_BIN" PROBE.COM
check "unknown key 'Escape'"        --keys "a Escape" "$DOS_BIN" PROBE.COM
check "holds 15 keys, got 16"       --keys "a b c d e f g h i j k l m n o p" "$DOS_BIN" PROBE.COM
check "--timeout takes a number"    --timeout soon "$DOS_BIN" PROBE.COM
check "no program 'NOPE.COM'"       "$DOS_BIN" NOPE.COM
check "no folder"                   /nonexistent PROBE.COM
check "unknown option '--fast'"     --fast "$DOS_BIN" PROBE.COM
# A window without a display: refused at once, not DOSBox waiting for ever
# (--window) or until its timeout (--pointer) on its text-art output (the
# outer timeout only stops a run that would hang).
for shown in window pointer; do
  want="dosbox-run: --$shown needs a display, and DISPLAY and WAYLAND_DISPLAY are not set; without --$shown the program runs headless"
  text=$(unset DISPLAY WAYLAND_DISPLAY; timeout -k 2 60 "$DOSBOX_RUN" --$shown "$DOS_BIN" TMOUSE.COM 2>&1 >/dev/null); code=$?
  if [ $code != 2 ] || [ "$text" != "$want" ]; then
    echo "dosbox-run --$shown without a display: expected exit code 2 and \"$want\", got $code and \"$text\""; bad=$((bad + 1))
  fi
done
echo "runner input: $bad wrong"
[ $bad = 0 ]
