#!/usr/bin/env bash
# Draws the application icon (src/app/dezor.ico): a blue rounded square with a
# white "D", at 16, 32 and 48 pixels; and its connected variant for the tray
# (src/app/dezor-connected.ico): the same with a green dot in the lower right
# corner. Needs ImageMagick and the DejaVu fonts.
#   tools/make-app-icon.sh [output.ico [connected-output.ico]]
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
OUT=${1:-$ROOT/src/app/dezor.ico}
OUT_CONNECTED=${2:-$(dirname "$OUT")/dezor-connected.ico}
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
# The connected badge: a green dot with a white rim over the lower right corner.
badge() {
  local size=$1 dot=$2 rim=$3
  local centre=$((size - dot / 2 - 1))
  "$CONVERT" "$WORK/icon-$size.png" \
    -fill '#22B14C' -stroke white -strokewidth "$rim" \
    -draw "circle ${centre},${centre} ${centre},$((centre - dot / 2))" \
    "PNG32:$WORK/connected-$size.png"
}
draw 16 3 13
draw 32 6 25
draw 48 9 38
badge 16 8 1
badge 32 14 2
badge 48 20 2
"$CONVERT" "$WORK/icon-16.png" "$WORK/icon-32.png" "$WORK/icon-48.png" "$OUT"
"$CONVERT" "$WORK/connected-16.png" "$WORK/connected-32.png" "$WORK/connected-48.png" \
  "$OUT_CONNECTED"
echo "wrote $OUT and $OUT_CONNECTED"
