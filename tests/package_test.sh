#!/usr/bin/env bash
# Makes the Debian package twice, from two copies of the source at different
# paths and at different times, and checks that both are the same bytes; that
# Debian's checker finds no error and no warning in it; what it holds and
# depends on; that its program is hardened; and, unpacked into an empty
# directory, that its program runs. Nothing is installed on the machine.
#
#   tests/package_test.sh BUILD SOURCE VERSION
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1 source=$2 version=$3
require cpack cmake
require dpkg-deb dpkg
require dpkg-shlibdeps dpkg-dev
require dpkg-parsechangelog dpkg-dev
require lintian lintian
require hardening-check devscripts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# make_package COPY: copies the source to COPY, with its git history but none
# of its builds, and makes the package there as the README says.
make_package() {
  mkdir -p "$1"
  tar -C "$source" --exclude='./build*' -cf - . | tar -C "$1" -xf -
  # Nothing of when the files were written may reach the package.
  find "$1" -exec touch {} +
  (cd "$1" && cmake --workflow --preset package) >"$1.log" 2>&1 || { cat "$1.log"; exit 1; }
}
make_package "$work/first"
sleep 1
make_package "$work/second/elsewhere"

packages=("$work"/first/build-package/symtab_*.deb)
[ -f "${packages[0]}" ] || { echo "cpack made no package"; cat "$work/first.log"; exit 1; }
package=${packages[0]}
again=$work/second/elsewhere/build-package/$(basename "$package")
cmp "$package" "$again" || {
  echo "two builds of the same source gave different packages:"
  diff <(dpkg-deb -c "$package") <(dpkg-deb -c "$again") || true
  exit 1
}
dbgsym=("$work"/first/build-package/symtab-dbgsym_*.ddeb)
[ -f "${dbgsym[0]}" ] || { echo "cpack made no -dbgsym package"; exit 1; }

# Errors and warnings fail; information and pedantic notes are shown only.
lintian -I -E --pedantic "$package" >"$work/lintian.log" 2>&1 || true
if grep -E '^[EW]: ' "$work/lintian.log"; then
  echo "lintian finds fault with $(basename "$package")"
  exit 1
fi

contents=$(dpkg-deb -c "$package" | awk '{ print $6 }')
for file in ./usr/bin/symtab ./usr/share/man/man1/symtab.1.gz \
  ./usr/share/doc/symtab/copyright ./usr/share/doc/symtab/changelog.gz; do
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
[ "$(dpkg-deb -f "$package" Section)" = utils ] || { echo "the package is not in utils"; exit 1; }

dpkg-deb -x "$package" "$work/root"
doc=$work/root/usr/share/doc/symtab

# The version is written once, in project(); the changelog takes it from there.
gzip -dc "$doc/changelog.gz" >"$work/changelog"
logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
[ "$logged" = "$version" ] || { echo "the changelog is for $logged, project() says $version"; exit 1; }
[ "$(dpkg-deb -f "$package" Version)" = "$version" ] || { echo "the package is not $version"; exit 1; }
grep -qx 'Copyright: 2026 The symtab authors' "$doc/copyright" &&
  grep -qx 'License: Expat' "$doc/copyright" ||
  { echo "the copyright file does not give the licence:"; cat "$doc/copyright"; exit 1; }

hardening-check --nocfprotection "$work/root/usr/bin/symtab" >"$work/hardening.log" ||
  { cat "$work/hardening.log"; exit 1; }
expect_same_as_built "$work/root/usr/bin/symtab" "$build"

# No dependency that the build drops, and a maintainer set as the README
# says reaches the control file and the changelog both; an edit of the
# changelog's template reaches the changelog at the next build.
if grep -i 'circular' "$work/first.log"; then
  echo "the build drops a dependency"
  exit 1
fi
maintainer='Jane Doe <jane@example.org>'
(cd "$work/first" && cmake --preset package -DSYMTAB_MAINTAINER="$maintainer" &&
  sed -i 's/First release/The first release/' packaging/changelog.in &&
  cmake --workflow --preset package) >"$work/maintainer.log" 2>&1 ||
  { cat "$work/maintainer.log"; exit 1; }
[ "$(dpkg-deb -f "$package" Maintainer)" = "$maintainer" ] ||
  { echo "the control file names $(dpkg-deb -f "$package" Maintainer)"; exit 1; }
dpkg-deb --fsys-tarfile "$package" | tar -xOf - ./usr/share/doc/symtab/changelog.gz |
  gzip -dc >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Maintainer)" = "$maintainer" ] ||
  { echo "the changelog still names another maintainer:"; cat "$work/changelog"; exit 1; }
grep -q 'The first release' "$work/changelog" ||
  { echo "the changelog does not take its template's edit:"; cat "$work/changelog"; exit 1; }

echo "$(basename "$package") is the same bytes twice, passes lintian and holds a hardened symtab"
