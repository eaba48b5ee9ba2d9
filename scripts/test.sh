#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
bash scripts/setup.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j"$BUILD_JOBS"
ctest --preset ci -j"$(nproc)"
