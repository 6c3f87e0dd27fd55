# Sourced by the scripts that run a test inside a network namespace.
#
#   add_namespace NAME
#
# Creates the namespace, or, where none can be created (no root rights, no
# `ip` tool), ends the script: with 77 (a skip), or under CI=true with 1 (a
# failure), since CI runs where `./dev test` can create namespaces. The
# caller's EXIT trap still runs.
add_namespace() {
  local reason
  if reason=$(ip netns add "$1" 2>&1); then return 0; fi
  if [ "${CI:-}" = true ]; then
    echo "FAIL (CI=true, so not skipped): cannot create a network namespace here: $reason"
    exit 1
  fi
  echo "SKIP: cannot create a network namespace here: $reason"
  exit 77
}
