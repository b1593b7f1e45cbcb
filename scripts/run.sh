#!/usr/bin/env bash
# Builds ZELA (Release), installs the VST3 into ~/.vst3, the LV2 into ~/.lv2 and the Standalone
# into ~/.local/bin, then loads the installed plug-ins as a host would and prints what it sees, and
# ends with the main job: aligning the example kick drum pair with zela-align.
set -euo pipefail
source "$(dirname "$0")/common.sh"

"$root/scripts/deps.sh"
build_tree build -DZELA_BUILD_TESTS=OFF

artefacts="$root/build/host/Zela_artefacts/Release"
install_copy() {   # install_copy <source> <destination folder>
    mkdir -p "$2"
    rm -rf "$2/$(basename "$1")"
    cp -R "$1" "$2/"
    echo "installed $2/$(basename "$1")"
}
install_copy "$artefacts/VST3/ZELA.vst3" "$HOME/.vst3"
install_copy "$artefacts/LV2/ZELA.lv2" "$HOME/.lv2"
install_copy "$artefacts/Standalone/ZELA" "$HOME/.local/bin"

"$root/build/tools/probe/zela-probe" --vst3 "$HOME/.vst3/ZELA.vst3" --lv2 "$HOME/.lv2"

echo
echo "zela-align --reference examples/kick_in.wav examples/kick_out.wav"
cd "$root"
build/align/ZelaAlign_artefacts/Release/zela-align --reference examples/kick_in.wav examples/kick_out.wav
