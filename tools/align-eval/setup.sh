#!/usr/bin/env bash
# Installs the real recordings the evaluation set is built from (Debian packages): drum kits,
# instrument samples and loops, spoken words and voiced dialogue. Only this harness needs them.
set -euo pipefail
packages=(hydrogen-drumkits sonic-pi-samples alsa-utils fillets-ng-data)
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" > /dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
