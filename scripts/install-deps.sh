#!/usr/bin/env bash
# Installs the Debian packages Tarvik needs to build, run and test; only the missing ones.
set -euo pipefail
packages=(
  cmake ninja-build g++ ccache pkg-config clang-format
  qt6-base-dev libgl-dev
  libsqlite3-dev
  libzip-dev zlib1g-dev libsodium-dev
  libxlsxwriter-dev libgsf-1-dev
  libhunspell-dev hunspell-en-gb
  libkainjow-mustache-dev
  libgtest-dev libbenchmark-dev
  clang-16 libclang-rt-16-dev llvm
  fonts-dejavu-core poppler-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
