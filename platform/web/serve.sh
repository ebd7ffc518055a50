#!/usr/bin/env bash
# Serves build-web/dist on the loopback interface and prints the address.
#
#   platform/web/serve.sh [--port N] [--no-build]
#
# Brings the page up to date with build.sh first (quick when nothing
# changed) unless --no-build. Port 0 (the default) picks a free port.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
port=0
build=1
while [ $# -gt 0 ]; do
    case "$1" in
        --port) port="$2"; shift 2 ;;
        --build) build=1; shift ;;
        --no-build) build=0; shift ;;
        *) echo "usage: $0 [--port N] [--no-build]" >&2; exit 2 ;;
    esac
done
if [ "$build" = 1 ] || [ ! -f "$root/build-web/dist/index.html" ]; then
    "$here/build.sh"
fi
exec node "$here/serve.mjs" "$root/build-web/dist" --port "$port"
