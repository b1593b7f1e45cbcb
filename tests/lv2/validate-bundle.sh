#!/usr/bin/env bash
# Runs lv2_validate on a bundle and fails on any error that is not one of the known errors of
# JUCE's own LV2 generator (listed, one extended regular expression a line, beside this script).
set -euo pipefail

bundle=$1
known="$(dirname "$0")/juce-generator-errors.txt"

for tool in lv2_validate sord_validate; do
    command -v "$tool" > /dev/null || { echo "$tool is missing (packages lv2-dev and sordi)"; exit 1; }
done
[ -f "$bundle/manifest.ttl" ] || { echo "no LV2 bundle at $bundle"; exit 1; }

# One line per error: the message, then subject | predicate | object.
errors=$( (lv2_validate "$bundle"/*.ttl 2>&1 || true) \
    | awk '/^error:/ { if (e) print e; e = $0; next }
           /^(Found|Skipping)/ { next }
           e && NF { gsub (/^ +/, ""); e = e " | " $0 }
           END { if (e) print e }')

patterns=$(grep -vE '^(#|$)' "$known")
unexpected=$(printf '%s\n' "$errors" | grep -vE -e "$patterns" | grep . || true)
expected=$(printf '%s\n' "$errors" | grep -cE -e "$patterns" || true)

echo "lv2_validate: $expected known JUCE generator errors"
if [ -n "$unexpected" ]; then
    printf 'Unexpected lv2_validate errors:\n%s\n' "$unexpected"
    exit 1
fi
