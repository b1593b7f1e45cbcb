#!/usr/bin/env bash
# Builds the benchmarks and the plug-in bundles (Release) and runs the side-by-side benchmark:
# ZELA's VST3 and LV2 against LSP's delay compensator (package lsp-plugins-lv2, installed here
# when missing), then the Google Benchmarks of the delay stage and the audio callback.
#
#   scripts/bench.sh               as above
#   scripts/bench.sh --hardening [--rounds N]
#                                  builds a second Release tree without Debian's hardening flags
#                                  (build-plain/) and measures both builds' plug-ins side by side,
#                                  in the same rounds (51 unless told)
set -euo pipefail
source "$(dirname "$0")/common.sh"

"$root/scripts/deps.sh" lsp-plugins-lv2

configure() {   # configure <folder> [cmake options...]
    local dir=$1
    shift
    cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" > "$root/$dir.configure.log" 2>&1 \
        || { cat "$root/$dir.configure.log"; exit 1; }
}

configure build -DZELA_BUILD_TESTS=ON
cmake --build "$root/build" --parallel "$jobs" --target zela_side_by_side zela_bench
artefacts="$root/build/host/Zela_artefacts/Release"

if [ "${1:-}" = "--hardening" ]; then
    configure build-plain -DZELA_BUILD_TESTS=OFF -DZELA_HARDENING=OFF
    cmake --build "$root/build-plain" --parallel "$jobs" --target Zela_VST3 Zela_LV2
    echo "== Side by side: the build without hardening, then the hardened one"
    exec "$root/build/bench/zela_side_by_side" "${@:2}" \
        "$root/build-plain/host/Zela_artefacts/Release=plain" "$artefacts=hardened"
fi

echo "== Side by side (plug-ins hosted through JUCE)"
"$root/build/bench/zela_side_by_side" "$artefacts"
echo
echo "== Delay stage and audio callback (Google Benchmark)"
"$root/build/bench/zela_bench"
