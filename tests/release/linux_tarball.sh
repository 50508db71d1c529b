#!/usr/bin/env bash
# The x86-64 Linux .tar.gz: the install tree, the license beside the README.
# (static_programs.cmake checks every processor's program.)
source "$(dirname "$0")/common.sh"
tar -xzf "$files/lstpaths-${version}-linux-x86_64.tar.gz" -C "$work"
tree=$work/lstpaths-${version}-linux-x86_64
check_tree "$tree"
[ -f "$tree/share/doc/lstpaths/LICENSE" ] || fail "no LICENSE in the tar.gz"
