#!/usr/bin/env bash
# Regenerates the evaluation set and scores the estimator on it:
#   tools/align-eval/run.sh [build folder] [zela-align-eval options]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"; shift || true
"$here/setup.sh"
cmake --build "$build" --target ZelaAlignEval
nice -n 10 "$build/tools/align-eval/ZelaAlignEval_artefacts/Release/zela-align-eval" "$@"
