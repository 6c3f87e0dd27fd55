#!/usr/bin/env bash
# Draws the application icon (src/app/dezor.ico): a blue rounded square with a
# white "D", at 16, 32 and 48 pixels. Needs ImageMagick and the DejaVu fonts.
#   tools/make-app-icon.sh [output.ico]
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
OUT=${1:-$ROOT/src/app/dezor.ico}
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
CONVERT=/usr/bin/convert
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Each size is drawn on its own so the small ones stay sharp rather than being
# shrunk from a large picture.
draw() {
  local size=$1 radius=$2 point=$3
  local last=$((size - 1))
  "$CONVERT" -size "${size}x${size}" xc:none \
    -fill '#1E6FD9' -draw "roundrectangle 0,0 ${last},${last} ${radius},${radius}" \
    -fill white -font "$FONT" -pointsize "$point" -gravity center -annotate +0+0 'D' \
    "PNG32:$WORK/icon-$size.png"
}
draw 16 3 13
draw 32 6 25
draw 48 9 38
"$CONVERT" "$WORK/icon-16.png" "$WORK/icon-32.png" "$WORK/icon-48.png" "$OUT"
echo "wrote $OUT"
