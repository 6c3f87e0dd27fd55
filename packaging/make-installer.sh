#!/usr/bin/env bash
# Makes the installer of one architecture from a built dezor.exe.
#
#   make-installer.sh x86_64|i686 DEZOR_EXE OUTPUT_FILE
#
# The version is the project's (CMakeLists.txt). Needs makensis (Debian: nsis).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
die() { printf 'make-installer: %s\n' "$*" >&2; exit 1; }

[ $# -eq 3 ] || die "usage: $0 x86_64|i686 DEZOR_EXE OUTPUT_FILE"
arch=$1 exe=$2 output=$3
case "$arch" in x86_64 | i686) ;; *) die "unknown architecture: $arch" ;; esac
[ -f "$exe" ] || die "no program at $exe"
command -v makensis >/dev/null || die "makensis is missing (apt-get install nsis)"
version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' "$here/../CMakeLists.txt")
[[ "$version" =~ ^[0-9]+\.[0-9]+$ ]] || die "cannot read the project's version from CMakeLists.txt"

mkdir -p "$(dirname "$output")"
makensis -V2 -INPUTCHARSET UTF8 "-DARCH=$arch" "-DEXE=$(realpath "$exe")" "-DVERSION=$version" \
  "-DOUTFILE=$(realpath -m "$output")" "$here/dezor.nsi" >&2
[ -s "$output" ] || die "makensis made no $output"
