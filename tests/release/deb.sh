#!/usr/bin/env bash
# The .deb (dpkg-buildpackage's, from the source tarball): its fields, its
# tree, Debian's hardening and lintian, and its compressed man page and
# changelog, the same bytes as this build's, made again.
source "$(dirname "$0")/common.sh"
deb=$files/lstpaths_${version}_amd64.deb
dpkg-deb -f "$deb" Package Version Depends Description
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the .deb is not of version $version"
dpkg-deb -x "$deb" "$work/deb"
check_tree "$work/deb/usr"
check_hardening "$work/deb/usr/bin/lstpaths"
check_lintian "$deb"
rm -f "$build"/compressed/*.gz && cmake --build "$build" --target compressed_docs >/dev/null
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man1/lstpaths.1.gz | cmp - "$build/compressed/lstpaths.1.gz"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/lstpaths/changelog.gz | cmp - "$build/compressed/changelog.gz"
echo "the compressed man page and changelog build to the same bytes again"
