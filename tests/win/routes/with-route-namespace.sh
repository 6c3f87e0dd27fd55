#!/usr/bin/env bash
# Runs a command inside a new network namespace whose routing table holds
# COUNT routes on a TUN device, and removes the namespace afterwards.
#
#   with-route-namespace.sh COUNT -- COMMAND [ARGS...]
#
# In the namespace: loopback up, the device "dzroute0" with address
# 10.99.0.1/24 (so 10.99.0.0/24 is its network), a default route through
# 10.99.0.2, and COUNT routes added with one `ip -batch`: route i (from 0) has
# the destination 172.16.0.0 + 4*i; an even i is the on-link route of that /30
# network, an odd i the /32 host route of the next address (+1) through
# 10.99.0.2. The command sees DEZOR_ROUTE_NAMESPACE, DEZOR_ROUTE_COUNT and
# DEZOR_KERNEL_ROUTE_ROWS (the rows of the kernel's main IPv4 table). The
# command's exit status is the script's.
# Exits 77 (a skip) where no network namespace can be created, for example
# without root rights or without the `ip` tool; under CI=true that is a failure
# (exit 1) instead, since CI runs where `./dev test` can create namespaces.
set -uo pipefail
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/../../../tools/netns/add-namespace.sh"

die() { printf 'with-route-namespace: %s\n' "$*" >&2; exit 1; }

[ $# -ge 3 ] && [ "$2" = "--" ] || die "usage: $0 COUNT -- COMMAND [ARGS...]"
count=$1
shift 2
[[ $count =~ ^[0-9]+$ ]] && [ "$count" -le 200000 ] || die "COUNT must be a number up to 200000"

namespace="dezor-routes-$$"
device=dzroute0
work=$(mktemp -d)

cleanup() {
  ip netns delete "$namespace" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

add_namespace "$namespace"
in_ns() { ip netns exec "$namespace" "$@"; }

in_ns ip link set lo up || die "cannot bring up loopback in $namespace"
in_ns ip tuntap add dev "$device" mode tun || die "cannot create the TUN device $device"
in_ns ip addr add 10.99.0.1/24 dev "$device" || die "cannot address $device"
in_ns ip link set "$device" up || die "cannot bring up $device"
in_ns ip route add default via 10.99.0.2 dev "$device" || die "cannot add the default route"

awk -v count="$count" -v device="$device" 'BEGIN {
  base = 172 * 16777216 + 16 * 65536
  for (i = 0; i < count; i++) {
    a = base + 4 * i
    if (i % 2 == 1) a += 1
    quad = sprintf("%d.%d.%d.%d", int(a / 16777216), int(a / 65536) % 256, int(a / 256) % 256, a % 256)
    if (i % 2 == 0) printf "route add %s/30 dev %s\n", quad, device
    else printf "route add %s/32 via 10.99.0.2 dev %s\n", quad, device
  }
}' >"$work/routes.batch"
in_ns ip -batch "$work/routes.batch" || die "cannot add the routes"

rows=$(in_ns ip -4 route show table main | wc -l)
DEZOR_ROUTE_NAMESPACE=$namespace DEZOR_ROUTE_COUNT=$count DEZOR_KERNEL_ROUTE_ROWS=$rows in_ns "$@"
