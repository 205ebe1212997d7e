#!/usr/bin/env bash
# Merges the coverage counters that every process of the suite wrote, the
# program's and the in-process suites', and reports the line and branch
# coverage of src/ into BUILD/coverage.txt, which it also prints.
#
#   tests/coverage_report.sh BUILD SOURCE
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1 source=$2
require llvm-profdata llvm
require llvm-cov llvm

profiles=("$build"/profiles/*.profraw)
[ -f "${profiles[0]}" ] || { echo "no process wrote coverage counters into $build/profiles"; exit 1; }
# A process whose file size was limited may have left its counters cut short.
llvm-profdata merge -sparse -failure-mode=all "${profiles[@]}" -o "$build/coverage.profdata"
objects=()
for test in "$build"/tests/*_test; do
  objects+=(-object "$test")
done
llvm-cov report "$build/symtab" "${objects[@]}" -instr-profile="$build/coverage.profdata" \
  "$source/src" >"$build/coverage.txt"
cat "$build/coverage.txt"
