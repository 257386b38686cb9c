#!/usr/bin/env bash
# Installs every Debian package the project needs, non-interactively, and only
# the ones that are missing. This is the project's one package list.
set -euo pipefail

PACKAGES=(
  # build
  cmake g++ ninja-build pkg-config ccache clang libclang-rt-14-dev
  # toolkit and libraries
  libwxgtk3.2-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libsdl1.2-dev libmjpegtools-dev libjpeg-dev libpng-dev libexpat1-dev libzzip-dev
  libdvdread-dev libdvdnav-dev libburn-dev libisofs-dev libpango1.0-dev libcairo2-dev
  # what the window needs to look right without recommended packages: a font, one with
  # the Japanese and Chinese characters of those languages' texts, and the loader for the
  # icon theme's SVG icons (file chooser, stock buttons)
  fonts-dejavu-core fonts-noto-cjk librsvg2-common
  # child tools the bundle links to or starts
  ffmpeg mjpegtools dvdauthor m2vrequantiser genisoimage xdg-utils
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev libx11-dev xvfb xauth xdotool x11-utils imagemagick lsdvd valgrind
  openbox  # a window manager, for tests and screenshots that look at the window as users see it
  bsdextrautils  # column, for the benchmark table
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
