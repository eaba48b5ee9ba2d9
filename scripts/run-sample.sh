#!/usr/bin/env bash
# Installs what is missing, builds, packs the sample game and runs it in the headless player.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target player
PKG=samples/package
PERSIST=$(mktemp -d)
trap 'rm -rf "$PERSIST"' EXIT
exec build/release/app/player/player --package "$PKG" --persistent "$PERSIST" --frames "${FRAMES:-150}"
