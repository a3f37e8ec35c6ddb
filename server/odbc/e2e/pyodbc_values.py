"""Values through the driver as a Python program meets them: each group of checks runs on a
fresh connection and prints one line per check; exits nonzero on a failure.

usage: pyodbc_values.py CONNECTION_STRING GROUP
"""
import datetime
import decimal
import sys

import pyodbc

from odbc_checks import check, connect, run_group


def rerun(cs):
    """A statement the server dropped is run again with the values of the first try."""
    cnxn = connect(cs)
    for n in (300, 5000):
        first = cnxn.cursor()
        first.execute("SELECT ?", 0)
        first.fetchall()
        del first  # its server statement goes back to the store; an integer typed it
        text = "".join(chr(ord("a") + i % 26) for i in range(n))
        got = cnxn.cursor().execute("SELECT ?", text).fetchone()[0]
        check("%d characters after the statement was described anew" % n, got == text, got and got[:20])
    cnxn.close()


def rows_without_select(cs):
    """WITH, VALUES and PRAGMA give their rows, executed directly and prepared."""
    cur = connect(cs).cursor()
    cur.execute("CREATE TABLE Reihen (N INTEGER, T VARCHAR(10))")
    cases = [
        ("WITH x(a, b) AS (SELECT 1, 'eins' UNION ALL SELECT 2, 'zwei') SELECT a, b FROM x ORDER BY a", [],
         [(1, "eins"), (2, "zwei")]),
        ("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) SELECT x FROM n", [3],
         [(1,), (2,), (3,)]),
        ("VALUES (1, 'a'), (2, 'b')", [], [(1, "a"), (2, "b")]),
        ("VALUES (?, ?)", [7, "sieben"], [(7, "sieben")]),
        ("PRAGMA table_info('Reihen')", [], None),
    ]
    for sql, params, expected in cases:
        try:
            rows = [tuple(r) for r in cur.execute(sql, *params).fetchall()]
        except pyodbc.Error as e:
            rows = "error: %s" % e
        if expected is None:
            check("rows of " + sql, isinstance(rows, list) and [r[1] for r in rows] == ["N", "T"], rows)
        else:
            check("rows of " + sql, rows == expected, rows)
    # A WITH that writes counts its rows.
    count = cur.execute("WITH v(n) AS (VALUES (1), (2)) INSERT INTO Reihen (N) SELECT n FROM v").rowcount
    check("WITH ... INSERT counts its rows", count == 2, count)
    check("pragma without rows", cur.execute("PRAGMA foreign_keys = 0").description is None)


def binary(cs):
    """Bytes stay bytes, whole, short or long, into blob columns and back from SELECT ?."""
    cnxn = connect(cs)
    cur = cnxn.cursor()
    cur.execute("CREATE TABLE Roh (ID INTEGER, B BLOB, V VARBINARY(16))")
    short = b"\x00\x01\x02\x03\xff"
    cur.execute("INSERT INTO Roh (ID, B, V) VALUES (?, ?, ?)", 1, short, short)
    row = cur.execute("SELECT B, V, typeof(B), typeof(V) FROM Roh WHERE ID = 1").fetchone()
    check("short bytes into a BLOB and a VARBINARY column",
          bytes(row[0]) == short and bytes(row[1]) == short and row[2] == "blob" and row[3] == "blob", row)
    rows = [(n, bytes([n % 256, 0xff, 0x80])) for n in range(2, 1002)]
    cur.executemany("INSERT INTO Roh (ID, B) VALUES (?, ?)", rows)
    back = cur.execute("SELECT ID, B FROM Roh WHERE ID > 1 ORDER BY ID").fetchall()
    check("a thousand rows of three bytes", [(r[0], bytes(r[1])) for r in back] == rows,
          sum(len(r[1]) for r in back))
    same = cnxn.cursor()
    for n in (1, 255, 256, 3999, 4000, 40000):
        data = bytes((i * 7 + n) % 256 for i in range(n))
        got = same.execute("SELECT ?", data).fetchone()[0]
        check("SELECT ? with %d bytes gives them back as bytes" % n,
              isinstance(got, (bytes, bytearray)) and bytes(got) == data, type(got).__name__ + " " + repr(got)[:30])
        cur.execute("INSERT INTO Roh (ID, B) VALUES (?, ?)", 5000 + n, data)
        got = cur.execute("SELECT B FROM Roh WHERE ID = ?", 5000 + n).fetchone()[0]
        check("%d bytes stored whole" % n, got is not None and bytes(got) == data, got and len(got))
    text = "t" * 8000
    got = same.execute("SELECT ?", text).fetchone()[0]
    check("a long text after long bytes on the same cursor", got == text, got and len(got))


