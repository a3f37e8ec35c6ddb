"""Statements through the driver as a Python program meets them, each check for pyodbc as it
comes and for a Windows-1252 client (CodePage=1252, narrow calls): descriptions after schema
changes, parameter descriptions, labels, mixed blob columns, long SQL text, query timeouts,
arrays followed by plain statements, and the bytes Windows-1252 leaves undefined.
Prints one line per check; exits nonzero on a failure.

usage: pyodbc_statements.py CONNECTION_STRING GROUP
"""
import datetime
import decimal
import sys
import time

import pyodbc

from odbc_checks import check, connect, run_group

SQL_C_CHAR = 1


def clients(cs):
    """(name, connection) for pyodbc as it comes and for a Windows-1252 client."""
    utf = connect(cs)
    ansi = connect(cs + ";CodePage=1252", ansi=True)
    ansi.setencoding(encoding="cp1252")
    ansi.setdecoding(pyodbc.SQL_CHAR, encoding="cp1252", ctype=SQL_C_CHAR)
    ansi.setdecoding(pyodbc.SQL_WCHAR, encoding="cp1252", ctype=SQL_C_CHAR)
    return [("utf8", utf), ("cp1252", ansi)]


def rows_of(cur, sql, *params):
    cur.execute(sql, *params)
    return [d[0] for d in cur.description], [tuple(r) for r in cur.fetchall()]


def schema_change(cs):
    """The same text after DROP/CREATE or ALTER, on this or another connection, is described anew."""
    other = connect(cs).cursor()
    for name, cnxn in clients(cs):
        cur = cnxn.cursor()
        t = "Wechsel_" + name
        cur.execute("CREATE TABLE %s (id INTEGER, name VARCHAR(20), v VARCHAR(10))" % t)
        cur.execute("INSERT INTO %s VALUES (1, 'Säge', 'x')" % t)
        select = "SELECT * FROM %s ORDER BY id" % t
        labels, rows = rows_of(cur, select)
        check("%s: first description" % name, labels == ["id", "name", "v"], labels)
        cur.execute("DROP TABLE %s" % t)
        cur.execute("CREATE TABLE %s (id INTEGER, a INTEGER, b NUMERIC(10,2), c VARCHAR(5), d DOUBLE)" % t)
        cur.execute("INSERT INTO %s VALUES (7, 7, 1.25, 'ä€', 0.5)" % t)
        labels, rows = rows_of(cur, select)
        check("%s: five columns after DROP and CREATE" % name, labels == ["id", "a", "b", "c", "d"], labels)
        check("%s: their values typed anew" % name, rows == [(7, 7, decimal.Decimal("1.25"), "ä€", 0.5)], rows)
        cur.execute("ALTER TABLE %s ADD COLUMN e INTEGER" % t)
        labels, rows = rows_of(cur, select)
        check("%s: a column added on this connection" % name, labels[-1] == "e" and len(rows[0]) == 6, labels)
        other.execute("ALTER TABLE %s ADD COLUMN f VARCHAR(9)" % t)
        other.execute("UPDATE %s SET f = 'neu'" % t)
        labels, rows = rows_of(cnxn.cursor(), select)
        check("%s: a column added by another connection" % name, labels[-1] == "f" and rows[0][-1] == "neu", (labels, rows))
        # Prepared with a parameter: the same.
        other.execute("DROP TABLE %s" % t)
        other.execute("CREATE TABLE %s (id INTEGER, z INTEGER)" % t)
        other.execute("INSERT INTO %s VALUES (3, 9)" % t)
        labels, rows = rows_of(cur, "SELECT * FROM %s WHERE id > ? ORDER BY id" % t, 0)
        labels, rows = rows_of(cur, "SELECT * FROM %s WHERE id > ? ORDER BY id" % t, 0)
        check("%s: a prepared statement after another connection's change" % name,
              labels == ["id", "z"] and rows == [(3, 9)], (labels, rows))


