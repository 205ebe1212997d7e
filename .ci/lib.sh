# Sourced by the project's scripts: their one way to fail, and their check
# for a tool that must be there. Only .ci/install-deps installs anything.

# die MESSAGE...: says what went wrong, under the script's name, and exits 1.
die() {
  echo "${0#./}: $*" >&2
  exit 1
}

# present THING: whether THING, a command or a path (which may hold
# wildcards), is there.
present() {
  if [[ $1 == /* ]]; then
    compgen -G "$1" >/dev/null
  else
    command -v "$1" >/dev/null
  fi
}

# installed PACKAGE: whether the Debian package is installed.
installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# require THING PACKAGE: dies unless THING is present, naming the Debian
# package that brings it.
require() {
  present "$1" ||
    die "$1 is missing: install $2 (apt-get install $2, or .ci/install-deps for everything)"
}
