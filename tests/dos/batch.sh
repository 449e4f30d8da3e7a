# batch.sh - sourced by the DOSBox tests that write a batch file of their own.

# rc_check NAME CODE: batch lines that write CODE into NAME.RC when the
# program just run ended with exactly CODE (ERRORLEVEL n is true for n and
# above, so the test for CODE + 1 skips it first).
rc_check() {
  local name=$1 code=$2
  [ "$code" -lt 255 ] && echo "IF ERRORLEVEL $((code + 1)) GOTO N$name"
  echo "IF ERRORLEVEL $code ECHO $code> $name.RC"
  echo ":N$name"
}
