#!/usr/bin/env python3
"""What the running reference server recorded, for the walkthrough.

  server-requests.py PORT last
      the sequence number of the last request recorded (0 when none)
  server-requests.py PORT after SEQ PATH
      each request to PATH recorded after SEQ, one a line: its form fields in
      the order sent as "name=value&...", a tab, and the start of the answer

The server's admin endpoint (GET /_admin/requests on any of its ports) lists
every request as one JSON object a line; it answers loopback peers only.
"""
import json
import sys
import urllib.request


def records(port):
    url = f"http://127.0.0.1:{port}/_admin/requests"
    with urllib.request.urlopen(url, timeout=5) as answer:
        text = answer.read().decode("utf-8")
    return [json.loads(line) for line in text.splitlines() if line.strip()]


def main(argv):
    if len(argv) == 3 and argv[2] == "last":
        print(max((r["seq"] for r in records(argv[1])), default=0))
        return 0
    if len(argv) == 5 and argv[2] == "after":
        after, path = int(argv[3]), argv[4]
        for record in records(argv[1]):
            if record["seq"] > after and record["path"] == path:
                form = "&".join(f"{name}={value}" for name, value in record["form"])
                print(f"{form}\t{record['answer']}")
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
