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


def stops_at_bad_rows(cnxn, table, rows, bads):
    """Each of `bads` in turn made the row that breaks the key (Nr) of `table`: the
    executemany fails naming it, and the commit stores the rows before it once each."""
    cur = cnxn.cursor()
    cur.fast_executemany = True
    for bad in bads:
        wrong = list(rows)
        wrong[bad] = (1, rows[bad][1])
        try:
            cur.executemany("INSERT INTO %s VALUES (?, ?)" % table, wrong)
            failed = None
        except pyodbc.IntegrityError as e:
            failed = str(e)
        check("row %d fails the executemany, named" % (bad + 1),
              failed is not None and ("Parameter set %d:" % (bad + 1)) in failed, failed)
        cnxn.commit()
        got = tuple(cur.execute("SELECT count(*), count(DISTINCT Nr), coalesce(max(Nr), 0) FROM %s" % table)
                    .fetchone())
        check("the %d rows before it are stored once each, none after it" % bad, got == (bad, bad, bad), got)
        cur.execute("DELETE FROM %s" % table)
        cnxn.commit()


def bad_row_later(cs):
    """With thousand-character names an executemany goes up in several requests, each sent
    before the answer to the one before: a bad row in a later one still stops it there, the
    rows before it are stored once each and none after it."""
    cnxn = connect(cs)
    cur = cnxn.cursor()
    cur.execute("CREATE TABLE Teile (Nr INTEGER PRIMARY KEY, Name VARCHAR(1000))")
    cnxn.autocommit = False
    cur.fast_executemany = True
    rows = [(i, ("Teil %d " % i).ljust(999, "x")) for i in range(1, 5001)]
    stops_at_bad_rows(cnxn, "Teile", rows, (1500, 3100, 4999))
    cur.executemany("INSERT INTO Teile (Nr, Name) VALUES (?, ?)", rows)
    cnxn.commit()
    got = tuple(cur.execute("SELECT count(*), count(DISTINCT Nr), max(Nr) FROM Teile").fetchone())
    check("then a good executemany stores every row", got == (5000, 5000, 5000), got)


def texts_of(cur, table):
    """What SQLite holds, as its text: what a comparison meets."""
    return [tuple(r) for r in cur.execute("SELECT id, CAST(d AS TEXT), CAST(ts AS TEXT), CAST(t AS TEXT) FROM %s "
                                          "ORDER BY id" % table)]


