#!/usr/bin/env bash
# Installs what is missing, builds the player, packs the sample game (samples/game) with the bundle tool and runs
# it in the headless player on a fresh persistent folder. The sample is an internal test package whose bundle
# server is a local folder, so the whole boot runs offline; its scripts quit after a few seconds. Every 15th frame
# of the screen is written to build/release/sample-frames/frame-NNNNNN.png (CAPTURE=DIR names another folder),
# whose earlier frames are removed at the start of each run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$BUILD_JOBS" --target player sample_package
PKG=build/release/samples/package
PERSIST=$(mktemp -d)
trap 'rm -rf "$PERSIST"' EXIT
# The frame cap only guards against a sample that never quits (30 s at 30 frames a second).
CAPTURE=${CAPTURE:-build/release/sample-frames}
mkdir -p "$CAPTURE" && rm -f "$CAPTURE"/frame-*.png
build/release/app/player/player --package "$PKG" --persistent "$PERSIST" --frames "${FRAMES:-900}" \
    --capture "$CAPTURE" --capture-every 15
echo "frames of the screen: $CAPTURE"
