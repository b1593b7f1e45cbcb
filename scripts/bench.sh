#!/usr/bin/env bash
# Builds the benchmarks and the plug-in bundles (Release) and runs the side-by-side benchmark:
# ZELA's VST3 and LV2 against LSP's delay compensator (package lsp-plugins-lv2, installed here
# when missing), then the Google Benchmarks of the delay stage and the audio callback.
set -euo pipefail
source "$(dirname "$0")/common.sh"

"$root/scripts/deps.sh" lsp-plugins-lv2

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release > "$root/build.configure.log" 2>&1 \
    || { cat "$root/build.configure.log"; exit 1; }
cmake --build "$root/build" --parallel "$jobs" --target zela_side_by_side zela_bench

echo "== Side by side (plug-ins hosted through JUCE)"
"$root/build/bench/zela_side_by_side" "$root/build/host/Zela_artefacts/Release"
echo
echo "== Delay stage and audio callback (Google Benchmark)"
"$root/build/bench/zela_bench"
