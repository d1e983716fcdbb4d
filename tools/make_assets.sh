#!/usr/bin/env bash
# Regenerates every file under data/ and the pictures under docs/ from the sources in tools/.
set -euo pipefail
cd "$(dirname "$0")"
PY=/usr/bin/python3  # Debian's interpreter, which has python3-pil and python3-numpy

$PY gen_sheets.py
$PY gen_font.py
$PY gen_screens.py
$PY gen_sounds.py

mkdir -p ../data/maps ../docs/levels
for src in levels/*.txt; do
  name=$(basename "$src" .txt)
  [ "$name" = legend ] && continue
  out=../data/maps/$name.map
  [ "$name" = win1 ] && out=../data/maps/win1
  $PY levelmap.py compile "$src" "$out"
  # The level check is the built game's (its rules and its own movement).
  if [ -x ../build/game/Zarbo ]; then
    $PY validate_level.py "$out"
  else
    echo "$out: not checked: build the game first (bash tools/build.sh)" >&2
  fi
  $PY preview_level.py "$out" "../docs/levels/$name.png" "$name"
done

$PY contact_sheet.py ../docs/contact_sheet.png
$PY guide_pictures.py
$PY pad_picture.py
