#!/usr/bin/env bash
# The batch latency test against fping over the same 500 addresses, all answered
# by the ICMP responder after 20 ms inside a network namespace: CPU seconds and
# peak memory of each, and their ratios. Run by hand (as root), after building
# the native preset:
#
#   bench/batch-vs-fping.sh [BUILD_DIR]        (default: build/native)
#
# The batch test keeps its fixed pace (one line per 50 ms, about 25 s for 500
# lines); fping sends as fast as its own default interval allows. Both get one
# echo request per address with a 56-byte payload, TTL 64 and a 4000 ms time-out.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/native}
responder=$build/tools/icmp-responder/dezor-icmp-responder
batch=$build/bench/batch/dezor-batch-pass
for program in "$responder" "$batch"; do
  [ -x "$program" ] || { echo "missing $program: build the native preset first" >&2; exit 1; }
done
command -v fping >/dev/null || { echo "fping is missing: apt-get install fping" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing: apt-get install time" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# 500 addresses from 10.201.1.1 on.
for i in $(seq 0 499); do echo "10.201.$((1 + (i + 1) / 256)).$(((i + 1) % 256))"; done >"$work/addresses"
first=$(head -1 "$work/addresses")
last=$(tail -1 "$work/addresses")

cat >"$work/measure.sh" <<MEASURE
#!/usr/bin/env bash
set -e
/usr/bin/time -f '%U %S %M' -o "$work/batch.time" "$batch" "$work/addresses"
/usr/bin/time -f '%U %S %M' -o "$work/fping.time" \
  fping -c 1 -t 4000 -b 56 -H 64 -q -f "$work/addresses" 2>"$work/fping.out" || true
MEASURE
chmod +x "$work/measure.sh"

"$root/tools/icmp-responder/with-icmp-namespace.sh" "$responder" \
  --delay-range "$first-$last=20" -- "$work/measure.sh"

read -r batch_user batch_sys batch_kb <"$work/batch.time"
read -r fping_user fping_sys fping_kb <"$work/fping.time"
answered=$(grep -c '/1/0%' "$work/fping.out" || true)
echo "fping: $answered of 500 addresses answered"
awk -v bu="$batch_user" -v bs="$batch_sys" -v bk="$batch_kb" \
    -v fu="$fping_user" -v fs="$fping_sys" -v fk="$fping_kb" 'BEGIN {
  bc = bu + bs; fc = fu + fs
  printf "%-12s %10s %14s\n", "", "CPU s", "peak memory"
  printf "%-12s %10.2f %11d KiB\n", "batch test", bc, bk
  printf "%-12s %10.2f %11d KiB\n", "fping", fc, fk
  printf "%-12s %10s %14s\n", "ratio", (fc > 0 ? sprintf("%.1f", bc / fc) : "n/a"), sprintf("%.1f", bk / fk)
}'
