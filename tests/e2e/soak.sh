#!/usr/bin/env bash
# The real dezor.exe under Wine against a running reference control server, in
# the simulated network mode, connecting and disconnecting through its window
# for SOAK_SECONDS (default 180; 1800 for the long run), with a short batch
# test every fifth round. The process's handles, threads and memory, as
# Windows counts them (dezor-uidriver.exe process), are read after a first
# round and at the end, and must be flat: at most 25 more handles, 2 more
# threads and 16 MiB more private memory.
#
# Environment: as tests/e2e/walkthrough.sh (WINE64, WINEPREFIX, DISPLAY,
# DEZOR_EXE, UIDRIVER_EXE, DEZOR_REFSERVER_PORTS, CONTROL_IDS, optional
# RESULTS_XML), and SOAK_SECONDS.
set -uo pipefail

if [ -z "${DEZOR_REFSERVER_PORTS:-}" ] || [ -z "${DISPLAY:-}" ] || [ -z "${WINEPREFIX:-}" ]; then
  missing="it needs a running reference server (DEZOR_REFSERVER_PORTS), a display and a Wine prefix; ./dev test provides them"
  if [ "${CI:-}" = true ]; then
    echo "soak FAILED (CI=true, so not skipped): $missing"
    exit 1
  fi
  echo "soak skipped: $missing"
  exit 77
fi
: "${WINE64:?}" "${DEZOR_EXE:?}" "${UIDRIVER_EXE:?}" "${CONTROL_IDS:?}"
export WINEDEBUG=-all
seconds=${SOAK_SECONDS:-180}
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "SOAK_SECONDS must be a whole number" >&2; exit 2; }

