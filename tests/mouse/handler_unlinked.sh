#!/bin/sh
# Programs that never take driver events carry none of the handler's code:
# no symbol of mouse/handler.cpp or of the platform's routine is linked.
# Usage: handler_unlinked.sh PROGRAM...
bad=0
for program in "$@"; do
    found=$(nm -C --defined-only "$program" | grep -E 'TakeDriverEvent|InstallEventHandler|RemoveEventHandler|MouseEventRoutine|[^A-Za-z]MouseEvents$')
    if [ -n "$found" ]; then
        echo "FAIL: $program: expected none of the event handler's code, got: $found"
        bad=1
    fi
done
exit $bad
