#!/usr/bin/env bash
# Regenerates the evaluation set and scores the estimator on it:
#   tools/align-eval/run.sh [build folder] [zela-align-eval options]
# With SHARDS=N the pairs are split into N runs side by side (each saved to shard-I-of-N.txt in
# the current folder), whose judgements are then merged into one table.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"; shift || true
"$here/setup.sh"
cmake --build "$build" --target ZelaAlignEval
eval="$build/tools/align-eval/ZelaAlignEval_artefacts/Release/zela-align-eval"
shards="${SHARDS:-1}"
if [ "$shards" -le 1 ]; then
    exec nice -n 10 "$eval" "$@"
fi
pids=()
for ((i = 0; i < shards; i++)); do
    nice -n 10 "$eval" "$@" --shard "$i/$shards" --save "shard-$i-of-$shards.txt" > "shard-$i-of-$shards.log" &
    pids+=("$!")
done
for pid in "${pids[@]}"; do wait "$pid"; done
files=()
for ((i = 0; i < shards; i++)); do files+=("shard-$i-of-$shards.txt"); done
"$eval" --merge "${files[@]}"
