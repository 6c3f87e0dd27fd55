#!/usr/bin/env bash
# What measuring the connected line's health costs: the real dezor.exe under
# 64-bit Wine, logged in to the reference server and connected in the simulated
# network mode, twice side by side for the same time, once with the health
# echoes switched off ("healthprobing" = 0 in the service settings) and once
# with them on (an echo every 2 s to the line, which answers on the loopback).
# Each run has a Wine prefix of its own; its CPU time is that of every process
# of the prefix (the program, the wineserver and Wine's service processes,
# which send the echoes), read from /proc at the start and the end of the
# connected time. Run by hand after `./dev test` or `./dev run` built the
# programs and the shared prefix:
#
#   bench/health-probing-cpu.sh [SECONDS]        (default: 120)
#
# It prints both runs and the difference in percent of one core, and fails
# when the probing costs 1 % of one core or more.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-120}
build=$root/build
wine64=/usr/lib/wine/wine64
exe=$build/win64/src/app/dezor.exe
driver=$build/win64/tools/uidriver/dezor-uidriver.exe
refserver=$build/native/tools/refserver/dezor-refserver
shared_prefix=$build/wineprefix
control_ids=$root/src/win32ui/res/ControlIds.h
window='Dezor v2.1 (模拟网络)'

die() { printf 'health-probing-cpu: %s\n' "$*" >&2; exit 1; }
for program in "$exe" "$driver" "$refserver"; do
  [ -e "$program" ] || die "missing $program: run ./dev test or ./dev run first"
done
[ -d "$shared_prefix/drive_c" ] || die "no Wine prefix in $shared_prefix: run ./dev test or ./dev run first"
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || die "SECONDS must be a whole number of seconds"
export WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8

work=$(mktemp -d)
pids=()
cleanup() {
  local prefix
  for prefix in "$build/bench-prefix-off" "$build/bench-prefix-on"; do
    WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1
  done
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ -z "${DISPLAY:-}" ]; then
  n=99
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  export DISPLAY=":$n"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
fi

"$refserver" --port-base 0 --ports-file "$work/ports" >"$work/refserver.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/ports" ] && break; sleep 0.1; done
[ -s "$work/ports" ] || die "the reference server did not start: $(cat "$work/refserver.log")"
primary=$(sed -n 's/^primary=//p' "$work/ports")
fallback=$(sed -n 's/^fallback=//p' "$work/ports")

control_id() { sed -n "s/^#define \(IDC\|IDM\)_$1 \([0-9][0-9]*\)\b.*/\2/p" "$control_ids"; }

# A private copy of the shared prefix, made once and kept in the build folder.
prepare_prefix() {
  local prefix=$1
  if [ ! -e "$prefix/.dezor-private-copy" ]; then
    rm -rf "$prefix"
    cp -a "$shared_prefix" "$prefix" || die "cannot copy $shared_prefix"
    touch "$prefix/.dezor-private-copy"
  fi
  WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1
  WINEPREFIX=$prefix wineserver -w >/dev/null 2>&1
  WINEPREFIX=$prefix wineserver -p >/dev/null 2>&1
  WINEPREFIX=$prefix "$wine64" cmd /c exit >/dev/null 2>&1
}

# Starts the program in a prefix, logs in and connects. $2: "0" or "1".
connect_in() {
  local prefix=$1 probing=$2 service='HKLM\SOFTWARE\zivezororirovo\service'
  local user='HKCU\Software\zivezororirovo'
  local -x WINEPREFIX=$prefix
  "$wine64" reg delete "$user" /f >/dev/null 2>&1
  for value in primarydiscoveryport:"$primary" fallbackdiscoveryport:"$fallback" \
               bannerport:"$primary" accountformport:"$primary"; do
    "$wine64" reg add "$service" /reg:32 /v "${value%%:*}" /d "${value#*:}" /f >/dev/null 2>&1
  done
  "$wine64" reg add "$service" /reg:32 /v simulatednetwork /t REG_DWORD /d 1 /f >/dev/null 2>&1
  "$wine64" reg delete "$service" /reg:32 /v simulateddropseconds /f >/dev/null 2>&1
  "$wine64" reg add "$service" /reg:32 /v healthprobing /t REG_DWORD /d "$probing" /f >/dev/null 2>&1
  "$wine64" reg add "$user" /v taskmincheck /t REG_DWORD /d 0 /f >/dev/null 2>&1
  "$wine64" "$exe" >/dev/null 2>&1 &
  pids+=($!)
  local drive=("$wine64" "$driver")
  "${drive[@]}" wait "$window" 30000 >/dev/null &&
    "${drive[@]}" settext "$window" "$(control_id edt_user)" demo >/dev/null &&
    "${drive[@]}" settext "$window" "$(control_id edt_pass)" demo123 >/dev/null &&
    "${drive[@]}" click "$window" "$(control_id btn_login)" >/dev/null &&
    "${drive[@]}" waittext "$window" "$(control_id statuslabel)" "未连接" 20000 >/dev/null &&
    "${drive[@]}" click "$window" "$(control_id btn_conn)" >/dev/null &&
    "${drive[@]}" waittext "$window" "$(control_id statuslabel)" "连接成功" 15000 >/dev/null ||
    die "could not connect in $prefix (healthprobing=$probing)"
}

# CPU clock ticks of every process of a prefix so far.
prefix_ticks() {
  local prefix=$1 total=0 dir stat fields
  for dir in /proc/[0-9]*; do
    tr '\0' '\n' 2>/dev/null <"$dir/environ" | grep -qxF "WINEPREFIX=$prefix" || continue
    stat=$(cat "$dir/stat" 2>/dev/null) || continue
    read -r -a fields <<<"${stat##*) }"
    total=$((total + fields[11] + fields[12]))  # utime and stime
  done
  echo "$total"
}

log_of() { find "$1/drive_c/users" -path '*/AppData/Local/Dezor/dezor.log' 2>/dev/null | head -1; }

off=$build/bench-prefix-off
on=$build/bench-prefix-on
prepare_prefix "$off"
prepare_prefix "$on"
rm -f "$(log_of "$off")" "$(log_of "$on")"
connect_in "$off" 0
connect_in "$on" 1
# Past the connection's own start-up work.
sleep 5
off_start=$(prefix_ticks "$off")
on_start=$(prefix_ticks "$on")
sleep "$seconds"
off_end=$(prefix_ticks "$off")
on_end=$(prefix_ticks "$on")

probed=$(grep -c "health: probing" "$(log_of "$on")" 2>/dev/null || true)
[ "${probed:-0}" -ge 1 ] || die "the run with probing did not probe (its log lacks \"health: probing\")"
! grep -q "health: probing" "$(log_of "$off")" 2>/dev/null ||
  die "the run without probing probed"

hz=$(getconf CLK_TCK)
awk -v s="$seconds" -v hz="$hz" -v a="$((off_end - off_start))" -v b="$((on_end - on_start))" 'BEGIN {
  ca = a / hz; cb = b / hz; pa = 100 * ca / s; pb = 100 * cb / s
  printf "dezor.exe connected for %d s in the simulated network mode (all of its Wine processes)\n", s
  printf "%-18s %8s %16s\n", "", "CPU s", "% of one core"
  printf "%-18s %8.2f %16.2f\n", "without probing", ca, pa
  printf "%-18s %8.2f %16.2f\n", "with probing", cb, pb
  printf "%-18s %8s %16.2f   (goal: under 1.00)\n", "difference", "", pb - pa
  exit (pb - pa < 1.0) ? 0 : 1
}'
