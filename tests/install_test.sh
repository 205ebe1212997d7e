#!/usr/bin/env bash
# Installs the build into an empty prefix, then runs the installed program and
# renders the installed manual page, which must give no warnings.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
output=$(printf 'x 1\n' | "$prefix/bin/symtab") || status=$?
expected='Symbol Table
Instructions:
To insert: Enter a key string and then an integer value.
key? value ? Inserting key:val x:1
x:1, 
testLinks() printing forward, then backward: x:1, 
testLinks(): Next and Prev links look great!
key? '
if [ "$output" != "$expected" ] || [ "$status" -ne 0 ]; then
  echo "installed symtab wrote (status $status):"
  printf '%s\n' "$output"
  exit 1
fi

page=$(MANPATH="$prefix/share/man" man -w symtab)
if [ "$page" != "$prefix/share/man/man1/symtab.1" ]; then
  echo "man found '$page' instead of the installed page"
  exit 1
fi
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
  echo "the manual page renders with warnings:"
  echo "$warnings"
  exit 1
fi
if ! MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q 'symtab - an interactive symbol table'; then
  echo "the manual page does not render its NAME section"
  exit 1
fi
echo "installed symtab and its manual page work"
