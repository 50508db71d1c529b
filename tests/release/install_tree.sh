#!/usr/bin/env bash
# This build installed into a prefix, and the README's man -l command run as
# it stands there, from the top of the sources (after the release preset's
# build, which CI makes first).
source "$(dirname "$0")/common.sh"
cmake --install "$build" --prefix "$work/install"
check_tree "$work/install"
man_page=$(grep -oE '`man -l build/[^`]+`' "$source_dir/README.md" | tr -d '`') || fail "README shows no man -l"
echo "$man_page"
page=$(cd "$source_dir" && MANWIDTH=80 bash -c "$man_page")
grep -q "lstpaths $version" <<<"$page" || fail "$man_page shows no lstpaths $version"
echo "the install tree is whole, and $man_page shows the page"
