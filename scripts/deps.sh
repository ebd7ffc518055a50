#!/usr/bin/env bash
# Installs the Debian packages the game needs, when any is missing.
# Usage: scripts/deps.sh [host|web|all]
set -euo pipefail
want=${1:-host}
host_pkgs=(cmake g++ make pkg-config libsdl2-dev libsdl2-mixer-dev libcairo2-dev libpango1.0-dev
           libsqlite3-dev libboost-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev
           fonts-noto-cjk fonts-dejavu-core xvfb xauth xdotool)
web_pkgs=(emscripten chromium nodejs npm python3-fonttools python3-brotli webp)
pkgs=("${host_pkgs[@]}")
case "$want" in
  web) pkgs=("${web_pkgs[@]}") ;;
  all) pkgs+=("${web_pkgs[@]}") ;;
esac
missing=()
for p in "${pkgs[@]}"; do
  # npm and nodejs may come from elsewhere on a developer's machine.
  if [[ $p == npm || $p == nodejs ]] && command -v "${p/nodejs/node}" >/dev/null 2>&1; then continue; fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
$sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
