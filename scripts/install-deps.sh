#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and
# only those that are missing.
set -euo pipefail
packages=(build-essential cmake pkg-config qt6-base-dev libzint-dev libgtest-dev
          libzbar-dev libx11-dev libxtst-dev xvfb xauth imagemagick x11-utils
          clang libclang-rt-14-dev fonts-dejavu-core)
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