def precise(cs):
    """Dates, times and numbers are what they are, to the last digit."""
    cur = connect(cs).cursor()
    cur.execute("CREATE TABLE Zeit (ID INTEGER, T TIMESTAMP, D DOUBLE, N NUMERIC(30,10))")
    stamp = datetime.datetime(2024, 1, 15, 10, 11, 12, 345678)
    cur.execute("INSERT INTO Zeit (ID, T) VALUES (?, ?)", 1, stamp)
    row = cur.execute("SELECT T, typeof(T) FROM Zeit WHERE ID = 1").fetchone()
    check("a timestamp keeps its fraction", row[0] == stamp and row[1] == "text", row)
    cur.execute("INSERT INTO Zeit (ID, T) VALUES (2, '2024-01-15 10:11:12.5')")
    got = cur.execute("SELECT T FROM Zeit WHERE ID = 2").fetchone()[0]
    check("a stored fraction is read", got == datetime.datetime(2024, 1, 15, 10, 11, 12, 500000), got)
    for value in (1e300, -5e-324, 1.7976931348623157e308, 0.1 + 0.2, 2.2250738585072014e-308, 1 / 3):
        got = cur.execute("SELECT ?", value).fetchone()[0]
        check("SELECT ? with %r" % value, isinstance(got, float) and got == value, repr(got))
        cur.execute("INSERT INTO Zeit (ID, D) VALUES (?, ?)", 3, value)
        got = cur.execute("SELECT D, typeof(D) FROM Zeit WHERE ID = 3").fetchone()
        check("DOUBLE column with %r" % value, got[0] == value and got[1] == "real", got)
        cur.execute("DELETE FROM Zeit WHERE ID = 3")
    for text in ("12345678901234567", "0.12345678901234567", "-98765432109876543210"):
        value = decimal.Decimal(text)
        got = cur.execute("SELECT ?", value).fetchone()[0]
        check("SELECT ? with Decimal %s is a number" % text,
              isinstance(got, (int, float, decimal.Decimal)) and float(got) == float(value), repr(got))
    for sql, expected in (("SELECT CAST('2024-01-15' AS DATE)", 2024),
                          ("SELECT CAST('2024-01-15 10:11:12' AS TIMESTAMP)", 2024),
                          ("SELECT CAST('12:30' AS TIME)", 12),
                          ("SELECT CAST('1.5' AS DATE)", 1.5),
                          ("SELECT CAST(70000 AS SMALLINT)", 70000),
                          ("SELECT 1e308 * 10 > 0", 1)):
        try:
            got = cur.execute(sql).fetchone()[0]
        except pyodbc.Error as e:
            got = "error: %s" % e
        check(sql + " as SQLite answers", got == expected and type(got) == type(expected), repr(got))


def column_types(cs):
    """A column's type holds every value it returns: the widest of them, text when mixed."""
    cnxn = connect(cs)
    cur = cnxn.cursor()
    cur.execute("CREATE TABLE Misch (ID INTEGER, F INTEGER, V)")
    cur.executemany("INSERT INTO Misch (ID, F, V) VALUES (?, ?, ?)",
                    [(1, 1, 7), (2, 0, 2.5), (3, 1, "acht"), (4, 0, 2 ** 40)])
    cases = [
        ("SELECT CASE WHEN F THEN 1 ELSE 1.5 END FROM Misch ORDER BY ID", [], [1.0, 1.5, 1.0, 1.5]),
        ("SELECT CASE WHEN F THEN ? ELSE ? END FROM Misch ORDER BY ID", [1, 0.25], [1.0, 0.25, 1.0, 0.25]),
        ("SELECT CASE WHEN F THEN 1 ELSE 'eins' END FROM Misch ORDER BY ID", [], ["1", "eins", "1", "eins"]),
        ("SELECT V FROM Misch WHERE ID < 3 ORDER BY ID", [], [7.0, 2.5]),
        ("SELECT V FROM Misch ORDER BY ID", [], ["7", "2.5", "acht", "1099511627776"]),
        ("SELECT x FROM (SELECT 1 AS x UNION ALL SELECT 'abc') ORDER BY 1", [], ["1", "abc"]),
        ("SELECT x FROM (SELECT 1 AS x UNION ALL SELECT 0.25) ORDER BY 1", [], [0.25, 1.0]),
        ("SELECT V * 2 FROM Misch WHERE ID IN (1, 4) ORDER BY ID", [], [14, 2 ** 41]),
        ("SELECT 9223372036854775807 + 1", [], [9.223372036854776e18]),
        ("SELECT ? + 1", [2 ** 62], [2 ** 62 + 1]),
        ("SELECT ? * 4", [2 ** 62], [1.8446744073709552e19]),
    ]
    for sql, params, expected in cases:
        for run in ("first", "again"):  # prepared and run again: the held description
            try:
                got = [r[0] for r in cur.execute(sql, *params).fetchall()]
            except pyodbc.Error as e:
                got = "error: %s" % e
            same = isinstance(got, list) and len(got) == len(expected) and all(
                type(g) == type(e) and g == e for g, e in zip(got, expected))
            check("%s %r (%s)" % (sql, params, run), same, got)


