#!/usr/bin/env bash
# Makes the Debian package from the build, checks what it holds and what it
# depends on, unpacks it into an empty directory and runs the program it
# holds. Nothing is installed on the machine.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
require cpack cmake
require dpkg-deb dpkg
require dpkg-shlibdeps dpkg-dev
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
packages=("$work"/symtab_*.deb)
[ -f "${packages[0]}" ] || { echo "cpack made no package"; cat "$work/cpack.log"; exit 1; }
package=${packages[0]}

contents=$(dpkg-deb -c "$package" | awk '{ print $6 }')
for file in ./usr/bin/symtab ./usr/share/man/man1/symtab.1.gz; do
  grep -qx "$file" <<<"$contents" || { echo "the package lacks $file:"; echo "$contents"; exit 1; }
done

# The C and C++ runtimes, and nothing else.
depends=$(dpkg-deb -f "$package" Depends)
names=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
for runtime in libc6 libstdc++6; do
  grep -qxF "$runtime" <<<"$names" || { echo "Depends lacks $runtime: $depends"; exit 1; }
done
others=$(grep -vxF -e libc6 -e libgcc-s1 -e libstdc++6 <<<"$names" || true)
[ -z "$others" ] || { echo "Depends names more than the runtimes: $depends"; exit 1; }
for field in Version Section Maintainer Description; do
  [ -n "$(dpkg-deb -f "$package" "$field")" ] || { echo "the package has no $field"; exit 1; }
done
[ "$(dpkg-deb -f "$package" Section)" = utils ] || { echo "the package is not in utils"; exit 1; }

dpkg-deb -x "$package" "$work/root"
expect_same_as_built "$work/root/usr/bin/symtab" "$build"

echo "$(basename "$package") holds a working symtab and its manual page"
