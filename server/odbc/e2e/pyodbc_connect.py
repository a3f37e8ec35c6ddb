"""How pyodbc connects: keys in another case and keyword arguments, a server that takes the
connection but never answers, and the ODBC 3 information it asks once connected. Prints one line per check and exits nonzero on a failure.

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


def info(connection_string):
    # Each answer as the driver behaves; the driver still says it is an ODBC 2.50 one.
    cnxn = connect(connection_string)
    check("ODBC 2.50", cnxn.getinfo(pyodbc.SQL_DRIVER_ODBC_VER) == "02.50")
    cur = cnxn.cursor()
    # Parameter arrays: one row count for the whole array, and one result set.
    check("array row counts", cnxn.getinfo(pyodbc.SQL_PARAM_ARRAY_ROW_COUNTS) == 2)  # SQL_PARC_NO_BATCH
    check("array selects", cnxn.getinfo(pyodbc.SQL_PARAM_ARRAY_SELECTS) == 2)  # SQL_PAS_NO_BATCH
    cur.execute("CREATE TABLE InfoArray (n INTEGER)")
    cur.fast_executemany = True
    cur.executemany("INSERT INTO InfoArray VALUES (?)", [(i,) for i in range(5)])
    cur.fast_executemany = False
    check("the array ran whole", cur.execute("SELECT count(*) FROM InfoArray").fetchone()[0] == 5)
    cur.execute("DROP TABLE InfoArray")
    # Catalog names: none; tables have owners.
    check("no catalog names", cnxn.getinfo(pyodbc.SQL_CATALOG_NAME) is False)
    row = cur.tables(table="Typen").fetchone()
    check("tables have no catalog", row is not None and row[0] is None and row[1], row)
    # Markers are described: a None parameter takes its column's type.
    check("parameters described", cnxn.getinfo(pyodbc.SQL_DESCRIBE_PARAMETER) is True)
    check("None compared with a column",
          cur.execute("SELECT count(*) FROM Typen WHERE ID = ?", None).fetchone()[0] == 0)
    # Forward-only cursors read on, read only; static ones only where the data source has them.
    check("forward-only cursor", cnxn.getinfo(pyodbc.SQL_FORWARD_ONLY_CURSOR_ATTRIBUTES1) == 1
          and cnxn.getinfo(pyodbc.SQL_FORWARD_ONLY_CURSOR_ATTRIBUTES2) == 1)
    check("no keyset or dynamic cursor", cnxn.getinfo(pyodbc.SQL_KEYSET_CURSOR_ATTRIBUTES1) == 0
          and cnxn.getinfo(pyodbc.SQL_DYNAMIC_CURSOR_ATTRIBUTES1) == 0)
    check("no static cursor", cnxn.getinfo(pyodbc.SQL_STATIC_CURSOR_ATTRIBUTES1) == 0)
    static = connect(connection_string.replace("DSN=KestoDSN", "DSN=KestoStatic"))
    check("static cursor: next, absolute, relative",
          static.getinfo(pyodbc.SQL_STATIC_CURSOR_ATTRIBUTES1) == 7
          and static.getinfo(pyodbc.SQL_STATIC_CURSOR_ATTRIBUTES2) == 1)
    static.close()
    check("SQL-92 entry", cnxn.getinfo(pyodbc.SQL_SQL_CONFORMANCE) == 1)
    check("no asynchronous calls", cnxn.getinfo(pyodbc.SQL_ASYNC_MODE) == 0)
    cnxn.close()


if __name__ == "__main__":
    sys.exit(run_group({"keys": keys, "silent": silent, "info": info}))