def integers(cs):
    """64-bit integers in INTEGER columns are read whole; parameters are described as what
    their columns hold."""
    cur = connect(cs).cursor()
    cur.execute("CREATE TABLE Gross64 (ID INTEGER PRIMARY KEY, V INTEGER, K SMALLINT, N NUMERIC(10,3))")
    for v in (9223372036854775807, 1099511627776, -9223372036854775808, 5):
        cur.execute("INSERT INTO Gross64 (V, K) VALUES (?, ?)", v, v)
    got = [tuple(r) for r in cur.execute("SELECT V, K FROM Gross64 ORDER BY ID").fetchall()]
    check("INTEGER and SMALLINT columns give 64-bit values",
          got == [(v, v) for v in (9223372036854775807, 1099511627776, -9223372036854775808, 5)], got)
    got = cur.execute("SELECT ID FROM Gross64 WHERE V = ?", 1099511627776).fetchall()
    check("a 64-bit value finds its row", [r[0] for r in got] == [2], got)


def long_columns(cs):
    """Columns without a length limit (TEXT, CLOB, BLOB, VARCHAR without a size, no type) are
    long types of the largest length, as their parameters are: any value fits a client that
    sizes its buffer by the description."""
    cur = connect(cs).cursor()
    cur.execute("CREATE TABLE Notiz (id INTEGER, t TEXT, c CLOB, v VARCHAR, u, b BLOB, s VARCHAR(20))")
    text = ("Größe prüfen, Maße „2“ – 5 € … " * 60)[:1400]
    wide = ("Straße 東京 " * 150)[:1400]  # beyond Windows-1252
    data = bytes(range(256)) * 6
    cur.execute("INSERT INTO Notiz VALUES (1, ?, ?, ?, ?, ?, 'kurz')", text, text, text, text, data)
    cur.execute("INSERT INTO Notiz VALUES (2, ?, ?, ?, ?, NULL, NULL)", wide, wide, wide, wide)
    for sql in ("SELECT t, c, v, u, b, s FROM Notiz ORDER BY id", "SELECT t, c, v, u, b, s FROM (SELECT * FROM Notiz) ORDER BY id"):
        rows = [tuple(r) for r in cur.execute(sql).fetchall()]
        got = [(d[0], d[1], d[3]) for d in cur.description]
        n = 2147483647
        want = [("t", str, n), ("c", str, n), ("v", str, n), ("u", str, n), ("b", bytearray, n), ("s", str, 20)]
        check("%s: described as long types" % sql, got == want, got)
        check("%s: every value whole" % sql, rows == [(text, text, text, text, data, "kurz"), (wide,) * 4 + (None, None)],
              [[len(v) if v else v for v in r] for r in rows])
    # Text made from a long value may be as long; other text expressions stay VARCHAR(255).
    cur.execute("SELECT t || '', upper(c), coalesce(v, ''), substr(u, 1), Notiz.u || '', CAST(s AS TEXT), s || s, "
                "typeof(t) FROM Notiz WHERE id = 1")
    got = [(d[1], d[3]) for d in cur.description]
    check("text made from a long value is long", got == [(str, n)] * 6 + [(str, 255)] * 2, got)
    upper = "".join(ch.upper() if ch.isascii() else ch for ch in text)  # SQLite's upper()
    got = tuple(cur.fetchone())
    check("and whole", got == (text, upper, text, text, text, "kurz", "kurzkurz", "text"),
          [len(v) if v else v for v in got])
    got = [(c[3], c[5], c[6]) for c in cur.columns(table="Notiz")]  # name, type, size
    check("the catalog says the same", got == [("id", "BIGINT", 19)] + [(x, "LONGVARCHAR", n) for x in "tcvu"] +
          [("b", "LONGVARBINARY", n), ("s", "VARCHAR", 20)], got)
    # A value read back goes in again through fast_executemany, sized by the description.
    cur.fast_executemany = True
    cur.executemany("INSERT INTO Notiz (id, t) VALUES (?, ?)", [(3, r[0]) for r in cur.execute("SELECT t FROM Notiz WHERE id = 1").fetchall()])
    check("a value read goes in again", cur.execute("SELECT t FROM Notiz WHERE id = 3").fetchone()[0] == text)


GROUPS = {"types": column_types, "long-columns": long_columns, "integers": integers, "rerun": rerun, "rows": rows_without_select, "binary": binary, "precise": precise}


if __name__ == "__main__":
    sys.exit(run_group(GROUPS))
