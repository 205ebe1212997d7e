#!/usr/bin/env bash
# Installs the build into an empty prefix, then runs the installed program and
# renders the installed manual page, which must give no warnings.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
require man man-db
require groff groff-base
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

expect_same_as_built "$prefix/bin/symtab" "$build"

page=$(MANPATH="$prefix/share/man" man -w symtab)
if [ "$page" != "$prefix/share/man/man1/symtab.1.gz" ]; then
  echo "man found '$page' instead of the installed page"
  exit 1
fi
warnings=$(gzip -dc "$page" | groff -man -Tutf8 -ww -z 2>&1)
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
