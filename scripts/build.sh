#!/usr/bin/env bash
# Configures and builds one preset (default: release).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
# CI builds with warnings as errors.
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake --preset "$preset" -DIDLEFIRE_WERROR="$werror" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
