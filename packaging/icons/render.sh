#!/usr/bin/env bash
# Renders the committed PNG icons from their SVG sources. Run by hand after
# changing a drawing; the build only copies the PNGs, so it needs no renderer.
# 16 and 32 pixels come from their own drawings on a whole-pixel grid, which
# stay sharp where a scaled-down tile would blur.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
rsvg-convert -w 16 -h 16 src/vexlorhex-16.svg -o vexlorhex-16.png
rsvg-convert -w 32 -h 32 src/vexlorhex-32.svg -o vexlorhex-32.png
for size in 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" vexlorhex.svg -o "vexlorhex-$size.png"
done
