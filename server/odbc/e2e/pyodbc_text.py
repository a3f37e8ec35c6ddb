"""Text through the driver as a Python program meets it, with the client's narrow text in
UTF-8 (pyodbc as it comes for statements, parameters and names) or in Windows-1252
(setencoding("cp1252"): in a Windows-1252 locale, or with CodePage=1252 and narrow calls).
Prints one line per check; exits nonzero on a failure.

usage: pyodbc_text.py CONNECTION_STRING utf8|utf8-char|cp1252-locale|cp1252-key|cp1252-dsn|cannot-hold|long
                     |long-columns-utf8|long-columns-cp1252-key|long-columns-cp1252-wide
                     |long-upload-utf8|long-upload-cp1252-wide
"""
import sys

import pyodbc

from odbc_checks import check, connect

SQL_C_CHAR = 1
# Every character of Windows-1252 beyond Latin-1, umlauts and sharp s.
BEYOND_LATIN1 = "€„“”‚‘’–—…‰•™ŠšŽžŒœŸƒˆ˜†‡‹›"
GERMAN = "ÄÖÜäöüß"
SAMPLES = ["Säge €", "„Größe“ – 5 m", BEYOND_LATIN1, GERMAN, "ä"]


def open_as(cs, page):
    if page == "utf8":
        # pyodbc as it comes: statements, parameters and values as SQL_C_WCHAR, names through
        # the W functions.
        cnxn = connect(cs)
    elif page == "utf8-char":
        # Values read as SQL_C_CHAR in UTF-8 instead.
        cnxn = connect(cs)
        cnxn.setdecoding(pyodbc.SQL_CHAR, encoding="utf-8", ctype=SQL_C_CHAR)
        cnxn.setdecoding(pyodbc.SQL_WCHAR, encoding="utf-8", ctype=SQL_C_CHAR)
    elif page == "cp1252-wide":
        # A Windows-1252 connection whose program reads and writes text as UTF-16: text beyond
        # Windows-1252.
        cnxn = connect(cs + ";CodePage=1252", ansi=True)
        cnxn.setdecoding(pyodbc.SQL_CHAR, encoding="utf-16le", ctype=pyodbc.SQL_WCHAR)
    else:
        if page in ("cp1252-key", "cp1252-dsn"):
            # The connection string or the data source says so; narrow calls keep the manager
            # from converting them with the locale's UTF-8.
            cnxn = connect(cs + (";CodePage=1252" if page == "cp1252-key" else ""), ansi=True)
        else:
            # The locale says so (LANG=de_DE.CP1252): the manager converts with it too.
            cnxn = connect(cs)
        cnxn.setencoding(encoding="cp1252")
        cnxn.setdecoding(pyodbc.SQL_CHAR, encoding="cp1252", ctype=SQL_C_CHAR)
        cnxn.setdecoding(pyodbc.SQL_WCHAR, encoding="cp1252", ctype=SQL_C_CHAR)
    return cnxn


def round_trip(cs, page):
    cnxn = open_as(cs, page)
    cur = cnxn.cursor()
    table = "Artikel_" + page.replace("-", "_")
    cur.execute("CREATE TABLE %s (Nr INTEGER, Name VARCHAR(80), Lang LONGVARCHAR)" % table)
    for i, text in enumerate(SAMPLES):
        cur.execute("INSERT INTO %s (Nr, Name, Lang) VALUES (?, ?, ?)" % table, i, text, text * 200)
    for i, text in enumerate(SAMPLES):
        got = cur.execute("SELECT Name FROM %s WHERE Nr = ?" % table, i).fetchone()[0]
        check("%s: parameter and result %r" % (page, text), got == text, repr(got))
        literal = text.replace("'", "''")
        rows = cur.execute("SELECT Nr FROM %s WHERE Name = '%s'" % (table, literal)).fetchall()
        check("%s: literal in WHERE finds %r" % (page, text), [r[0] for r in rows] == [i], rows)
        # Exactly the text: no characters after it ('ä' was read as 'ä\x00').
        got = cur.execute("SELECT '%s' AS x" % literal).fetchone()[0]
        check("%s: literal comes back exactly %r" % (page, text), got == text, repr(got))
        # What the server holds are these characters, not bytes taken for others.
        row = tuple(cur.execute("SELECT length(Name), unicode(substr(Name, -1)), unicode(Name) FROM %s WHERE Nr = ?"
                                % table, i).fetchone())
        check("%s: the server holds %r" % (page, text), row == (len(text), ord(text[-1]), ord(text[0])), row)
        got = cur.execute("SELECT Lang FROM %s WHERE Nr = ?" % table, i).fetchone()[0]
        check("%s: long text %r" % (page, text[:10]), got == text * 200, got and len(got))
    cur.execute('SELECT 1.0/3, Name AS "Größe", \'Säge €\' FROM %s WHERE Nr = 0' % table)
    labels = [d[0] for d in cur.description]
    check("%s: labels exactly as written" % page, labels == ["1.0/3", "Größe", "'Säge €'"], labels)
    cnxn.close()


