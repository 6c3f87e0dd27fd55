#!/usr/bin/env bash
# Runs one fuzz target for FUZZ_SECONDS (10 unless set) on a fresh copy of its
# seeds and prints
#   NAME: N runs, N crashes
# Usage: run-fuzz-target.sh NAME PROGRAM MAX_LEN BUILD_DIR [REPORT_XML]
# The seeds (tests/fuzz/corpus/NAME, never written to) are copied to
# BUILD_DIR/work/NAME. What libFuzzer stops at (a crash, a leak, a time-out,
# memory exhaustion) is kept in BUILD_DIR/crashes/NAME/, its output in
# BUILD_DIR/logs/NAME.log. With REPORT_XML, the run is also written there as a
# JUnit report of one case. Exits non-zero when the target found anything.
# With FUZZ_SEED, libFuzzer starts from that seed, so a run finds what an
# earlier run with the same seed found (as far as the time allows); without
# it, each run takes a seed of its own.
set -uo pipefail
name=$1 program=$2 max_len=$3 dir=$4 report=${5:-} seconds=${FUZZ_SECONDS:-10}
seed=${FUZZ_SEED:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
seeds="$here/corpus/$name" work="$dir/work/$name" crashes="$dir/crashes/$name"
output="$dir/logs/$name.log"
rm -rf "$work"
mkdir -p "$work" "$crashes" "$dir/logs"
[ -d "$seeds" ] && cp -r "$seeds"/. "$work"/
dictionary=()
[ -f "$here/$name.dict" ] && dictionary=(-dict="$here/$name.dict")
seeding=()
if [ -n "$seed" ]; then
  [[ "$seed" =~ ^[1-9][0-9]*$ ]] || { echo "$name: FUZZ_SEED must be a whole number above 0" >&2; exit 2; }
  seeding=(-seed="$seed")
fi

status=0
"$program" -max_total_time="$seconds" -max_len="$max_len" -rss_limit_mb=2048 -timeout=10 \
  -print_final_stats=1 -artifact_prefix="$crashes/" "${dictionary[@]}" "${seeding[@]}" "$work" \
  >"$output" 2>&1 </dev/null || status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$output" | tail -1)
found=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$output" | grep -E '/(crash|leak|timeout|oom)-' || true)
count=0
[ -n "$found" ] && count=$(printf '%s\n' "$found" | wc -l)
# A run that ended badly without an input to show counts as one crash.
[ "$status" -ne 0 ] && [ "$count" -eq 0 ] && count=1
line="$name: ${runs:-0} runs, $count crashes"
echo "$line"
if [ "$count" -gt 0 ]; then
  [ -n "$found" ] && printf '  kept: %s\n' $found
  printf '  log: %s\n' "$output"
fi

if [ -n "$report" ]; then
  mkdir -p "$(dirname "$report")"
  failure=
  if [ "$count" -gt 0 ]; then
    why="$line; $(grep -m1 -E 'broken: |^(==[0-9]+==ERROR|SUMMARY)' "$output"); $(grep -m1 '^INFO: Seed:' "$output"); kept in $crashes, log $output"
    why=$(printf '%s' "$why" | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g')
    failure="<failure message=\"$why\"/>"
  fi
  {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo "<testsuites tests=\"1\" failures=\"$([ -n "$failure" ] && echo 1 || echo 0)\" errors=\"0\" name=\"$name\">"
    echo "<testsuite name=\"Fuzz\" tests=\"1\" failures=\"$([ -n "$failure" ] && echo 1 || echo 0)\">"
    echo "<testcase classname=\"Fuzz\" name=\"$name\" time=\"$seconds\">$failure</testcase>"
    echo '</testsuite></testsuites>'
  } >"$report"
fi
[ "$count" -eq 0 ]
