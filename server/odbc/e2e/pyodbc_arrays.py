"""Arrays of parameter sets as pyodbc sends them with fast_executemany: each group of checks
runs on a fresh connection and prints one line per check; exits nonzero on a failure.

usage: pyodbc_arrays.py CONNECTION_STRING GROUP
"""
import datetime
import decimal
import sys

import pyodbc

from odbc_checks import check, connect


def stored(cur, table, columns, rows, insert=None):
    """Sends rows as one fast_executemany into a new table; what the table then holds."""
    names = [c.split()[0] for c in columns]
    cur.execute("CREATE TABLE %s (%s)" % (table, ", ".join(columns)))
    sql = insert or "INSERT INTO %s (%s) VALUES (%s)" % (table, ", ".join(names), ", ".join("?" * len(names)))
    cur.fast_executemany = True
    try:
        cur.executemany(sql, rows)
        return [tuple(r) for r in cur.execute("SELECT %s FROM %s ORDER BY 1" % (", ".join(names), table)).fetchall()]
    except pyodbc.Error as e:
        return "error: %s" % e


def values(cs):
    """Numbers, decimals and texts with umlauts go in as one array and come back unchanged."""
    cnxn = connect(cs)
    # fast_executemany binds every str as SQL_C_WCHAR in the encoding set for str: UTF-16, as
    # pyodbc has it when nobody changes it.
    cnxn.setencoding(encoding="utf-16le")
    cur = cnxn.cursor()
    price = ["Nr INTEGER PRIMARY KEY", "Name VARCHAR(40)", "Preis NUMERIC(10,3)"]
    rows = [(1, "Säge", decimal.Decimal("1.5")), (2, "Größe ß", decimal.Decimal("-12.125")),
            (3, "Dübel", decimal.Decimal("0")), (4, None, None), (5, "Öse", decimal.Decimal("1234567.001"))]
    got = stored(cur, "Preise", price, rows)
    check("fast_executemany stores every row as given", got == rows, got)
    many = [(i, "Teil %d" % i, decimal.Decimal(i) / 8) for i in range(2000)]
    got = stored(cur, "Viele", price, many)
    check("2000 rows in one executemany", got == many, str(got)[:200])
    # Long texts go up in chunks, one value after the other.
    notes = [(1, "Größe " * 2000), (2, "kurz"), (3, None)]
    got = stored(cur, "Notizen", ["Nr INTEGER", "Text LONGVARCHAR"], notes)
    check("long texts in an array", got == notes, str(got)[:200])
    # The same one execution at a time: pyodbc gives long texts at execution, in UTF-16 pieces.
    cur.fast_executemany = False
    try:
        for nr, text in notes:
            cur.execute("UPDATE Notizen SET Text = ? WHERE Nr = ?", text and text[::-1], nr)
        got = [tuple(r) for r in cur.execute("SELECT Nr, Text FROM Notizen ORDER BY Nr").fetchall()]
    except pyodbc.Error as e:
        got = "error: %s" % e
    check("long texts one at a time", got == [(n, t and t[::-1]) for n, t in notes], str(got)[:200])
    # A parameter without a column is described without a size: pyodbc gives its values at
    # execution, row by row.
    texts = [(1, "Säge"), (2, None), (3, "Öl " * 3000), (4, "")]
    got = stored(cur, "Freitext", ["Nr INTEGER", "Text TEXT"], texts, "INSERT INTO Freitext (Nr, Text) SELECT ?, ?")
    check("values given at execution, row by row", got == texts, str(got)[:200])


