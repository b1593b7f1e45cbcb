#!/usr/bin/env bash
# Builds ZELA with its tests and runs every test through CTest: the Release build (unit tests,
# the real-host check of the built VST3 and LV2, lv2_validate, and the plug-in in real Linux hosts:
# Ardour and jalv, label "hosts", required here), then the unit tests again under
# AddressSanitizer + UBSan, the threaded tests under ThreadSanitizer, and last the fuzz targets
# over their committed corpora (scripts/fuzz.sh --check). Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "$0")/common.sh"

# The real hosts of the "hosts" tests (tests/hosts): Ardour, jalv on JACK, and the X tools that
# photograph jalv's window.
"$root/scripts/deps.sh" ardour jalv jackd2 x11-utils x11-apps netpbm

# Windows need a display: use Xvfb when there is none. The window tests register the window
# manager's atoms that a bare Xvfb lacks (see tests/support/WindowManagerAtoms.h); -noreset keeps
# the server from dropping them between two test processes when the last client leaves.
run_ctest() {
    local dir=$1
    shift
    local ctest_cmd=(ctest --test-dir "$root/$dir" --output-on-failure "$@")
    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "${ctest_cmd[@]}"
    else
        "${ctest_cmd[@]}"
    fi
}

# run.sh configures build/ without the tests and CMake's cache keeps that: say ON explicitly.
echo "== Release build and tests"
build_tree build -DZELA_BUILD_TESTS=ON
ZELA_REQUIRE_HOSTS=1 run_ctest build --no-tests=error --parallel "$jobs"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
build_tree build-asan -DZELA_BUILD_TESTS=ON -DZELA_BUILD_PLUGIN_FORMATS=OFF -DZELA_SANITIZERS=address,undefined
UBSAN_OPTIONS=print_stacktrace=1 run_ctest build-asan --no-tests=error

echo "== ThreadSanitizer (threaded tests)"
ZELA_BUILD_TARGET=zela_threaded_tests build_tree build-tsan -DZELA_BUILD_TESTS=ON -DZELA_BUILD_PLUGIN_FORMATS=OFF -DZELA_SANITIZERS=thread
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" run_ctest build-tsan -L threads --no-tests=ignore

echo "== Fuzz targets: committed corpora and regression inputs, then a short deterministic pass"
"$root/scripts/fuzz.sh" --check

echo "All test stages passed."
