#!/usr/bin/env bash
# Installs the real recordings the evaluation set is built from (Debian packages): drum kits,
# instrument samples and loops, and spoken words. Only this harness needs them.
set -euo pipefail
packages=(hydrogen-drumkits sonic-pi-samples alsa-utils)
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" > /dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
