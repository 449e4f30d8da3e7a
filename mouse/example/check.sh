#!/usr/bin/env bash
# Runs the example under its script and compares what it printed.
# Usage: check.sh PROGRAM SCRIPT
set -u
expected=$'buttons 1 at column 11 row 7\nbuttons 2 at column 80 row 25'
got=$(VPC_DISPLAY=headless VPC_SCRIPT="$2" VPC_TEXT=80x25 VPC_MOUSE=present "$1")
code=$?
if [ $code -ne 0 ]; then echo "expected exit code 0, got $code"; exit 1; fi
if [ "$got" != "$expected" ]; then printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$got"; exit 1; fi
