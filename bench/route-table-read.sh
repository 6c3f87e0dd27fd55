#!/usr/bin/env bash
# The Windows route adapter's read of a 20 000-route table under 64-bit Wine:
# the table of a network namespace (tests/win/routes/with-route-namespace.sh)
# read ten times through GetIpForwardTable, the fastest and median times
# printed. Run by hand (as root), after building the win64 preset and preparing
# its Wine prefix (`./dev test win64` does both):
#
#   bench/route-table-read.sh [BUILD_DIR] [ROUTES]   (defaults: build/win64, 20000)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/win64}
routes=${2:-20000}
bench=$build/bench/route-read/dezor-route-read-bench.exe
[ -x "$bench" ] || [ -f "$bench" ] || { echo "missing $bench: build the win64 preset first" >&2; exit 1; }

"$root/tests/win/routes/with-route-namespace.sh" "$routes" -- \
  "$root/tests/win/icmp/run-in-wine-prefix.sh" "$build/routes-wineprefix" "$root/build/wineprefix" \
  "$bench" 10
