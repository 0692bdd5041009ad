#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with. Safe to run again:
# it checks what is present first and touches apt only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build lld
  libsdl2-dev libgl-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0 xvfb xauth
  libstb-dev libbullet-dev libplist-dev libicu-dev libfribidi-dev libfreetype-dev
  fonts-liberation2 fonts-nanum fonts-dejavu-core
  libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev nlohmann-json3-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev ffmpeg
  libssl-dev libgtest-dev libgmock-dev libbenchmark-dev libzip-dev
  mono-runtime mono-mcs
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "setup.sh: missing packages (${missing[*]}) and no sudo to install them; run as root." >&2
  exit 1
fi

echo "setup.sh: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
