#!/usr/bin/env bash
# Renders every picture under docs/ again from the real windows of a fresh Release build:
#   docs/window*.png, docs/theme-editor.png   the plug-in window and the theme editor
#                                             (tests/editor/DocsPictureTests.cpp, which fails when
#                                             these no longer match the window)
#   docs/reaper-panel.png                     the REAPER panel view, painted for the stand-in host
#   docs/standalone.png                       the Standalone's window, photographed from the X server
#   docs/jalv-gtk3.png                        the plug-in inside jalv.gtk3, photographed by the jalv test
# Windows are rendered under Xvfb when there is no display.
set -euo pipefail
source "$(dirname "$0")/common.sh"

"$root/scripts/deps.sh" jalv jackd2 x11-utils x11-apps netpbm

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELA_BUILD_TESTS=ON > "$root/build.configure.log" 2>&1 \
    || { cat "$root/build.configure.log"; exit 1; }
cmake --build "$root/build" --parallel "$jobs" \
    --target zela_editor_tests zela_reaper_standin zela_standalone_check zela-host-signals Zela_LV2

# picture <ctest name pattern>: runs the tests that render or photograph, on a display.
picture() {
    local ctest_cmd=(ctest --test-dir "$root/build" --output-on-failure -R "$1")
    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "${ctest_cmd[@]}"
    else
        "${ctest_cmd[@]}"
    fi
}

echo "== the plug-in window and the theme editor"
ZELA_REFRESH_DOCS_PICTURES=1 picture '^DocsPictureTest\.'

echo "== the REAPER panel, the Standalone and jalv.gtk3"
review="$root/build/tests"
mkdir -p "$review/reaper/review"   # the stand-in host writes its panels there but makes no folder
picture '^StandInReaper\.PaintsPanelsForReview$|^StandaloneWindow\.|^hosts_jalv_lv2$'
cp "$review/reaper/review/reaper-wide-482x130.png" "$root/docs/reaper-panel.png"
cp "$review/standalone/review/standalone.png" "$root/docs/standalone.png"
cp "$review/hosts/review/jalv-gtk3.png" "$root/docs/jalv-gtk3.png"

echo "Pictures under docs/ rendered again:"
ls -l "$root"/docs/*.png
