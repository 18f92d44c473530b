#!/usr/bin/env bash
# Installs what is missing, builds and starts the game; arguments go to idlefire.
set -euo pipefail
cd "$(dirname "$0")/.."
# The options need no fresh build to be listed, once there is a build.
for a in "$@"; do
  if [[ "$a" == "--help" || "$a" == "-h" ]] && [ -x build/release/idlefire ]; then
    exec build/release/idlefire --help
  fi
done
scripts/deps.sh
scripts/build.sh release
exec build/release/idlefire "$@"
