#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the app and the tests need.
# Quiet and quick when everything is already present.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-pdf-dev qt6-svg-dev libqt6opengl6-dev
  libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  libglm-dev fonts-dejavu-core xvfb xauth
  libpng-dev
  ccache mold
  desktop-file-utils libxml2-utils shared-mime-info
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