def parameter_types(cs):
    """fast_executemany binds by SQLDescribeParam: fractions and decimal digits arrive whole."""
    stamp = datetime.datetime(2024, 2, 29, 23, 59, 59, 123456)
    for name, cnxn in clients(cs):
        cur = cnxn.cursor()
        t = "Preise_" + name
        cur.execute("CREATE TABLE %s (id INTEGER, ts TIMESTAMP, n NUMERIC(10,3), t VARCHAR(20), lang LONGVARCHAR)" % t)
        # pyodbc 4.0.34's fast_executemany fills SQL_C_WCHAR buffers with the bytes of
        # setencoding's code page: a Windows-1252 client sends its text through executemany.
        cur.fast_executemany = name == "utf8"
        rows = [(i, stamp, decimal.Decimal("12.345"), "Größe „%d“ – €" % i, "ß" * 5000) for i in range(3)]
        try:
            cur.executemany("INSERT INTO %s (id, ts, n, t, lang) VALUES (?, ?, ?, ?, ?)" % t, rows)
            got = cur.execute("SELECT ts, n, t, lang FROM %s WHERE id = 2" % t).fetchone()
            check("%s: a timestamp with a fraction through fast_executemany" % name, got[0] == stamp, got[0])
            check("%s: NUMERIC(10,3) keeps its digits" % name, got[1] == decimal.Decimal("12.345"), got[1])
            check("%s: text whole" % name, got[2] == "Größe „2“ – €" and got[3] == "ß" * 5000, got[2])
        except pyodbc.Error as e:
            check("%s: fast_executemany into typed columns" % name, False, e)
        cur.fast_executemany = True
        try:
            cur.executemany("UPDATE %s SET n = ?, ts = ? WHERE id = ?" % t, [(decimal.Decimal("0.125"), stamp, 1)])
            got = tuple(cur.execute("SELECT n, ts FROM %s WHERE id = 1" % t).fetchone())
            check("%s: SET and WHERE markers take their columns' types" % name,
                  got == (decimal.Decimal("0.125"), stamp), got)
            # No column tells (the marker stands in an expression): long text, which loses nothing.
            cur.fast_executemany = name == "utf8"
            cur.executemany("INSERT INTO %s (id, t) SELECT ?, ? || ''" % t, [(10, "x" * 40), (11, "Ä" * 20000)])
            got = cur.execute("SELECT length(t) FROM %s WHERE id = 11" % t).fetchone()[0]
            check("%s: a marker no column types takes long text" % name, got == 20000, got)
        except pyodbc.Error as e:
            check("%s: markers typed by SET and WHERE" % name, False, e)
    # Found by the generated test: LONGVARBINARY markers had a size of 2^31, for which pyodbc
    # made a buffer of gigabytes per row; an untyped column's VARCHAR(255) cut longer text.
    cur = connect(cs).cursor()
    cur.execute("CREATE TABLE Lang (id INTEGER, b LONGVARBINARY, u)")
    cur.fast_executemany = True
    rows = [(1, b"\x00\xff" * 40000, "ä" * 300), (2, b"x", "kurz"), (3, b"", "€" * 70000)]
    try:
        cur.executemany("INSERT INTO Lang (id, b, u) VALUES (?, ?, ?)", rows)
        got = [tuple(r) for r in cur.execute("SELECT id, b, u FROM Lang ORDER BY id")]
        check("fast_executemany into long and untyped columns", got == rows, [(r[0], len(r[1]), len(r[2])) for r in got])
    except (pyodbc.Error, MemoryError) as e:
        check("fast_executemany into long and untyped columns", False, e)


def labels(cs):
    """Column labels as written, NULL included."""
    for name, cnxn in clients(cs):
        cur = cnxn.cursor()
        cur.execute("SELECT coalesce(NULL, 'ü'), ifnull(NULL, 2), CASE WHEN 1 THEN 'a' ELSE NULL END, NULL")
        got = [d[0] for d in cur.description]
        want = ["coalesce(NULL, 'ü')", "ifnull(NULL, 2)", "CASE WHEN 1 THEN 'a' ELSE NULL END", "NULL"]
        check("%s: labels with NULL as written" % name, got == want, got)
        check("%s: their values" % name, tuple(cur.fetchone()) == ("ü", 2, "a", None))


