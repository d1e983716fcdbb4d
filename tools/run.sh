#!/usr/bin/env bash
# Sets everything up, builds, and starts the game in its game folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
cd build/game
# A first start gets the launcher's defaults, in a window, on the first level.
if [ ! -f settings.ini ]; then
  level=$(ls maps/*.map | head -n 1)
  printf 'Name1 Koloredina\r\nImage1 1\r\nName2 Dravenka\r\nImage2 3\r\nLevel %s\r\nZarbo 50\r\nFPS 60\r\nSounds 1\r\nWindowed 1\r\nLanguage 0\r\n' \
    "$level" > settings.ini
fi
exec ./Zarbo
