"""Inserts rows through pyodbc with executemany, plain or with fast_executemany, into a new
table in one transaction, and prints the seconds that took (commit included).

usage: pyodbc_insert.py CONNECTION_STRING plain|fast text|integers ROWS TABLE
"""
import sys
import time

import pyodbc


def main(connection_string, mode, kind, rows, table):
    cnxn = pyodbc.connect(connection_string)
    cur = cnxn.cursor()
    if kind == "text":
        cur.execute("CREATE TABLE %s (id INTEGER, body TEXT)" % table)
        values = [(i, "Zeile %d: Fliesenkleber für Außenbereiche" % i) for i in range(rows)]
    else:
        cur.execute("CREATE TABLE %s (id INTEGER, n INTEGER)" % table)
        values = [(i, i * 7) for i in range(rows)]
    cnxn.commit()
    cur.fast_executemany = mode == "fast"
    start = time.perf_counter()
    cur.executemany("INSERT INTO %s VALUES (?, ?)" % table, values)
    cnxn.commit()
    elapsed = time.perf_counter() - start
    stored = cur.execute("SELECT count(*) FROM %s" % table).fetchone()[0]
    if stored != rows:
        sys.exit("stored %d rows of %d" % (stored, rows))
    cur.execute("DROP TABLE %s" % table)
    cnxn.commit()
    print(elapsed)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5])