def blobs(cs):
    """A column that holds any blob is binary: its text values come as their bytes."""
    for name, cnxn in clients(cs):
        cur = cnxn.cursor()
        t = "Gemischt_" + name
        cur.execute("CREATE TABLE %s (id INTEGER, x)" % t)
        cur.executemany("INSERT INTO %s VALUES (?, ?)" % t, [(1, "ä"), (2, b"\x00\xff"), (3, None)])
        got = [r[0] for r in cur.execute("SELECT CASE WHEN id %% 2 THEN x'00ff' ELSE 'ä' END FROM %s ORDER BY id" % t)]
        check("%s: CASE of bytes and text" % name, got == [b"\x00\xff", "ä".encode(), b"\x00\xff"], got)
        got = [r[0] for r in cur.execute("SELECT x FROM %s ORDER BY id" % t)]
        check("%s: an untyped column of bytes and text" % name, got == ["ä".encode(), b"\x00\xff", None], got)
        # SQLite keeps a blob as it is in a column declared as text.
        d = "Erklaert_" + name
        cur.execute("CREATE TABLE %s (id INTEGER, x VARCHAR(20), y LONGVARCHAR, z VARCHAR(20))" % d)
        cur.executemany("INSERT INTO %s VALUES (?, ?, ?, ?)" % d,
                        [(1, "ä", "ß", "Säge"), (2, b"\x00\xff", b"\x01", None), (3, None, None, "€")])
        got = [tuple(r) for r in cur.execute("SELECT x, y, z FROM %s ORDER BY id" % d)]
        check("%s: declared text columns holding bytes are binary, the others text" % name,
              got == [("ä".encode(), "ß".encode(), "Säge"), (b"\x00\xff", b"\x01", None), (None, None, "€")], got)
        got = [r[0] for r in cur.execute("SELECT x FROM %s WHERE id <> 2 ORDER BY id" % d)]
        check("%s: without the blob the column is text again" % name, got == ["ä", None], got)
        # A declared column streams after its first batch: a blob further on still counts.
        cur.execute("INSERT INTO %s (id, x, z) WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n "
                    "WHERE i < 3000) SELECT i, 'Säge ' || i, CASE WHEN i = 3000 THEN x'0102' ELSE 'ß' END FROM n" % d)
        for sql, params, blob in [("SELECT id, x, z FROM %s WHERE id >= ? ORDER BY id" % d, [10], b"\x01\x02"),
                                  ("SELECT id, x, z FROM %s WHERE id BETWEEN ? AND ? ORDER BY id" % d, [10, 2999], None)]:
            cur.execute(sql, *params)
            kinds = [c[1] for c in cur.description]
            got = cur.fetchall()
            binary = kinds[2] in (bytes, bytearray)
            check("%s: %s %s: the column with a blob after the first batch is binary, the others not" % (name, sql, params),
                  kinds[:2] == [int, str] and binary == (blob is not None), kinds)
            check("%s: %s %s: every row, the last whole" % (name, sql, params),
                  len(got) == (2991 if blob else 2990) and got[0][1] == "Säge 10" and
                  (got[-1][2] == blob if blob else got[-1][2] == "ß"), (len(got), got[-1]))
        # A blob after more rows than the server reads ahead (16 MiB) to type a column.
        rows = 24000
        cur.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d) "
                    "SELECT CASE WHEN i = %d THEN x'00ff' ELSE replace(hex(zeroblob(400)), '0', 'ä') END FROM n"
                    % (rows, rows))
        kinds = cur.description[0][1]
        got = cur.fetchall()
        check("%s: a blob after the rows read ahead makes the column binary" % name,
              kinds is bytearray or kinds is bytes, cur.description[0])
        check("%s: its text as bytes, its blob whole" % name,
              len(got) == rows and got[0][0] == ("ä" * 800).encode() and got[-1][0] == b"\x00\xff", (len(got), got[-1]))


