#!/usr/bin/env bash
# Builds the browser game into build-web/dist/ (a static folder).
#
#   platform/web/build.sh            build (Release)
#   CB_WEB_BUILD_TYPE=Debug ...      another build type
#   CB_WEB_NO_HOST_ASSETS=1 ...      do not run the host build for sprites and sounds
#
# Steps: make sure Emscripten is installed, let the host build paint the
# sprites and make the sounds (when it can), configure and build the web
# tree with emcmake, put the page together.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
host_build="$root/build"
web_build="$root/build-web"
build_type="${CB_WEB_BUILD_TYPE:-Release}"
jobs="${CB_JOBS:-$(nproc 2>/dev/null || echo 2)}"

say() { printf '[web] %s\n' "$*"; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# 1. Emscripten (Debian's package) and node.
if ! command -v emcc >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1; then
    say "installing emscripten (Debian package)"
    as_root apt-get -o DPkg::Lock::Timeout=900 update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq emscripten nodejs
fi
# Debian's emcc needs its node modules on the path to link.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
if ! emcc --version >/dev/null 2>&1; then
    say "emcc is installed but does not run:"
    emcc --version || true
    exit 1
fi
# The game's score type is Boost's header-only multiprecision.
if [ ! -f /usr/include/boost/multiprecision/cpp_int.hpp ]; then
    say "installing Boost headers"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq libboost-dev
fi

# 2. Sprites and sounds from the host build. When the whole host tree does
#    not build (it is shared, and may be mid-change), each tool is built on
#    its own under build-web/host-tools; a tool that fails there too leaves
#    the page without its files, not without a build.
mkdir -p "$web_build/logs"
sprites_dir="$host_build/assets/sprites"
sounds_dir="$host_build/assets/sounds"
if [ "${CB_WEB_NO_HOST_ASSETS:-0}" != 1 ]; then
    if [ ! -f "$host_build/CMakeCache.txt" ]; then
        say "configuring the host build in $host_build (for the asset tools)"
        cmake -S "$root" -B "$host_build" >"$web_build/logs/host-configure.log" 2>&1 ||
            say "host configure failed (see $web_build/logs/host-configure.log)"
    fi
    # tool  target  output folder name
    for job in "artgen artgen_sprites sprites" "soundgen soundgen_sounds sounds"; do
        set -- $job
        tool="$1" target="$2" kind="$3"
        built=0
        if [ -f "$host_build/CMakeCache.txt" ]; then
            say "host build: $target"
            if cmake --build "$host_build" --target "$target" -j "$jobs" >"$web_build/logs/host-$target.log" 2>&1; then
                built=1
            fi
        fi
        if [ "$built" = 1 ]; then
            rm -f "$web_build/host-tools/$tool/assets/$kind.fresh"
        elif [ -f "$root/tools/$tool/CMakeLists.txt" ]; then
            say "host build of $target failed (see $web_build/logs/host-$target.log); building $tool on its own"
            alone="$web_build/host-tools/$tool"
            if cmake -S "$root/tools/$tool" -B "$alone" -DCMAKE_BUILD_TYPE=Release >"$web_build/logs/$tool-alone.log" 2>&1 &&
               cmake --build "$alone" --target "$target" -j "$jobs" >>"$web_build/logs/$tool-alone.log" 2>&1; then
                built=1
                touch "$alone/assets/$kind.fresh"
            else
                say "$tool does not build on its own either (see $web_build/logs/$tool-alone.log)"
            fi
        fi
        if [ "$built" = 0 ]; then
            say "no fresh $kind: the page takes what was made before, if anything"
        fi
    done
fi
# Each kind comes from the tool built on its own when that is what last
# made it (its marker), else from the host build.
[ -f "$web_build/host-tools/artgen/assets/sprites.fresh" ] && sprites_dir="$web_build/host-tools/artgen/assets/sprites"
[ -f "$web_build/host-tools/soundgen/assets/sounds.fresh" ] && sounds_dir="$web_build/host-tools/soundgen/assets/sounds"

# 2b. The page's own text font, cut to the glyphs of the language table, so
#     the page never depends on the fonts of the visitor's machine.
fonts_dir="$web_build/fonts"
font_python=""
for py in python3 /usr/bin/python3; do
    if command -v "$py" >/dev/null 2>&1 && "$py" -c 'import fontTools.subset, brotli' >/dev/null 2>&1; then
        font_python="$py"
        break
    fi
done
if [ -z "$font_python" ] || [ ! -f /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc ]; then
    say "installing fonttools and the CJK fonts (Debian packages)"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends \
        python3-fonttools python3-brotli fonts-noto-cjk
    font_python=/usr/bin/python3
fi
say "text font"
"$font_python" "$root/tools/webfont/make_webfont.py" --table "$root/assets/tables/language_table.csv" --out "$fonts_dir"

# 3. The web tree. platform/web is attached by attach.cmake unless the
#    top-level CMakeLists adds it itself.
if [ ! -f "$web_build/CMakeCache.txt" ] || [ "${CB_WEB_RECONFIGURE:-0}" = 1 ]; then
    say "configuring $web_build ($build_type)"
    emcmake cmake -S "$root" -B "$web_build" \
        -DCMAKE_BUILD_TYPE="$build_type" \
        -DCMAKE_PROJECT_INCLUDE="$here/attach.cmake" \
        -DCB_WEB_ASSETS="$host_build/assets" >"$web_build/logs/configure.log" 2>&1 || {
        cat "$web_build/logs/configure.log"
        exit 1
    }
fi
say "building citybricks_web"
cmake --build "$web_build" --target citybricks_web citybricks_sound -j "$jobs"

# 4. The page.
node "$here/tools/assemble.mjs" \
    --module "$web_build/platform/web" \
    --shell "$here/shell" \
    --sprites "$sprites_dir" \
    --sounds "$sounds_dir" \
    --fonts "$fonts_dir" \
    --out "$web_build/dist"
say "done: $web_build/dist (serve it with platform/web/serve.sh)"
