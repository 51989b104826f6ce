#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Idempotent: packages already
# present are not fetched again, and the package index is refreshed at most once per run.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache git python3
  clang-14 libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsparsehash-dev
  libmonoboehm-2.0-dev libmono-2.0-dev mono-runtime mono-mcs libnunit-cil-dev mono-devel libmono-system-io-compression4.0-cil
  libgles2-mesa-dev libgles-dev libgles1 libegl-dev libegl1-mesa-dev libgl1-mesa-dri libx11-dev xvfb xdotool
  glslang-tools
  libbullet-dev
  libfreetype-dev libfontconfig-dev fontconfig fonts-dejavu-core fonts-noto-cjk python3-freetype libpng-dev libjpeg62-turbo-dev liblzma-dev zlib1g-dev
  libtommath-dev libtomcrypt-dev libcurl4-openssl-dev libssl-dev libvorbis-dev
  libmpg123-dev libopenmpt-dev libasound2-dev sox vorbis-tools lame espeak-ng
  openssl python3-pil python3-numpy python3-scipy python3-cryptography python3-shapely python3-networkx python3-oauthlib
  nlohmann-json3-dev uuid-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev ffmpeg
  flex bison
  faketime
  iproute2 nftables vde-switch vde-wirefilter
  godot3-server
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
