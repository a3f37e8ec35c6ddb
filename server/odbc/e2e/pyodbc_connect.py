"""How pyodbc connects: keys in another case and keyword arguments, and a server that takes
the connection but never answers. Prints one line per check and exits nonzero on a failure.

usage: pyodbc_connect.py CONNECTION_STRING GROUP
"""
import os
import socket
import sys

import pyodbc

from odbc_checks import check, connect, run_group


def error_of(connection_string, **options):
    try:
        connect(connection_string, **options).close()
        return None
    except pyodbc.Error as e:
        return e.args


def keys(connection_string):
    # The driver's keys as it defines them, with pyodbc's lower-case keyword arguments as well.
    dsn = connection_string.split(";")[0].split("=")[1]
    cases = [
        ("dsn in lower case", "dsn=%s;UID=DEMO;PWD=demo" % dsn, {}, "08001", '"dsn" (meant "DSN"?)'),
        ("keyword arguments", "DSN=%s" % dsn, {"uid": "DEMO", "pwd": "demo"}, "28000",
         '"uid" (meant "UID"?) and "pwd" (meant "PWD"?)'),
        ("Uid in mixed case", "DSN=%s;Uid=DEMO;PWD=demo" % dsn, {}, "28000", '"Uid" (meant "UID"?)'),
    ]
    for name, text, options, state, named in cases:
        e = error_of(text, **options)
        check(name + ": refused with the key named", e is not None and e[0] == state and named in e[1], e)
        check(name + ": not blamed on the link", e is None or "Cannot reach the server" not in e[1], e)
    # A key that resembles none is passed over with a warning; the connection works.
    cnxn = connect(connection_string + ";Farbe=blau")
    check("unknown key passed over", cnxn.cursor().execute("SELECT 1").fetchone()[0] == 1)
    cnxn.close()


def silent(connection_string):
    # A peer that takes connections and never answers, as a data source of its own: the login
    # ends after its timeout, with one attempt (pyodbc tries again through the narrow entry).
    peer = socket.socket()
    peer.bind(("127.0.0.1", 0))
    peer.listen(8)
    with open(os.environ["ODBCINI"], "a") as ini:
        ini.write("\n[Silent]\nDriver = Norvane ODBC\nProtocol = TCP\nHost = 127.0.0.1\nPort = %d\n"
                  "Namespace = FERRIX\n" % peer.getsockname()[1])
    e = error_of("DSN=Silent;UID=DEMO;PWD=demo", timeout=1)
    check("login times out", e is not None and e[0] == "HYT00" and "login within 1 s" in e[1], e)
    peer.setblocking(False)
    attempts = 0
    try:
        while True:
            peer.accept()[0].close()
            attempts += 1
    except BlockingIOError:
        pass
    check("one login attempt, one wait", attempts == 1, attempts)
    peer.close()


if __name__ == "__main__":
    sys.exit(run_group({"keys": keys, "silent": silent}))
