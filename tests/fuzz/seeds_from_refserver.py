#!/usr/bin/env python3
"""Writes the fuzz seeds that are answers of the reference control server.

Usage: seeds_from_refserver.py [SERVER]   (SERVER: build/native/tools/refserver/dezor-refserver)

Starts the server on free ports with its demo data (the generated 20001-entry
route list made small, so the seeds stay a few KB), asks it what the client
asks, and writes each answer, decoded from GBK as the client decodes it, as
UTF-8 into corpus/<target>/refserver-<what>. The other seeds are hand-made and
left alone. Run it again when the server's answers change.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CORPUS = os.path.join(HERE, "corpus")
# The demo account and the check code its digests give (tools/refserver/README.md).
USER, PASSWORD, CHECK_CODE = "demo", "demo123", "3401abe964d29abe174dc804f4a6a348"
ADMIN = "/sysadmin/useradmin/"
GAMES = "/sysadmin/gameapi/"


def start(server, data):
    ports_file = os.path.join(data, "ports")
    process = subprocess.Popen([server, "--data", data, "--port-base", "0", "--ports-file", ports_file,
                                "--no-token-check"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists(ports_file):
            ports = dict(line.split("=") for line in open(ports_file).read().split())
            return process, int(ports["primary"])
        time.sleep(0.1)
    process.kill()
    sys.exit("the server did not start")


def ask(port, path, form=None):
    body = urllib.parse.urlencode(form).encode() if form is not None else None
    with urllib.request.urlopen(f"http://127.0.0.1:{port}{path}", data=body, timeout=10) as answer:
        return answer.read().decode("gbk")


def write(target, name, text):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "refserver-" + name), "w", encoding="utf-8", newline="") as out:
        out.write(text)


def main():
    server = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/native/tools/refserver/dezor-refserver")
    with tempfile.TemporaryDirectory() as data:
        shutil.copytree(os.path.join(ROOT, "tools/refserver/data"), data, dirs_exist_ok=True)
        routes = os.path.join(data, "routes.ini")
        text = open(routes, encoding="utf-8").read()
        open(routes, "w", encoding="utf-8").write(text.replace("@generate = 20001", "@generate = 6"))
        process, port = start(server, data)
        try:
            collect(port)
        finally:
            process.terminate()
            process.wait()


def collect(port):
    write("DiscoveryAnswerFuzz", "discovery", ask(port, ADMIN + "netcheckzelvo21.php"))
    ask(port, "/_admin/set?version=2.2&updatemode=3", {})
    write("DiscoveryAnswerFuzz", "discovery-forced-update", ask(port, ADMIN + "netcheckzelvo21.php"))
    ask(port, "/_admin/reset", {})

    lists = f"?viewstr=00000000&&viewuser={USER}"
    catalogue = ask(port, ADMIN + "vpnlistzelvo21.php" + lists)
    write("LineCatalogueFuzz", "lines", catalogue)
    write("LineCatalogueFuzz", "lines-en", ask(port, ADMIN + "vpnlistzelvo21_en.php" + lists))
    write("GameRouteListsFuzz", "routes", ask(port, GAMES + "routelistzelvo21.php" + lists))
    write("GameRouteListsFuzz", "routes-tw", ask(port, GAMES + "routelistzelvo21_tw.php" + lists))

    # The encoded line addresses, one field a seed.
    addresses = sorted({line.split("=", 1)[1].split(",")[0].strip()
                        for line in catalogue.splitlines() if "=" in line and not line.startswith(";")})
    for number, address in enumerate(addresses[:6]):
        write("ServerDecodingFuzz", f"line-address-{number}", address)

    for server in ["127.0.0.11", "127.0.0.14", "127.0.0.25", "127.0.0.31", "127.0.0.41", "127.0.0.42",
                   "127.0.0.43", "127.0.0.44"]:
        reply = ask(port, ADMIN + "ipcheckzelvo21.php",
                    {"serverip": server, "username": USER, "Upassword": PASSWORD, "checkcode": CHECK_CODE})
        write("CheckRepliesFuzz", "ipcheck-" + server, reply)
    issued = ask(port, ADMIN + "ipcheckzelvo21.php",
                 {"serverip": "127.0.0.31", "username": USER, "Upassword": PASSWORD, "checkcode": CHECK_CODE})
    separator = "04e5a08b0fbcfd9a0647c8c4d6168328"
    name, password = issued.split(separator)
    write("ServerDecodingFuzz", "issued-name", name)
    write("ServerDecodingFuzz", "issued-password", password)
    status = {"serverip": "127.0.0.11", "userpeerip": "127.0.0.1", "clientip": "10.8.0.2",
              "uniqueid": "1", "xmitdata": "1500", "recvdata": "2500", "onlinetime": "60000"}
    write("CheckRepliesFuzz", "statuscheck-limit",
          ask(port, ADMIN + "statuscheckzelvo21.php", dict(status, username="crowded")))
    write("CheckRepliesFuzz", "statuscheck-ok", ask(port, ADMIN + "statuscheckzelvo21.php", dict(status, username=USER)))

    for user, password in [("demo", "demo123"), ("soon", "soon123"), ("expired", "expired123"),
                           ("faulty", "faulty123")]:
        for variant in ["", "_en", "_tw"]:
            login = {"UserID": user, "Upassword": password}
            write("AccountAnswersFuzz", f"usercheck-{user}{variant}",
                  ask(port, ADMIN + f"usercheckzelvo21{variant}.php", login))
            write("AccountAnswersFuzz", f"datecheck-{user}{variant}",
                  ask(port, ADMIN + f"datecheckzelvo21{variant}.php", login))
    write("AccountAnswersFuzz", "password-change",
          ask(port, ADMIN + "mypass_savezelvo21.php",
              {"UserID": USER, "Upassword": "wrong", "Upassword1": "newpass1", "Upassword2": "newpass1"}))

    for page, path in [("gamelist", GAMES + "gamelistzelvo21.php"), ("hot", GAMES + "hotzelvo21.php"),
                       ("links", "/rtclient/links.htm"), ("index", "/"), ("news", "/zelvoclient21/news.htm")]:
        html = ask(port, path)
        write("PageScannerFuzz", page, html)
        if page == "gamelist":
            picks = re.findall(r'href="([^"]*WebGameJqId[^"]*)"', html, re.IGNORECASE)
            for number, pick in enumerate(picks[:6]):
                write("GameChooserLinkFuzz", f"pick-{number}", f"http://127.0.0.1:8080{GAMES}{pick}")


if __name__ == "__main__":
    main()
