# What the checks of the release files share; each check sources it:
#   tests/release/CHECK.sh SOURCE_DIR BUILD_DIR VERSION WORK_DIR
# SOURCE_DIR/build/release-files holds the release; BUILD_DIR is the build
# running the checks, a native one of the same sources; WORK_DIR, the
# check's scratch folder, is made empty first.
set -euo pipefail
source_dir=$(realpath "$1")
build=$(realpath "$2")
version=$3
work=$4
files=$source_dir/build/release-files
rm -rf "$work" && mkdir -p "$work" && work=$(realpath "$work")

fail() { echo "$*" >&2; exit 1; }

# The path list of the example listing, as this build writes it.
expected=$work/expected.lst
(cd "$source_dir/examples" && "$build/lstpaths" "$expected")

# A program of this version converts the example listing as the build does.
check_program() { # program [emulator...]
  local program=$1; shift
  (cd "$source_dir/examples" && "$@" "$program" "$work/paths.lst")
  cmp "$work/paths.lst" "$expected" || fail "$program converts the example otherwise"
  strings "$program" | grep -x "lstpaths $version" >/dev/null || fail "no \"lstpaths $version\" in $program"
}

# An installed tree: the program, its man page (without a warning), the
# README (compressed in the .deb, as debhelper does), the copyright and the
# changelog.
check_tree() { # root
  local root=$1 file warnings
  for file in bin/lstpaths share/man/man1/lstpaths.1.gz \
              share/doc/lstpaths/copyright share/doc/lstpaths/changelog.gz; do
    [ -f "$root/$file" ] || fail "missing $file under $root"
  done
  compgen -G "$root/share/doc/lstpaths/README.md*" >/dev/null || fail "no README under $root"
  check_program "$root/bin/lstpaths"
  warnings=$(MANWIDTH=80 man --warnings -l "$root/share/man/man1/lstpaths.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man --warnings on $root's page: $warnings"
  echo "$root holds bin/lstpaths, the man page, the README, copyright and changelog"
}

# hardening-check: every check must pass but two, whose report is shown:
# its Fortify heuristic fails a program whose every fortifiable call is
# proven in bounds when it is compiled (glibc's wrappers then call the plain
# function), as its manual says; and control-flow protection needs the C
# library's start files to carry it, which Debian 12's do not (nor do its
# own /usr/bin/ls and cat).
check_hardening() { # program
  hardening-check --verbose "$1" || true
  hardening-check --nofortify --nocfprotection "$1"
}

# Debian's own check: no error or warning may remain; its notes (info level)
# are shown.
check_lintian() { # deb
  local report
  lintian --display-info --fail-on error,warning "$1" 2>&1 | grep -v '^running with root privileges' || true
  report=$(lintian --fail-on error,warning "$1" 2>&1 | grep -E '^[EW]: ' || true)
  [ -z "$report" ] || fail "lintian: $report"
  lintian --fail-on error,warning "$1" >/dev/null 2>&1 || fail "lintian failed on $1"
  echo "lintian reports no error or warning on $1"
}
