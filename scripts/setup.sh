#!/usr/bin/env bash
# Installs every Debian package the build, the sample and the tests need. Idempotent and quiet.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config ccache
  liblua5.3-dev
  libcurl4-openssl-dev libssl-dev libsodium-dev
  nlohmann-json3-dev libfmt-dev libstb-dev
  libprotobuf-dev protobuf-compiler
  libcpp-httplib-dev
  libbullet-dev
  libtinygltf-dev libfreetype-dev fonts-wqy-microhei
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libegl-dev libgles-dev libegl1 libgles2 libegl-mesa0 libgl1-mesa-dri
  libpcre2-dev
  ca-certificates
)
# The fuzz harnesses (fuzz/, the fuzz preset) build with clang and its libFuzzer runtime; only on request.
if [ "${GC_FUZZ:-0}" = "1" ]; then PACKAGES+=(clang libclang-rt-14-dev); fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