def exact(cs):
    """Timestamps with fractions, decimals, NULLs in the first row, German and long texts arrive
    exactly through fast_executemany, with a column list and without, one row and many."""
    cnxn = connect(cs)
    cur = cnxn.cursor()
    when = datetime.datetime(2024, 2, 29, 23, 59, 59, 123456)
    rows = [(None, None, None, None, None),
            (1, datetime.date(2024, 2, 29), when, decimal.Decimal("12.345"), "Größe ß"),
            (2, datetime.date(1999, 12, 31), when.replace(microsecond=1), decimal.Decimal("-0.001"), "Öl " * 700)]
    columns = ["id INTEGER", "d DATE", "ts TIMESTAMP", "n NUMERIC(10,3)", "body TEXT"]
    for form in ("INSERT INTO {t} VALUES (?, ?, ?, ?, ?)",
                 "INSERT INTO {t} (id, d, ts, n, body) VALUES (?, ?, ?, ?, ?)",
                 "INSERT INTO {t} (id, d, ts, n, body) SELECT ?, ?, ?, ?, ?"):
        for count in (1, 3):
            table = "Exakt%d" % (len(tables_made) + 1)
            tables_made.append(table)
            got = stored(cur, table, columns, rows[-count:], form.format(t=table))
            expected = sorted(rows[-count:], key=lambda r: (r[0] is not None, r[0]))
            check("%s, %d row(s)" % (form, count), got == expected, got)
    # The same values through UPDATE ... SET and a WHERE that compares.
    cur.fast_executemany = True
    try:
        cur.executemany("UPDATE Exakt2 SET ts = ?, n = ?, body = ? WHERE id = ?",
                        [(when.replace(microsecond=999999), decimal.Decimal("99.999"), "ü" * 1400, 1)])
        got = tuple(cur.execute("SELECT ts, n, body FROM Exakt2 WHERE id = 1").fetchone())
    except pyodbc.Error as e:
        got = "error: %s" % e
    check("UPDATE ... SET through fast_executemany",
          got == (when.replace(microsecond=999999), decimal.Decimal("99.999"), "ü" * 1400), str(got)[:200])


tables_made = []


def long_pair(cs):
    """Two long values in one parameter set: each is read back from its own bound address."""
    cnxn = connect(cs)
    cur = cnxn.cursor()
    cur.execute("CREATE TABLE Paare (id INTEGER, body TEXT)")
    cur.fast_executemany = True
    sets = [[(1, "ä" * 2280, 2, "z" * 10)], [(3, "x" * 2280, 4, "y" * 3000), (5, "kurz", 6, "Ä" * 40000)]]
    expected = []
    for rows in sets:
        try:
            cur.executemany("INSERT INTO Paare VALUES (?, ?), (?, ?)", rows)
        except pyodbc.Error as e:
            check("two long values in a set of %d row(s)" % len(rows), False, e)
        for r in rows:
            expected += [(r[0], r[1]), (r[2], r[3])]
    got = [tuple(r) for r in cur.execute("SELECT id, body FROM Paare ORDER BY id").fetchall()]
    check("two long values in one parameter set", got == expected, str(got)[:200])


def bad_row(cs):
    """A row that breaks a key fails the executemany; the transaction decides about the rest."""
    cnxn = connect(cs)
    cur = cnxn.cursor()
    cur.execute("CREATE TABLE Teile (Nr INTEGER PRIMARY KEY, Name VARCHAR(20))")
    cnxn.autocommit = False
    cur.fast_executemany = True
    rows = [(i, "Teil %d" % i) for i in range(1, 1001)]
    rows[500] = (1, "doppelt")
    for ending in ("rollback", "commit"):
        try:
            cur.executemany("INSERT INTO Teile (Nr, Name) VALUES (?, ?)", rows)
            failed = None
        except pyodbc.IntegrityError as e:
            failed = str(e)
        except pyodbc.Error as e:
            failed = "wrong class: " + str(e)
        check("the bad row fails as an integrity error naming it (%s)" % ending,
              failed is not None and "Parameter set 501" in failed and "wrong class" not in failed, failed)
        getattr(cnxn, ending)()
        count = cur.execute("SELECT count(*), max(Nr) FROM Teile").fetchone()
        expected = (0, None) if ending == "rollback" else (500, 500)
        check("after %s the table holds what the transaction says" % ending, tuple(count) == expected, count)
        cnxn.commit()


GROUPS = {"values": values, "exact": exact, "long_pair": long_pair, "bad_row": bad_row}

if __name__ == "__main__":
    GROUPS[sys.argv[2]](sys.argv[1])
    sys.exit(1 if check.failed else 0)