def long_computed(cs):
    """Computed text longer than 32,767 characters (more than one element holds) is read in
    pieces like a long column's, and so are long computed bytes."""
    for page in ("utf8", "utf8-char", "cp1252-key"):
        cur = open_as(cs, page).cursor()
        for n in (16383, 16384, 40000, 100000):
            try:
                got = cur.execute("SELECT replace(printf('%.*c', ?, 'x'), 'x', 'ä€') AS lang", n).fetchone()[0]
                check("%s: %d characters of computed text" % (page, 2 * n), got == "ä€" * n, got and len(got))
            except pyodbc.Error as e:
                check("%s: %d characters of computed text" % (page, 2 * n), False, e)
        got = cur.execute("SELECT zeroblob(70000)").fetchone()[0]
        check("%s: 70000 computed bytes" % page, bytes(got) == bytes(70000), got and len(got))
        # And text parameters too long for one element go up as long values do.
        table = "Lang_" + page.replace("-", "_")
        cur.execute("CREATE TABLE %s (T LONGVARCHAR)" % table)
        for n in (5000, 100000):
            text = "ä€" * n
            try:
                cur.execute("INSERT INTO %s (T) VALUES (?)" % table, text)
                got = cur.execute("SELECT T FROM %s WHERE length(T) = ?" % table, len(text)).fetchone()
                check("%s: a parameter of %d characters" % (page, len(text)), got is not None and got[0] == text,
                      got and len(got[0]))
                got = cur.execute("SELECT ?", text).fetchone()[0]
                check("%s: SELECT ? of %d characters" % (page, len(text)), got == text, got and len(got))
            except pyodbc.Error as e:
                check("%s: a parameter of %d characters" % (page, len(text)), False, e)


def long_columns(cs, page):
    """Values of columns without a size, short ones, ones that just fill the row's element and
    longer ones, come back whole, row by row and in batches."""
    cur = open_as(cs, page).cursor()
    table = "Lang_" + page.replace("-", "_")
    cur.execute("CREATE TABLE %s (Nr INTEGER, T TEXT, C CLOB, B BLOB)" % table)
    texts = ["", "Größe", GERMAN * 4681, "ä€" * 20000]  # 32,767 UTF-16 units fill the element
    if page != "cp1252-key":  # read as Windows-1252 text, it cannot hold them
        texts += ["東京 Straße", "東京" * 20000]
    blobs = [b"", bytes(range(256)), b"\xff" * 65534, bytes(range(256)) * 160]
    rows = [(i, t, t[::-1], blobs[i % len(blobs)]) for i, t in enumerate(texts)]
    rows.append((len(rows), None, None, None))
    for nr, t, c, b in rows:
        cur.execute("INSERT INTO %s VALUES (?, ?, ?, ?)" % table, nr, t, c, b)
    select = "SELECT Nr, T, C, B FROM %s ORDER BY Nr" % table

    def sizes(got):
        return [[len(v) if isinstance(v, (str, bytes)) else v for v in r] for r in got if r not in rows]

    got = [tuple(r) for r in cur.execute(select).fetchall()]
    check("%s: long columns whole in one fetch" % page, got == rows, sizes(got))
    cur.execute(select)
    got = []
    while True:
        batch = cur.fetchmany(2)
        if not batch:
            break
        got += [tuple(r) for r in batch]
    check("%s: long columns whole in batches" % page, got == rows, sizes(got))


def long_upload(cs, page):
    """A text parameter longer than one element holds, with characters Windows-1252 lacks,
    arrives exactly: sent in parts at execution, bound whole, in arrays."""
    cur = open_as(cs, page).cursor()
    table = "Hochladen_" + page.replace("-", "_")
    cur.execute("CREATE TABLE %s (Nr INTEGER, T TEXT)" % table)
    unit = "Größe Straße 東京 → Säge € 🙂 "
    text = (unit * (40000 // len(unit) + 1))[:40000]
    insert = "INSERT INTO %s (Nr, T) VALUES (?, ?)" % table
    cur.execute(insert, 1, text)
    cur.executemany(insert, [(2, text[::-1]), (3, "kurz")])
    cur.fast_executemany = True
    cur.executemany(insert, [(4, text), (5, "kurz"), (6, text[::-1])])
    cur.fast_executemany = False
    got = [tuple(r) for r in cur.execute("SELECT Nr, T FROM %s ORDER BY Nr" % table).fetchall()]
    wanted = [(1, text), (2, text[::-1]), (3, "kurz"), (4, text), (5, "kurz"), (6, text[::-1])]
    check("%s: long text beyond Windows-1252 arrives exactly" % page, got == wanted,
          [(n, len(t), t[:12]) for n, t in got])


def cannot_hold(cs):
    """A character Windows-1252 lacks is an error for a Windows-1252 client, not a '?'."""
    utf = open_as(cs, "utf8")
    cur = utf.cursor()
    cur.execute("CREATE TABLE Fremd (T VARCHAR(20))")
    cur.execute("INSERT INTO Fremd (T) VALUES (?)", "Łódź")
    check("utf8: a character beyond Windows-1252 round-trips", cur.execute("SELECT T FROM Fremd").fetchone()[0] == "Łódź")
    ansi = open_as(cs, "cp1252-key").cursor()
    try:
        got = ansi.execute("SELECT T FROM Fremd").fetchone()[0]
        check("cp1252: a character the code page lacks is refused", False, repr(got))
    except pyodbc.Error as e:
        check("cp1252: a character the code page lacks is refused with 22018", "22018" in str(e), e)
    try:
        pyodbc.connect(cs + ";CodePage=latin1")
        check("a code page the driver does not serve is refused", False, "connected")
    except pyodbc.Error as e:
        check("a code page the driver does not serve is refused", 'CodePage "latin1"' in str(e), e)


def main():
    cs, group = sys.argv[1], sys.argv[2]
    if group == "cannot-hold":
        cannot_hold(cs)
    elif group == "long":
        long_computed(cs)
    elif group.startswith("long-upload-"):
        long_upload(cs, group[len("long-upload-"):])
    elif group.startswith("long-columns-"):
        long_columns(cs, group[len("long-columns-"):])
    else:
        round_trip(cs, group)
    return 1 if check.failed else 0


if __name__ == "__main__":
    sys.exit(main())
