#!/usr/bin/env bash
# Installs what is missing, builds and starts the game; arguments go to idlefire.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh release
exec build/release/idlefire "$@"
