#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine in a prefix of its own, with that
# prefix's wineserver and service processes started by this script. Wine sends
# ICMP from one of its service processes, so started inside a network namespace,
# the whole Wine side lives in it.
#
#   run-in-wine-prefix.sh PREFIX SOURCE_PREFIX PROGRAM [ARGS...]
#
# PREFIX is created as a copy of SOURCE_PREFIX the first time (or, when that does
# not exist, by wineboot), so the shared prefix is never touched.
set -uo pipefail

die() { printf 'run-in-wine-prefix: %s\n' "$*" >&2; exit 1; }

[ $# -ge 3 ] || die "usage: $0 PREFIX SOURCE_PREFIX PROGRAM [ARGS...]"
prefix=$1
source_prefix=$2
shift 2
wine64=${DEZOR_WINE64:-/usr/lib/wine/wine64}
[ -x "$wine64" ] || die "64-bit Wine not found at $wine64"

stamp="$prefix/.dezor-private-copy"
if [ ! -e "$stamp" ]; then
  rm -rf "$prefix"
  mkdir -p "$(dirname "$prefix")"
  if [ -d "$source_prefix/drive_c" ]; then
    cp -a "$source_prefix" "$prefix" || die "cannot copy $source_prefix"
    rm -f "$prefix/wineserver"
  else
    mkdir -p "$prefix"
    WINEPREFIX=$prefix WINEDEBUG=-all "$wine64" wineboot --init >/dev/null 2>&1 ||
      die "cannot create a Wine prefix in $prefix"
  fi
  touch "$stamp"
fi

export WINEPREFIX=$prefix WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
# A server left from an earlier run lives in another namespace: end it first.
wineserver -k >/dev/null 2>&1
wineserver -w >/dev/null 2>&1
cleanup() { wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1; }
trap cleanup EXIT
# Started here with their output elsewhere: a server started by the program would
# keep the caller's output pipe open after the program ends.
wineserver -p >/dev/null 2>&1
"$wine64" cmd /c exit >/dev/null 2>&1
"$wine64" "$@"
