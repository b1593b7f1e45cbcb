# Shared by run.sh and test.sh: the repository root, the build settings and a configure+build step.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
export CCACHE_BASEDIR="$root"

# build_tree <folder> [cmake options...]: configures (Release, Ninja) and builds everything there,
# or only the target named by ZELA_BUILD_TARGET.
build_tree() {
    local dir=$1
    shift
    cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" > "$root/$dir.configure.log" 2>&1 \
        || { cat "$root/$dir.configure.log"; return 1; }
    cmake --build "$root/$dir" --parallel "$jobs" ${ZELA_BUILD_TARGET:+--target "$ZELA_BUILD_TARGET"}
}
