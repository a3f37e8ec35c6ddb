"""Inserts rows through pyodbc with executemany, plain or with fast_executemany, into a new
table in one transaction, and prints the seconds that took (commit included), then the seconds of processor time this
process spent in them (pyodbc, the driver manager, the driver; SQLite itself for an in-process
driver).

usage: pyodbc_insert.py CONNECTION_STRING plain|fast SHAPE ROWS TABLE

SHAPE: text (an integer and a 40-character text into a TEXT column), varchar (the same into
a VARCHAR(60) column), decimal (an integer, a Decimal and a datetime into NUMERIC(12,2) and
TIMESTAMP columns) or integers (two integers).
"""
import datetime
import decimal
import sys
import time

import pyodbc

SHAPES = {
    "text": ("id INTEGER, body TEXT", "?, ?"),
    "varchar": ("id INTEGER, body VARCHAR(60)", "?, ?"),
    "decimal": ("id INTEGER, amount NUMERIC(12,2), at TIMESTAMP", "?, ?, ?"),
    "integers": ("id INTEGER, n INTEGER", "?, ?"),
}


def rows_of(shape, rows):
    if shape in ("text", "varchar"):
        # 40 characters each, German ones among them.
        return [(i, ("Zeile %07d: Fliesenkleber für Außen" % i)[:40].ljust(40)) for i in range(rows)]
    if shape == "decimal":
        start = datetime.datetime(2024, 2, 29, 13, 45)
        return [(i, decimal.Decimal(i) / 100, start + datetime.timedelta(seconds=i)) for i in range(rows)]
    return [(i, i * 7) for i in range(rows)]


def main(connection_string, mode, shape, rows, table):
    cnxn = pyodbc.connect(connection_string)
    cur = cnxn.cursor()
    columns, markers = SHAPES[shape]
    cur.execute("CREATE TABLE %s (%s)" % (table, columns))
    values = rows_of(shape, rows)
    cnxn.commit()
    cur.fast_executemany = mode == "fast"
    start, cpu = time.perf_counter(), time.process_time()
    cur.executemany("INSERT INTO %s VALUES (%s)" % (table, markers), values)
    cnxn.commit()
    elapsed, cpu = time.perf_counter() - start, time.process_time() - cpu
    stored = cur.execute("SELECT count(*) FROM %s" % table).fetchone()[0]
    if stored != rows:
        sys.exit("stored %d rows of %d" % (stored, rows))
    cur.execute("DROP TABLE %s" % table)
    cnxn.commit()
    print(elapsed, cpu)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5])
