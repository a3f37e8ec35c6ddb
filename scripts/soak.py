#!/usr/bin/python3
"""Mixed soak of a kestoserver: object clients and pyodbc clients that connect, work and
disconnect again and again, for --minutes. Every --every seconds it prints the server's
resident memory, threads and open file descriptors (from /proc); at the end the start, peak
and end figures, the end read after the load has stopped and the server has had --settle
seconds. Exits nonzero when a client failed or the server died.

usage: scripts/soak.py --server BUILD/server/program/kestoserver
                       --driver BUILD/Objects/ODBC/src/libKestoODBC.so [--minutes 15]
                       [--every 30] [--settle 10] [--object-clients 4] [--odbc-clients 4]
"""
import argparse
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def object_request():
    """The namespace query every object client asks first, framed."""
    m = bytearray(56)
    m[5], m[6], m[12] = 17, 1, 2
    for item in (b"Ferrix", b"=$ZBITGET($ZVERSION(0),1)"):
        m += struct.pack("<H", len(item)) + item
    return struct.pack("<I", len(m)) + bytes(m)


def read_exactly(sock, n):
    data = bytearray()
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            raise ConnectionError("closed by the server")
        data += chunk
    return bytes(data)


class Soak:
    def __init__(self, args):
        self.args = args
        self.stop = threading.Event()
        self.lock = threading.Lock()
        self.done = {"object": 0, "odbc": 0}
        self.failures = []

    def failed(self, what, error):
        with self.lock:
            if len(self.failures) < 20:
                self.failures.append("%s: %s" % (what, error))

    def count(self, kind):
        with self.lock:
            self.done[kind] += 1

    def object_client(self, port):
        request = object_request()
        while not self.stop.is_set():
            try:
                with socket.create_connection(("127.0.0.1", port), timeout=30) as s:
                    for _ in range(20):
                        s.sendall(request)
                        (n,) = struct.unpack("<I", read_exactly(s, 4))
                        read_exactly(s, n)
                self.count("object")
            except OSError as e:
                self.failed("object client", e)
                time.sleep(0.5)

    def odbc_client(self, cs, n):
        import pyodbc
        table = "Soak%d" % n
        with pyodbc.connect(cs, autocommit=True) as c:
            c.execute("CREATE TABLE IF NOT EXISTS %s (id INTEGER PRIMARY KEY, t VARCHAR(60), b LONGVARBINARY)" % table)
        round_ = 0
        while not self.stop.is_set():
            round_ += 1
            try:
                with pyodbc.connect(cs, autocommit=True) as c:
                    cur = c.cursor()
                    cur.execute("SELECT * FROM Bestellung").fetchall()
                    cur.execute("SELECT p.*, b.* FROM BestellPos p JOIN Bestellung b ON 1 = 1 LIMIT 2000").fetchall()
                    cur.execute("INSERT INTO %s (t, b) VALUES (?, ?)" % table, "Größe € %d" % round_, bytes(200) * (round_ % 50))
                    cur.execute("SELECT t, b FROM %s WHERE id > ?" % table, max(0, round_ - 20)).fetchall()
                    if round_ % 100 == 0:
                        cur.execute("DELETE FROM %s" % table)
                self.count("odbc")
            except pyodbc.Error as e:
                self.failed("odbc client", e)
                time.sleep(0.5)


def figures(pid):
    status = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, value = line.partition(":")
            status[key] = value.strip()
    return {"rss_mb": int(status["VmRSS"].split()[0]) / 1024.0, "threads": int(status["Threads"]),
            "fds": len(os.listdir("/proc/%d/fd" % pid))}


def start_server(args, root):
    log = open(os.path.join(root, "server.log"), "w")
    server = subprocess.Popen([args.server, "--object-port", "0", "--odbc-port", "0", "--data", os.path.join(root, "data"),
                               "--demo-files", os.path.join(root, "demo")], stdout=log, stderr=subprocess.STDOUT)
    banner = "kestoserver: object protocol on "
    for _ in range(1200):
        text = open(os.path.join(root, "server.log")).read()
        if banner in text and "\n" in text[text.index(banner):]:
            line = text[text.index(banner):].split("\n")[0]
            object_port = int(line.split("127.0.0.1:")[1].split()[0].strip(",;"))
            odbc_port = int(line.split("ODBC on port ")[1].split()[0].strip(",;"))
            return server, object_port, odbc_port
        if server.poll() is not None:
            break
        time.sleep(0.1)
    server.kill()
    raise SystemExit("kestoserver did not start:\n" + open(os.path.join(root, "server.log")).read())


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--server", required=True)
    p.add_argument("--driver", required=True)
    p.add_argument("--minutes", type=float, default=15)
    p.add_argument("--every", type=float, default=30)
    p.add_argument("--settle", type=float, default=10)
    p.add_argument("--object-clients", type=int, default=4)
    p.add_argument("--odbc-clients", type=int, default=4)
    args = p.parse_args()

    root = tempfile.mkdtemp(prefix="kesto-soak-")
    server, object_port, odbc_port = start_server(args, root)
    ini = os.path.join(root, "ini")
    subprocess.run([os.path.join(HERE, "odbc-register.sh"), "--dir", ini, "--driver", args.driver, "--port", str(odbc_port)],
                   check=True)
    os.environ.update(ODBCSYSINI=ini, ODBCINI=os.path.join(ini, "odbc.ini"))
    soak = Soak(args)
    start = figures(server.pid)
    peak = dict(start)
    print("start: %.1f MB, %d threads, %d fds" % (start["rss_mb"], start["threads"], start["fds"]), flush=True)
    workers = [threading.Thread(target=soak.object_client, args=(object_port,)) for _ in range(args.object_clients)]
    workers += [threading.Thread(target=soak.odbc_client, args=("DSN=KestoDSN;UID=DEMO;PWD=demo", n))
                for n in range(args.odbc_clients)]
    for w in workers:
        w.start()
    began = time.monotonic()
    try:
        while time.monotonic() - began < args.minutes * 60 and server.poll() is None:
            time.sleep(min(args.every, max(0.1, args.minutes * 60 - (time.monotonic() - began))))
            now = figures(server.pid)
            for k in peak:
                peak[k] = max(peak[k], now[k])
            print("%6.0f s: %.1f MB, %d threads, %d fds; %d object and %d ODBC sessions done" % (
                time.monotonic() - began, now["rss_mb"], now["threads"], now["fds"], soak.done["object"], soak.done["odbc"]),
                flush=True)
    finally:
        soak.stop.set()
        for w in workers:
            w.join()
    time.sleep(args.settle)
    alive = server.poll() is None
    end = figures(server.pid) if alive else None
    server.terminate()
    server.wait()
    print("peak:  %.1f MB, %d threads, %d fds" % (peak["rss_mb"], peak["threads"], peak["fds"]))
    if end:
        print("end:   %.1f MB, %d threads, %d fds (after %.0f s without load)" % (end["rss_mb"], end["threads"], end["fds"],
                                                                              args.settle))
    for f in soak.failures:
        print("failure:", f)
    shutil.rmtree(root, ignore_errors=True)
    return 0 if alive and not soak.failures else 1


if __name__ == "__main__":
    sys.exit(main())
