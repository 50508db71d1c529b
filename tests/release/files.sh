#!/usr/bin/env bash
# Every release file is there, and SHA256SUMS holds their sums.
source "$(dirname "$0")/common.sh"
for name in "lstpaths_${version}_amd64.deb" "lstpaths-${version}.tar.gz" "lstpaths-${version}-win"{64,32}.zip LSTPATHS.ZIP \
            "lstpaths-${version}-linux-"{x86_64,i686,armhf,aarch64}.tar.gz; do
  [ -f "$files/$name" ] || fail "no $name among the release files"
done
cd "$files" && ls -l && sha256sum -c SHA256SUMS