readonly MAX_MORE_HANDLES=25 MAX_MORE_THREADS=2 MAX_MORE_PRIVATE_BYTES=$((16 << 20))
PRIMARY_PORT=${DEZOR_REFSERVER_PORTS%%,*}
FALLBACK_PORT=${DEZOR_REFSERVER_PORTS##*,}
SERVICE_KEY='HKLM\SOFTWARE\zivezororirovo\service'
USER_KEY='HKCU\Software\zivezororirovo'
WINDOW='~Dezor v2.1'
APP_PID=
FAILURE=
FIGURES=

drive() { "$WINE64" "$UIDRIVER_EXE" "$@" 2>&1; }
reg() { "$WINE64" reg "$@" >/dev/null 2>&1; }
id_of() { sed -n "s/^#define IDC_$1 \([0-9][0-9]*\)\b.*/\1/p" "$CONTROL_IDS"; }

xml_escape() { printf '%s' "$1" | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g'; }

write_report() {
  [ -n "${RESULTS_XML:-}" ] || return 0
  mkdir -p "$(dirname "$RESULTS_XML")"
  local failures=0 message figures properties=
  [ -z "$FAILURE" ] || failures=1
  message=$(xml_escape "$FAILURE")
  if [ -n "$FIGURES" ]; then
    # The summary of ./dev test prints a case's "figures", passed or not.
    figures=$(xml_escape "$FIGURES" | sed -e 's/$/\&#x0A;/' | tr -d '\n')
    properties="<properties><property name=\"figures\" value=\"$figures\"/></properties>"
  fi
  {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo "<testsuites tests=\"1\" failures=\"$failures\" errors=\"0\" name=\"dezor_soak\">"
    echo "<testsuite name=\"Soak\" tests=\"1\" failures=\"$failures\">"
    if [ "$failures" -eq 1 ]; then
      echo "<testcase name=\"flat\">$properties<failure message=\"$message\"/></testcase>"
    else
      echo "<testcase name=\"flat\">$properties</testcase>"
    fi
    echo '</testsuite></testsuites>'
  } >"$RESULTS_XML"
}

fail() {
  FAILURE=$1
  echo "soak FAILED: $1"
  write_report
  exit 1
}

cleanup() { [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null; }
trap cleanup EXIT

# An action on a control that must succeed.
act() {
  local output
  output=$(drive "$@") || fail "dezor-uidriver $*: $output"
}
# The status label must come to show `text`.
status_becomes() {
  local output
  output=$(drive waittext "$WINDOW" "$(id_of statuslabel)" "$1" "$2") ||
    fail "the status never showed \"$1\" (round $ROUNDS): $output"
}

# One round: connect, stay connected a moment, disconnect; every fifth round
# a batch test runs for a moment before it.
round() {
  ROUNDS=$((ROUNDS + 1))
  if [ $((ROUNDS % 5)) -eq 1 ]; then
    act click "$WINDOW" "$(id_of btn_speed)"
    sleep 2
    act click "$WINDOW" "$(id_of btn_speed)"
    sleep 0.5
  fi
  act click "$WINDOW" "$(id_of btn_conn)"
  status_becomes "连接成功" 15000
  sleep 2
  act click "$WINDOW" "$(id_of btn_disconn)"
  status_becomes "连接已经断开" 10000
  sleep 0.5
}

# Sets HANDLES, THREADS, PRIVATE_BYTES and WORKING_SET.
read_figures() {
  local line
  line=$(drive process "$WINDOW") || fail "the process's figures could not be read: $line"
  [[ "$line" =~ handles=([0-9]+)\ threads=([0-9]+)\ privatebytes=([0-9]+)\ workingset=([0-9]+) ]] ||
    fail "unexpected figures: $line"
  HANDLES=${BASH_REMATCH[1]} THREADS=${BASH_REMATCH[2]}
  PRIVATE_BYTES=${BASH_REMATCH[3]} WORKING_SET=${BASH_REMATCH[4]}
}

reg delete "$USER_KEY" /f
reg add "$SERVICE_KEY" /reg:32 /v primarydiscoveryport /d "$PRIMARY_PORT" /f
reg add "$SERVICE_KEY" /reg:32 /v fallbackdiscoveryport /d "$FALLBACK_PORT" /f
reg add "$SERVICE_KEY" /reg:32 /v bannerport /d "$PRIMARY_PORT" /f
reg add "$SERVICE_KEY" /reg:32 /v accountformport /d "$PRIMARY_PORT" /f
reg add "$SERVICE_KEY" /reg:32 /v simulatednetwork /t REG_DWORD /d 1 /f
reg delete "$SERVICE_KEY" /reg:32 /v simulateddropseconds /f
reg add "$USER_KEY" /v taskmincheck /t REG_DWORD /d 0 /f

"$WINE64" "$DEZOR_EXE" >/dev/null 2>&1 &
APP_PID=$!
out=$(drive wait "$WINDOW" 30000) || fail "no login window: $out"
act settext "$WINDOW" "$(id_of edt_user)" demo
act settext "$WINDOW" "$(id_of edt_pass)" demo123
act click "$WINDOW" "$(id_of btn_login)"
ROUNDS=0
status_becomes "未连接" 20000

# The first round brings up what stays for the process's life (the batch
# test's threads, the tray, the caches); the figures are read after it.
round
read_figures
start_handles=$HANDLES start_threads=$THREADS start_private=$PRIVATE_BYTES start_working=$WORKING_SET
started=$SECONDS
while [ $((SECONDS - started)) -lt "$seconds" ]; do round; done
read_figures
elapsed=$((SECONDS - started))

act close "$WINDOW"
for _ in $(seq 100); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$APP_PID" 2>/dev/null; then fail "dezor.exe still runs after its window was closed"; fi
wait "$APP_PID"
rc=$?
APP_PID=
[ "$rc" -eq 0 ] || fail "dezor.exe ended with exit code $rc"

mib() { awk -v b="$1" 'BEGIN { printf "%.1f MiB", b / 1048576 }'; }
FIGURES=$(
  echo "soak: $ROUNDS rounds of connect and disconnect in $elapsed s (a batch test every fifth)"
  printf '  %-14s %12s %12s\n' "" "start" "end"
  printf '  %-14s %12s %12s\n' "handles" "$start_handles" "$HANDLES"
  printf '  %-14s %12s %12s\n' "threads" "$start_threads" "$THREADS"
  printf '  %-14s %12s %12s\n' "private memory" "$(mib "$start_private")" "$(mib "$PRIVATE_BYTES")"
  printf '  %-14s %12s %12s\n' "working set" "$(mib "$start_working")" "$(mib "$WORKING_SET")"
)
echo "$FIGURES"

problems=()
[ "$HANDLES" -le $((start_handles + MAX_MORE_HANDLES)) ] ||
  problems+=("handles grew from $start_handles to $HANDLES")
[ "$THREADS" -le $((start_threads + MAX_MORE_THREADS)) ] ||
  problems+=("threads grew from $start_threads to $THREADS")
[ "$PRIVATE_BYTES" -le $((start_private + MAX_MORE_PRIVATE_BYTES)) ] ||
  problems+=("private memory grew from $(mib "$start_private") to $(mib "$PRIVATE_BYTES")")
[ ${#problems[@]} -eq 0 ] || fail "$(IFS=';'; echo "${problems[*]}")"
write_report
echo "soak: flat"
