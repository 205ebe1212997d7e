# Sourced by the test scripts.
source "$(dirname "${BASH_SOURCE[0]}")/../.ci/lib.sh"

# expect_same_as_built PROGRAM BUILD: PROGRAM, installed or unpacked, must
# write what the program built in BUILD writes, and exit 0; the transcript
# tests show what that is.
expect_same_as_built() {
  local input='x 1 y 2 x 3' output expected status=0
  output=$(printf '%s' "$input" | "$1") || status=$?
  expected=$(printf '%s' "$input" | "$2/symtab")
  if [ "$output" != "$expected" ] || [ "$status" -ne 0 ]; then
    echo "$1 wrote (status $status):"
    printf '%s\n' "$output"
    exit 1
  fi
}