def both_modes(cs):
    """The same parameters store the same text with fast_executemany and without, and a value
    read back finds its row again: stored values are given whole, compared markers take every
    value their column holds, and a time of day a DATE column would lose is refused in both."""
    cnxn = connect(cs)
    cnxn.autocommit = False
    cur = cnxn.cursor()
    cur.execute("CREATE TABLE Modi (id INTEGER, d DATE, ts TIMESTAMP, t TIME)")
    cnxn.commit()
    late, midnight, day = datetime.datetime(2024, 2, 29, 13, 45), datetime.datetime(2024, 2, 29), datetime.date(2024, 2, 29)
    stored = {}
    for fast in (False, True):
        cur.fast_executemany = fast
        mode = "fast_executemany" if fast else "executemany"
        cur.execute("DELETE FROM Modi")
        cnxn.commit()
        for rows, what in (([(1, late, None, None)], "a datetime with a time of day into DATE"),
                           ([(1, None, None, None), (2, "2024-02-29 13:45:00", None, None)],
                            "a text with a time of day into DATE")):
            try:
                cur.executemany("INSERT INTO Modi (id, d, ts, t) VALUES (?, ?, ?, ?)", rows)
                failed = None
            except pyodbc.Error as e:
                failed = e
            # pyodbc itself refuses a text longer than DATE's ten characters with fast_executemany.
            refused = failed is not None and (failed.args[0] == "22008" and "time of day" in str(failed) or
                                              fast and isinstance(rows[-1][1], str))
            cnxn.rollback()
            check("%s: %s is refused" % (mode, what), refused and not texts_of(cur, "Modi"), failed)
        cur.executemany("INSERT INTO Modi (id, d, ts, t) VALUES (?, ?, ?, ?)",
                        [(1, midnight, day, late), (2, day, midnight, None), (3, "2024-02-29", "2024-02-29", None),
                         (4, None, late, None)])
        cnxn.commit()
        stored[mode] = texts_of(cur, "Modi")
        # A date compared with the DATE column and the TIMESTAMP column finds what it stored.
        found = [cur.execute("SELECT count(*) FROM Modi WHERE d = ?", day).fetchone()[0],
                 cur.execute("SELECT count(*) FROM Modi WHERE ts = ?", day).fetchone()[0]]
        cur.executemany("DELETE FROM Modi WHERE d = ? AND ts = ?", [(day, day)])
        left = cur.execute("SELECT count(*) FROM Modi").fetchone()[0]
        check("%s: dates compare with what they stored" % mode, found == [3, 3] and left == 1, (found, left))
        cnxn.commit()
    want = [(1, "2024-02-29", "2024-02-29 00:00:00", "13:45:00"), (2, "2024-02-29", "2024-02-29 00:00:00", None),
            (3, "2024-02-29", "2024-02-29 00:00:00", None), (4, None, "2024-02-29 13:45:00", None)]
    check("both modes store the same text", stored["executemany"] == stored["fast_executemany"] == want, stored)

    # NUMERIC(10,3) and VARCHAR(20) hold what SQLite stores: 1.2345 and 30 characters.
    cur.fast_executemany = False
    cur.execute("CREATE TABLE pe (id INTEGER, amt NUMERIC(10,3), name VARCHAR(20))")
    cur.execute("INSERT INTO pe VALUES (1, 1.2345, 'Gartenzaunlatten-Sortiment 30')")
    cur.execute("INSERT INTO pe VALUES (?, ?, ?)", 2, decimal.Decimal("2.3456"), "Gartenzaunlatten-Sortiment 3x")
    cnxn.commit()
    rows = [tuple(r) for r in cur.execute("SELECT id, amt, name FROM pe ORDER BY id")]
    check("a NUMERIC(10,3) value comes back as it is stored, not rounded",
          [r[1] for r in rows] == [decimal.Decimal("1.2345"), decimal.Decimal("2.3456")], rows)
    check("a VARCHAR(20) value comes back whole", [len(r[2]) for r in rows] == [29, 29], rows)
    check("the rounded value finds nothing", cur.execute("SELECT count(*) FROM pe WHERE amt = 1.235").fetchone()[0] == 0)
    for fast in (False, True):
        cur.fast_executemany = fast
        mode = "fast_executemany" if fast else "executemany"
        try:
            cur.executemany("UPDATE pe SET id = id + 10 WHERE amt = ? AND name = ?", [(r[1], r[2]) for r in rows])
            cnxn.commit()
            got = [r[0] for r in cur.execute("SELECT id FROM pe ORDER BY id")]
        except pyodbc.Error as e:
            got = "error: %s" % e
        check("%s: a value read back finds its row" % mode, got == ([11, 12] if not fast else [21, 22]), got)
    cur.fast_executemany = True
    cur.executemany("DELETE FROM pe WHERE name = ?", [(rows[0][2],)])
    cnxn.commit()
    check("fast_executemany deletes by a name longer than VARCHAR(20)",
          cur.execute("SELECT count(*) FROM pe").fetchone()[0] == 1)
    # Read and written back (as pandas does): the values stay as they were.
    cur.fast_executemany = False
    cur.execute("CREATE TABLE pe2 (id INTEGER, amt NUMERIC(10,3), name VARCHAR(20))")
    cur.executemany("INSERT INTO pe2 VALUES (?, ?, ?)", [tuple(r) for r in cur.execute("SELECT * FROM pe")])
    same = cur.execute("SELECT count(*) FROM pe JOIN pe2 ON pe.amt = pe2.amt AND pe.name = pe2.name").fetchone()[0]
    check("read and written back, the values are the same", same == 1, same)
    # One description of an integer column everywhere: BIGINT(19), as SQLite holds 64 bits.
    cur.execute("CREATE TABLE ganz (i INTEGER, s SMALLINT)")
    cur.execute("INSERT INTO ganz VALUES (?, ?)", 2 ** 62, -2 ** 40)
    described = [(d[1], d[3]) for d in cur.execute("SELECT i, s FROM ganz").description]
    got = cur.fetchone()
    catalog = [(c[4], c[5], c[6]) for c in cur.columns(table="ganz")]
    check("an integer column is BIGINT(19) in the result and the catalog",
          described == [(int, 19)] * 2 and catalog == [(pyodbc.SQL_BIGINT, "BIGINT", 19)] * 2 and
          tuple(got) == (2 ** 62, -2 ** 40), (described, catalog, got))


def given_at_execution(cs):
    """A TEXT column's values are given at execution, row after row; the first rows go to the
    server while pyodbc gives the next ones. Every value comes back as it went in (100,000
    German characters among short ones, None, empty); a bad row stops
    the executemany there, named, with the rows before it stored once and none after it."""
    cnxn = connect(cs)
    cur = cnxn.cursor()
    cur.execute("CREATE TABLE Notizen (Nr INTEGER PRIMARY KEY, Text TEXT)")
    cnxn.autocommit = False
    cur.fast_executemany = True
    long_text = ("Größenverhältnisse über Fußgängerübergänge " * 2400)[:100000]
    rows = [(i, "Zeile %d: Fliesenkleber für Außen" % i) for i in range(1, 12001)]
    for i in (5, 2500, 7000, 11999):
        rows[i] = (i + 1, long_text[: 100000 - i])
    rows[100] = (101, None)
    rows[4200] = (4201, "")
    cur.executemany("INSERT INTO Notizen (Nr, Text) VALUES (?, ?)", rows)
    got = [tuple(r) for r in cur.execute("SELECT Nr, Text FROM Notizen ORDER BY Nr").fetchall()]
    check("12,000 rows given at execution come back as given", got == rows,
          [(a, b) for a, b in zip(got, rows) if a != b][:1] or len(got))
    cnxn.rollback()
    stops_at_bad_rows(cnxn, "Notizen", rows, (1, 3000, 11999))


GROUPS = {"values": values, "exact": exact, "long_pair": long_pair, "bad_row": bad_row,
          "bad_row_later": bad_row_later, "both_modes": both_modes, "given_at_execution": given_at_execution}

if __name__ == "__main__":
    GROUPS[sys.argv[2]](sys.argv[1])
    sys.exit(1 if check.failed else 0)
