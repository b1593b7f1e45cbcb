#!/usr/bin/env bash
# Builds ZELA (Release) and packs it as a Debian package, build/zela_<version>_amd64.deb, then runs
# lintian on it. What goes where is in cmake/ZelaPackage.cmake.
set -euo pipefail
source "$(dirname "$0")/common.sh"

"$root/scripts/deps.sh"
build_tree build -DZELA_BUILD_TESTS=OFF
(cd "$root/build" && cpack -G DEB)

deb=$(ls -t "$root"/build/zela_*_amd64.deb | head -n 1)   # the one just packed
echo "== lintian $deb"
lintian "$deb"   # fails on any error; info tags: lintian --display-info
