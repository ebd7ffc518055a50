#!/usr/bin/env bash
# The browser test of the web build: builds the page, installs the test's
# one package (playwright-core; no browser download: Debian's chromium is
# used), serves the page on 127.0.0.1 and runs the test. Non-zero on failure.
#
#   platform/web/test/run.sh                 build and test
#   CB_WEB_SKIP_BUILD=1 .../run.sh           test the page already in build-web/dist
#   CB_UPDATE_REFERENCE=1 .../run.sh         write a new reference picture (look at it!)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if [ "${CB_WEB_SKIP_BUILD:-0}" != 1 ]; then
    "$here/../build.sh"
fi

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
# Debian's chromium (never a downloaded browser), and the fonts the
# reference picture was drawn with (the page's CJK-first stack).
missing=()
[ -x "${CB_CHROMIUM:-/usr/bin/chromium}" ] || missing+=(chromium)
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
dpkg-query -W -f='${Status}' fonts-noto-cjk 2>/dev/null | grep -q "install ok installed" || missing+=(fonts-noto-cjk)
if [ ${#missing[@]} -gt 0 ]; then
    echo "[web test] installing ${missing[*]}"
    as_root apt-get -o DPkg::Lock::Timeout=900 update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ ! -f "$here/node_modules/playwright-core/package.json" ]; then
    echo "[web test] installing playwright-core"
    (cd "$here" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-package-lock --no-audit --no-fund --loglevel=error)
fi

cd "$here"
status=0
node web.test.mjs || status=1
node weight.test.mjs || status=1
# The start page on its own: files that do not arrive, the installable app.
node start.test.mjs || status=1
exit $status
