#!/usr/bin/env bash
# Runs a command inside a new network namespace where the ICMP responder answers
# echo requests on a TUN device, and removes the namespace afterwards.
#
#   with-icmp-namespace.sh RESPONDER [RESPONDER OPTIONS...] -- COMMAND [ARGS...]
#
# In the namespace: loopback up, the kernel's own echo replies off
# (net.ipv4.icmp_echo_ignore_all=1), the device "dzicmp0" with address
# 10.201.0.1/16, so that every other address of 10.201.0.0/16 is routed to the
# responder. The responder options (--delay, --delay-range, --silent) say which
# addresses answer and how late. The command's exit status is the script's.
# Exits 77 (a skip) where no network namespace can be created, for example
# without root rights or without the `ip` tool; under CI=true that is a failure
# (exit 1) instead, since CI runs where `./dev test` can create namespaces.
set -uo pipefail
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/../netns/add-namespace.sh"

die() { printf 'with-icmp-namespace: %s\n' "$*" >&2; exit 1; }

[ $# -ge 1 ] || die "usage: $0 RESPONDER [OPTIONS...] -- COMMAND [ARGS...]"
responder=$1
shift
responder_args=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do responder_args+=("$1"); shift; done
[ "${1:-}" = "--" ] || die "missing -- before the command"
shift
[ $# -ge 1 ] || die "missing command"
[ -x "$responder" ] || die "responder not found: $responder"

namespace="dezor-icmp-$$"
device=dzicmp0
work=$(mktemp -d)
responder_pid=

cleanup() {
  if [ -n "$responder_pid" ]; then
    kill "$responder_pid" 2>/dev/null
    wait "$responder_pid" 2>/dev/null
  fi
  ip netns delete "$namespace" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

add_namespace "$namespace"
in_ns() { ip netns exec "$namespace" "$@"; }

in_ns ip link set lo up || die "cannot bring up loopback in $namespace"
in_ns sh -c 'echo 1 > /proc/sys/net/ipv4/icmp_echo_ignore_all' ||
  die "cannot switch off the kernel's echo replies in $namespace"

# Started directly (not through a shell function), so that $! is the process that
# becomes the responder; the ready file also names it.
ip netns exec "$namespace" "$responder" --tun "$device" --ready-file "$work/ready" \
  "${responder_args[@]}" >"$work/responder.log" 2>&1 &
responder_pid=$!
for _ in $(seq 100); do
  [ -s "$work/ready" ] && break
  kill -0 "$responder_pid" 2>/dev/null || break
  sleep 0.05
done
[ -s "$work/ready" ] || die "the responder did not start: $(cat "$work/responder.log")"
responder_pid=$(cat "$work/ready")

in_ns ip addr add 10.201.0.1/16 dev "$device" || die "cannot address $device"
in_ns ip link set "$device" up || die "cannot bring up $device"

DEZOR_ICMP_NAMESPACE=$namespace in_ns "$@"
