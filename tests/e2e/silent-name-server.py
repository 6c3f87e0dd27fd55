#!/usr/bin/env python3
"""A name server that takes every query and never answers, so that a lookup
sent to it waits for the resolver's whole time-out.

    silent-name-server.py ADDRESS READY_FILE

Listens on UDP port 53 of ADDRESS (a loopback address); writes READY_FILE once
it listens. Runs until it is ended.
"""
import socket
import sys


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    address, ready_file = sys.argv[1], sys.argv[2]
    server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    server.bind((address, 53))
    with open(ready_file, "w", encoding="ascii") as ready:
        ready.write("listening\n")
    while True:
        server.recvfrom(4096)


if __name__ == "__main__":
    sys.exit(main())
