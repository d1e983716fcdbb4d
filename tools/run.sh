#!/usr/bin/env bash
# Sets everything up, builds, and opens the launcher in the game folder; its Start starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
cd build/game
exec ./launcher