def long_sql(cs):
    """SQL text beyond 32,767 characters runs; past the server's value limit the error names it."""
    for name, cnxn in clients(cs):
        cur = cnxn.cursor()
        # Generated IN lists, more items than SQLite takes parameters too.
        for n in (5000, 40000):
            sql = ("WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n < %d) "
                   "SELECT count(*), 'Größe „%d“' FROM s WHERE n IN (%s)" % (n - 1, n, ", ".join(str(i) for i in range(0, 2 * n, 2))))
            try:
                got = tuple(cur.execute(sql).fetchone())
                check("%s: %d characters of SQL text" % (name, len(sql)), got == (n // 2, "Größe „%d“" % n), got)
            except pyodbc.Error as e:
                check("%s: %d characters of SQL text" % (name, len(sql)), False, e)
        literal = "'" + "ä€" * 30000 + "'"
        try:
            got = cur.execute("SELECT length(" + literal + ")").fetchone()[0]
            check("%s: a literal of 60000 characters" % name, got == 60000, got)
        except pyodbc.Error as e:
            check("%s: a literal of 60000 characters" % name, False, e)


def long_sql_limit(cs):
    """SQL text past the server's value limit (started with 1 MB) is refused with a text naming it."""
    for name, cnxn in clients(cs):
        cur = cnxn.cursor()
        got = cur.execute("SELECT length('" + "ä" * 400000 + "')").fetchone()[0]
        check("%s: SQL text within the limit runs" % name, got == 400000, got)
        try:
            cur.execute("SELECT length('" + "x" * (1 << 20) + "')").fetchone()
            check("%s: SQL text past the server's limit is refused" % name, False, "ran")
        except pyodbc.Error as e:
            check("%s: the refusal names the limit" % name, "1 MB limit" in str(e) and "--max-value-mb" in str(e), e)
        check("%s: the connection goes on" % name, cur.execute("SELECT 2").fetchone()[0] == 2)


def long_value_limit(cs):
    """A long value past the server's value limit (64 MB by default) is refused as it arrives,
    with a text naming the limit and how to raise it. Bytes, from pyodbc as it comes: text
    arrives the same way, and 64 MB of it cost minutes to convert in a sanitized build."""
    cnxn = connect(cs)
    cur = cnxn.cursor()
    cur.execute("CREATE TABLE Gross (id INTEGER, b LONGVARBINARY)")
    try:
        cur.execute("INSERT INTO Gross (id, b) VALUES (1, ?)", bytes((64 << 20) + 1))
        check("a value of 64 MB and a byte is refused", False, "stored")
    except pyodbc.Error as e:
        check("the refusal names the limit and how to raise it", "64 MB limit" in str(e) and "--max-value-mb" in str(e), e)
    cur.execute("INSERT INTO Gross (id, b) VALUES (2, ?)", bytes(1 << 20))
    check("the connection goes on", cur.execute("SELECT length(b) FROM Gross").fetchone()[0] == 1 << 20)


def timeout(cs):
    """The client's query timeout holds for a data source registered with "Query Timeout = 0"."""
    for name, cnxn in clients(cs):
        cnxn.timeout = 2
        started = time.monotonic()
        try:
            cnxn.cursor().execute("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                                  "SELECT count(*) FROM n").fetchall()
            check("%s: an endless query stops at the timeout" % name, False, "it ended")
        except pyodbc.Error as e:
            check("%s: an endless query stops with HYT00" % name, "HYT00" in str(e) or "S1T00" in str(e), e)
        check("%s: within the timeout and a margin" % name, time.monotonic() - started < 30, time.monotonic() - started)
        cnxn.timeout = 0
        check("%s: the connection goes on" % name, cnxn.cursor().execute("SELECT 1").fetchone()[0] == 1)


def array_then_plain(cs):
    """A statement without markers runs once after an array that failed midway."""
    for name, cnxn in clients(cs):
        cur = cnxn.cursor()
        t = "Satz_" + name
        cur.execute("CREATE TABLE %s (id INTEGER PRIMARY KEY, v VARCHAR(9))" % t)
        cur.fast_executemany = True
        try:
            cur.executemany("INSERT INTO %s VALUES (?, ?)" % t, [(1, "a"), (2, "b"), (1, "c"), (4, "d"), (5, "e")])
            check("%s: the array fails at its third set" % name, False, "it ran")
        except pyodbc.Error:
            pass
        try:
            cur.execute("CREATE TABLE %s_danach (n INTEGER)" % t)
            cur.execute("INSERT INTO %s_danach VALUES (1)" % t)
            got = cur.execute("SELECT count(*) FROM %s_danach" % t).fetchone()[0]
            check("%s: a statement without markers runs once" % name, got == 1, got)
        except pyodbc.Error as e:
            check("%s: a statement without markers runs once" % name, False, e)


def undefined_bytes(cs):
    """The five bytes Windows-1252 leaves undefined are errors (22018) to a Windows-1252 client."""
    (_, utf), (_, ansi) = clients(cs)
    cur = utf.cursor()
    cur.execute("CREATE TABLE Luecken (n INTEGER, t VARCHAR(9))")
    for c in "\x81\x8d\x8f\x90\x9d":
        cur.execute("INSERT INTO Luecken VALUES (?, ?)", ord(c), "a" + c)
    acur = ansi.cursor()
    for c in "\x81\x8d\x8f\x90\x9d":
        check("utf8: U+%04X comes back" % ord(c), cur.execute("SELECT t FROM Luecken WHERE n = ?", ord(c)).fetchone()[0] == "a" + c)
        try:
            got = acur.execute("SELECT t FROM Luecken WHERE n = ?", ord(c)).fetchone()[0]
            check("cp1252: U+%04X is refused" % ord(c), False, repr(got))
        except pyodbc.Error as e:
            check("cp1252: U+%04X is refused with 22018" % ord(c), "22018" in str(e), e)
    # The byte itself from a client that says Windows-1252 (latin-1 lets Python send it).
    raw = connect(cs + ";CodePage=1252", ansi=True)
    raw.setencoding(encoding="latin-1")
    for c in "\x81\x8d\x8f\x90\x9d":
        try:
            raw.cursor().execute("SELECT 'a%s'" % c).fetchone()
            check("cp1252: the byte %02X in a statement is refused" % ord(c), False, "ran")
        except pyodbc.Error as e:
            check("cp1252: the byte %02X in a statement is refused with 22018" % ord(c), "22018" in str(e), e)
    check("cp1252: other text still reads", acur.execute("SELECT 'Säge €'").fetchone()[0] == "Säge €")


GROUPS = {"schema": schema_change, "parameters": parameter_types, "labels": labels, "blobs": blobs, "long-sql": long_sql, "long-sql-limit": long_sql_limit,
          "long-value-limit": long_value_limit,
          "timeout": timeout, "array-then-plain": array_then_plain, "undefined-bytes": undefined_bytes}


if __name__ == "__main__":
    sys.exit(run_group(GROUPS))
