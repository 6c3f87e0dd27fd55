#!/usr/bin/env bash
# Screenshots of every window of the client under Wine and Xvfb, in Chinese
# and English: one PNG per window and language, plus the whole screen.
#   [GALLERY_DPI=144] tests/e2e/ui-gallery/run-gallery.sh [build-dir] [output-dir]
# build-dir: a win64 build holding tests/e2e/ui-gallery/dezor-ui-gallery.exe
#            (default build/win64); output-dir default out/screenshots/gallery.
# Uses a Wine prefix of its own inside the build dir (made on first use), with
# the Chinese fonts substituted as on a Chinese Windows, and its own Xvfb.
# GALLERY_DPI other than 96 runs Wine at that DPI (a prefix of its own) and
# adds "-DPI" to the file names.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
BUILD=$(cd "${1:-$ROOT/build/win64}" && pwd)
OUT=${2:-$ROOT/out/screenshots/gallery}
EXE="$BUILD/tests/e2e/ui-gallery/dezor-ui-gallery.exe"
WINE64=/usr/lib/wine/wine64
DPI=${GALLERY_DPI:-96}
SCREEN="$((1920 * DPI / 96))x$((1200 * DPI / 96))"
SUFFIX=""
[ "$DPI" = 96 ] || SUFFIX="-$DPI"
# LOGFONTW at 96 DPI: height -12, weight 400, DEFAULT_CHARSET, face "Microsoft YaHei".
MESSAGE_FONT=f4ffffff0000000000000000000000009001000000000001000000004d006900630072006f0073006f006600740020005900610048006500690000000000000000000000000000000000000000000000000000000000000000000000
[ -x "$EXE" ] || { echo "run-gallery: $EXE not built" >&2; exit 1; }
mkdir -p "$OUT"

export WINEPREFIX="$BUILD/gallery-wineprefix$SUFFIX" WINEDEBUG=-all
# A Chinese ANSI code page inside Wine, as the client's users have.
if locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8; fi

XVFB_PID=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" >/dev/null 2>&1 || true
}
trap cleanup EXIT

n=80
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 "${SCREEN}x24" -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
export DISPLAY=":$n"
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done

if [ ! -e "$WINEPREFIX/.dezor-gallery-prefix-v2" ]; then
  echo "run-gallery: creating the Wine prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  "$WINE64" wineboot --init >/dev/null 2>&1
  wineserver -w
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
  for font in "MS Shell Dlg" "MS Shell Dlg 2" Tahoma "Microsoft YaHei" "Microsoft YaHei UI" SimSun "Segoe UI"; do
    "$WINE64" reg add "$key" /v "$font" /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1
  done
  # The message font of a Chinese Windows, Microsoft YaHei at 9 points, pinned
  # so the pictures do not depend on Wine's defaults for the locale.
  "$WINE64" reg add 'HKCU\Control Panel\Desktop\WindowMetrics' /v MessageFont /t REG_BINARY /d "$MESSAGE_FONT" /f >/dev/null 2>&1
  "$WINE64" reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels /t REG_DWORD /d "$DPI" /f >/dev/null 2>&1
  "$WINE64" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  "$WINE64" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$SCREEN" /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.dezor-gallery-prefix-v2"
fi

shoot() {
  local language=$1$SUFFIX flag=$2
  local rects="$OUT/.rects-$language.txt"
  rm -f "$rects"
  "$WINE64" "$EXE" $flag --rects "Z:$rects" --quit-after 20000 >/dev/null 2>&1 &
  local app=$!
  for _ in $(seq 200); do [ -s "$rects" ] && break; sleep 0.1; done
  [ -s "$rects" ] || { echo "run-gallery: the gallery did not start ($language)" >&2; kill "$app" 2>/dev/null; return 1; }
  sleep 2  # let every window finish painting
  import -window root "$OUT/screen-$language.png"
  kill "$app" >/dev/null 2>&1 || true
  wait "$app" 2>/dev/null || true
  while read -r name x y w h; do
    convert "$OUT/screen-$language.png" -crop "${w}x${h}+${x}+${y}" +repage "$OUT/$name-$language.png"
  done <"$rects"
  rm -f "$rects"
}

shoot zh ""
shoot en --english
echo "run-gallery: screenshots in $OUT"
ls "$OUT"
