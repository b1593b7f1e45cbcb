#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang, address and undefined-behaviour checks) in
# build-fuzz/ and runs them.
#
#   scripts/fuzz.sh SECONDS [TARGET...]   fuzzes each target (all by default) for SECONDS, starting
#                                         from its committed corpus, then merges the inputs that
#                                         reach new code into fuzz/corpus/<target>/ (-merge=1).
#   scripts/fuzz.sh --check               replays every committed corpus and runs a short
#                                         deterministic pass of each target (-seed=1); what
#                                         scripts/test.sh runs.
#
# Any crash, leak, hang or sanitizer report stops it with a non-zero exit; libFuzzer saves the
# input under build-fuzz/findings/<target>/.
set -euo pipefail
source "$(dirname "$0")/common.sh"

"$root/scripts/deps.sh" clang-15 libfuzzer-15-dev

# Runs of the deterministic pass, per target: each stays under 30 s on one loaded core (measured
# speeds: typed_delay ~2900 inputs/s, state_blob and vst3_stream ~1400, theme_file ~550,
# settings_file ~75, reaper_view ~55; audio_file ~7 to 10 since its corpus holds inputs that take
# the readers down their slow paths).
declare -A check_runs=(
    [state_blob]=10000
    [vst3_stream]=10000
    [theme_file]=5000
    [settings_file]=1000
    [typed_delay]=20000
    [reaper_view]=600
    [audio_file]=200
)
targets=(state_blob vst3_stream theme_file settings_file typed_delay reaper_view audio_file)

build_tree build-fuzz -DZELA_FUZZ=ON -DCMAKE_C_COMPILER=clang-15 -DCMAKE_CXX_COMPILER=clang++-15

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# run_target <target> <work corpus> <libFuzzer options...>: the target over its committed corpus,
# new inputs going to the work corpus.
run_target() {
    local target=$1 work=$2
    shift 2
    local dictionary="$root/fuzz/dictionaries/$target.dict" findings="$root/build-fuzz/findings/$target/"
    local options=(-timeout=20 -artifact_prefix="$findings" -print_final_stats=1)
    [ -f "$dictionary" ] && options+=(-dict="$dictionary")
    mkdir -p "$work" "$findings" "$root/fuzz/corpus/$target"
    "$root/build-fuzz/fuzz/fuzz_$target" "${options[@]}" "$@" "$work" "$root/fuzz/corpus/$target"
}

if [ "${1:-}" = "--check" ]; then
    for target in "${targets[@]}"; do
        echo "== fuzz_$target: committed corpus, then ${check_runs[$target]} runs from seed 1"
        work=$(mktemp -d)
        run_target "$target" "$work" -seed=1 -runs="${check_runs[$target]}" 2>&1 | tail -n 25
        status=${PIPESTATUS[0]}
        rm -rf "$work"
        [ "$status" -eq 0 ] || { echo "fuzz_$target failed"; exit 1; }
    done
    echo "All fuzz targets passed."
    exit 0
fi

seconds=${1:?"usage: scripts/fuzz.sh SECONDS [TARGET...] | --check"}
shift
[ $# -gt 0 ] && targets=("$@")
for target in "${targets[@]}"; do
    echo "== fuzz_$target for $seconds s"
    work="$root/build-fuzz/corpus/$target"
    run_target "$target" "$work" -max_total_time="$seconds"
    "$root/build-fuzz/fuzz/fuzz_$target" -merge=1 "$root/fuzz/corpus/$target" "$work" 2>&1 | tail -n 2
done
