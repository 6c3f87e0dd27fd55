#!/usr/bin/env bash
# The batch latency test against fping over the same 500 addresses, all answered
# by the ICMP responder after 20 ms inside a network namespace: CPU seconds and
# peak memory of each, and their ratios. Run by hand (as root), after building
# the native preset:
#
#   bench/batch-vs-fping.sh [BUILD_DIR]        (default: build/native)
#
# Three programs run in turn, RUNS times each (default 5, about 5 minutes), and the medians are
# shown:
#   batch test     the batch pass with the Linux pinger (one ICMP socket per probe)
#   batch engine   the same pass with a pinger that answers at once and costs
#                  nothing (--instant): the engine alone, its producer, main-thread
#                  steps, worker pool and hand-overs
#   fping          one echo request per address
# The batch test keeps its fixed pace (one line per 50 ms, about 25 s for 500
# lines); fping sends as fast as its own default interval allows. Both send one
# echo request per address with a 56-byte payload, TTL 64 and a 4000 ms time-out.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/native}
runs=${RUNS:-5}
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

# Each run leaves NAME.RUN.cpu (user and system CPU seconds, to the millisecond,
# from bash's time, of the program and GNU time around it) and NAME.RUN.kib (the
# program's peak memory, from GNU time).
cat >"$work/measure.sh" <<MEASURE
#!/usr/bin/env bash
set -e
TIMEFORMAT='%3U %3S'
measure() {
  local name=\$1
  shift
  { time /usr/bin/time -f '%M' -o "$work/\$name.kib" "\$@" >"$work/\$name.out" 2>&1; } 2>"$work/\$name.cpu"
}
for run in \$(seq 1 $runs); do
  measure batch.\$run "$batch" "$work/addresses"
  measure engine.\$run "$batch" --instant "$work/addresses"
  measure fping.\$run fping -c 1 -t 4000 -b 56 -H 64 -q -f "$work/addresses" || true
done
MEASURE
chmod +x "$work/measure.sh"

"$root/tools/icmp-responder/with-icmp-namespace.sh" "$responder" \
  --delay-range "$first-$last=20" -- "$work/measure.sh"

# "CPU_SECONDS PEAK_KIB" of each run of one program, one run a line.
figures() {
  for run in $(seq 1 "$runs"); do
    echo "$(awk '{ printf "%.3f", $1 + $2 }' "$work/$1.$run.cpu") $(cat "$work/$1.$run.kib")"
  done
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

echo "batch test, last run: $(cat "$work/batch.$runs.out")"
echo "batch engine, last run: $(cat "$work/engine.$runs.out")"
echo "fping, last run: $(grep -c '/1/0%' "$work/fping.$runs.out" || true) of 500 addresses answered"
for program in batch engine fping; do
  cpu=$(figures "$program" | cut -d' ' -f1 | median)
  kib=$(figures "$program" | cut -d' ' -f2 | median)
  all=$(figures "$program" | cut -d' ' -f1 | tr '\n' ' ')
  echo "$program $cpu $kib $all"
done >"$work/medians"

awk -v runs="$runs" '
  { cpu[$1] = $2; kib[$1] = $3; all[$1] = ""; for (i = 4; i <= NF; ++i) all[$1] = all[$1] " " $i }
  function ratio(a, b) { return b > 0 ? sprintf("%.1f", a / b) : "n/a" }
  END {
    printf "medians of %d runs      CPU s   peak memory   CPU s of each run\n", runs
    printf "%-22s %6.3f %9d KiB  %s\n", "batch test", cpu["batch"], kib["batch"], all["batch"]
    printf "%-22s %6.3f %9d KiB  %s\n", "batch engine", cpu["engine"], kib["engine"], all["engine"]
    printf "%-22s %6.3f %9d KiB  %s\n", "fping", cpu["fping"], kib["fping"], all["fping"]
    printf "CPU ratio, batch test (Linux pinger) / fping:     %s\n", ratio(cpu["batch"], cpu["fping"])
    printf "CPU ratio, batch engine (no-cost pinger) / fping: %s\n", ratio(cpu["engine"], cpu["fping"])
    printf "memory ratio, batch test / fping:                 %s\n", ratio(kib["batch"], kib["fping"])
  }' "$work/medians"
