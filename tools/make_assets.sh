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
  $PY validate_level.py "$out"
  $PY preview_level.py "$out" "../docs/levels/$name.png" "$name"
done

$PY contact_sheet.py ../docs/contact_sheet.png
$PY guide_pictures.py
$PY pad_picture.py
