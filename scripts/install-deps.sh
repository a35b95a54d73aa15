#!/usr/bin/env bash
# Installs what the build, the program and the tests need on Debian 12, and
# the packages named as arguments (scripts/fuzz.sh names its compiler).
# Idempotent: it only calls apt-get when a package is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libwxgtk3.2-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev
  xvfb xauth iproute2 libcap2-bin
  ffmpeg  # the video tests make real streams and read the AVI files back with ffmpeg and ffprobe
  # The window tests also run under a window manager (openbox; xprop sees it start)
  # and read the screen and the fonts.
  openbox x11-utils libx11-dev libfontconfig-dev
  # A font with the full-width colon of the login dialog's labels.
  fonts-wqy-microhei
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "error: missing packages: ${missing[*]}; this system has no sudo: run as root:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  SUDO=sudo
fi
echo "installing: ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
