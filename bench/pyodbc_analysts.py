"""Analysts at once, each with a pyodbc connection of its own, each running unindexed counts
over a table of many rows (made first when missing). Prints one line of figures:
logged_in, failed, slowest login (s), statements finished, seconds for all, and the first
error when there was one.

usage: pyodbc_analysts.py CONNECTION_STRING ANALYSTS COUNTS ROWS
"""
import sys
import threading
import time

import pyodbc


def make_table(connection_string, rows):
    cnxn = pyodbc.connect(connection_string, autocommit=True)
    cur = cnxn.cursor()
    have = cur.execute("SELECT count(*) FROM sqlite_master WHERE name = 'Analysen'").fetchone()[0]
    if have:
        if cur.execute("SELECT count(*) FROM Analysen").fetchone()[0] == rows:
            return
        cur.execute("DROP TABLE Analysen")
    cur.execute("CREATE TABLE Analysen (n INTEGER, v INTEGER)")
    cur.execute("INSERT INTO Analysen WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r "
                "WHERE x < %d) SELECT x, x * 7919 %% 1000 FROM r" % rows)
    cnxn.close()


def main(connection_string, analysts, counts, rows):
    make_table(connection_string, rows)
    logins, finished, errors = [], [0], []
    lock = threading.Lock()
    start = threading.Barrier(analysts)

    def analyst(i):
        try:
            start.wait()
            began = time.perf_counter()
            cnxn = pyodbc.connect(connection_string, timeout=60)
            with lock:
                logins.append(time.perf_counter() - began)
            cur = cnxn.cursor()
            for k in range(counts):
                cur.execute("SELECT count(*) FROM Analysen WHERE v = ?", (i * counts + k) % 1000).fetchone()
                with lock:
                    finished[0] += 1
            cnxn.close()
        except pyodbc.Error as e:
            with lock:
                errors.append(str(e))

    began = time.perf_counter()
    threads = [threading.Thread(target=analyst, args=(i,)) for i in range(analysts)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    took = time.perf_counter() - began
    print("%d %d %.3f %d %.3f %s" % (len(logins), len(errors), max(logins or [0]), finished[0], took,
                                      errors[0].replace("\n", " ") if errors else ""))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]))
