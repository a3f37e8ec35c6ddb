"""Generated sequences of statements run through the driver on a kestoserver and through
Python's sqlite3 on the same rows, their answers compared value by value and type by type.
The seed is fixed and the examples few, so that a run is the same everywhere and short.

usage: pyodbc_generated.py CONNECTION_STRING run|regressions
"""
import datetime
import decimal
import math
import random
import sqlite3
import sys

import pyodbc
from hypothesis import HealthCheck, Phase, settings, strategies as st
from hypothesis.stateful import RuleBasedStateMachine, initialize, invariant, precondition, rule, run_state_machine_as_test

from odbc_checks import check, connect

SPECIAL = "€„“–ß"


WORD_LIST = "/usr/share/dict/ngerman"


def german_words():
    try:
        with open(WORD_LIST, encoding="utf-8") as f:
            words = [w.strip() for w in f if any(c in w for c in "äöüÄÖÜß")]
    except OSError as e:
        sys.exit("German word list missing: %s (install the Debian package wngerman: scripts/setup.sh): %s"
                 % (WORD_LIST, e.strerror))
    return sorted(random.Random(5).sample(words, 200))


WORDS = german_words()

# Column types: the declaration and the values a column of it takes.
TYPES = {
    "INTEGER": "int",
    "DOUBLE": "real",
    "VARCHAR(60)": "text",
    # SQLite keeps a blob as it is in a column declared as text.
    "VARCHAR(30)": "mixed",
    "LONGVARCHAR": "long",
    "TEXT": "long",
    "LONGVARBINARY": "blob",
    "TIMESTAMP": "timestamp",
    "NUMERIC(10,3)": "decimal",
    "": "any",
}

texts = st.builds(lambda ws, s: " ".join(ws) + s, st.lists(st.sampled_from(WORDS), min_size=0, max_size=3),
                  st.sampled_from(["", " €", " „x“", " – ", "ß", SPECIAL]))
longs = st.one_of(texts, st.builds(lambda w, n: (w + " € ") * n, st.sampled_from(WORDS), st.integers(1000, 6000)))
ints = st.one_of(st.integers(-1000, 1000), st.sampled_from([0, 2 ** 31, -2 ** 31 - 1, 2 ** 62, -2 ** 63, 2 ** 63 - 1]))
reals = st.one_of(st.floats(-1e6, 1e6, allow_nan=False).map(lambda x: round(x, 3)),
                  st.sampled_from([0.5, -0.0, 1e-7, 123456789.125, 1e300]))
timestamps = st.datetimes(datetime.datetime(1900, 1, 1), datetime.datetime(2100, 12, 31))
decimals = st.decimals(-10 ** 6, 10 ** 6, allow_nan=False, allow_infinity=False, places=3)
blobs = st.one_of(st.binary(max_size=40), st.sampled_from([b"", b"\x00", b"\x00\xff", bytes(range(256)) * 300]))
VALUES = {"int": ints, "real": reals, "text": texts.map(lambda t: t[:60]), "long": longs, "blob": blobs,
          "mixed": st.one_of(texts.map(lambda t: t[:30]), st.binary(max_size=30)), "any": st.one_of(ints, reals, texts, blobs),
          "timestamp": timestamps, "decimal": decimals}
# Rows of a result beyond the bytes the server reads ahead (16 MiB) to type its columns.
PAST_READ_AHEAD = 24000


def value_of(kind):
    return st.one_of(st.none(), VALUES[kind]) if kind != "any" else st.one_of(st.none(), VALUES["any"])


def text_of(value):
    """SQLite's own text of a value, as a text column shows it."""
    return sqlite3.connect(":memory:").execute("SELECT CAST(? AS TEXT)", (value,)).fetchone()[0]


def expected_column(values):
    """What the driver answers for a column of these sqlite3 values: one type for the column,
    the widest its values need. Bytes make it binary (text as its UTF-8 bytes); else text makes
    it text; reals make integers reals (unless one cannot be a double exactly)."""
    kinds = {type(v) for v in values if v is not None}
    if bytes in kinds:
        return [v if v is None or isinstance(v, bytes) else text_of(v).encode() for v in values]
    wide_int = any(isinstance(v, int) and abs(v) > 2 ** 53 for v in values)
    if str in kinds or (float in kinds and wide_int):
        return [v if v is None or isinstance(v, str) else text_of(v) for v in values]
    if float in kinds:
        return [None if v is None else float(v) for v in values]
    return list(values)


def timestamp_text(t):
    """The text the driver stores for a timestamp: the fraction without its trailing zeros."""
    return t.strftime("%Y-%m-%d %H:%M:%S") + ("." + "%06d" % t.microsecond).rstrip("0").rstrip(".")


def stored_form(value):
    """A parameter as the driver stores it, for sqlite3: timestamps as text, decimals as reals."""
    if isinstance(value, datetime.datetime):
        return timestamp_text(value)
    if isinstance(value, decimal.Decimal):
        return float(value)
    return value


def same(a, b):
    # A TIMESTAMP column comes as a datetime of the text sqlite3 shows, a NUMERIC one as a
    # Decimal of its number.
    if isinstance(a, datetime.datetime) and isinstance(b, str):
        return timestamp_text(a) == b
    if isinstance(a, decimal.Decimal) and isinstance(b, (int, float)) and not isinstance(b, bool):
        return a == decimal.Decimal(repr(b))
    if type(a) is not type(b):
        return False
    if isinstance(a, float):
        return a == b or (math.isnan(a) and math.isnan(b))
    return a == b


def mismatch(sql, params, driver, reference):
    """Why the two answers differ, or None when they agree."""
    if isinstance(reference, sqlite3.OperationalError) and "decode to UTF-8" in str(reference):
        return None  # text SQLite made of bytes (group_concat of blobs): sqlite3 cannot read it
    if isinstance(reference, Exception) or isinstance(driver, Exception):
        if isinstance(reference, Exception) == isinstance(driver, Exception):
            return None
        return "driver %r, sqlite3 %r" % (short(driver, 300), short(reference, 300))
    d_labels, d_rows = driver
    r_labels, r_rows = reference
    if d_labels != r_labels or len(d_rows) != len(r_rows):
        return "labels %r vs %r, %d vs %d rows" % (d_labels, r_labels, len(d_rows), len(r_rows))
    columns = list(zip(*r_rows)) if r_rows else []
    expected = list(zip(*[expected_column(c) for c in columns])) if columns else []
    for i, (got, want) in enumerate(zip(d_rows, expected)):
        for c, (g, w) in enumerate(zip(got, want)):
            if not same(g, w):
                return "row %d column %s: driver %s (%s), sqlite3 %s (%s)" % (
                    i, r_labels[c], short(g), type(g).__name__, short(w), type(w).__name__)
    return None


def short(v, n=80):
    r = v if isinstance(v, str) else repr(v)
    return r if len(r) <= n else r[:n] + "...(%d)" % len(r)


class Pair:
    """One pyodbc connection to the server and one sqlite3 database, run side by side."""

    def __init__(self, cs):
        self.cnxn = connect(cs)
        self.cur = self.cnxn.cursor()
        self.db = sqlite3.connect(":memory:", isolation_level=None)

    def run(self, sql, params=(), many=None, fast=False):
        """Runs on both; the answers (labels and rows, or the error) of each."""
        return self._driver(sql, params, many, fast), self._reference(sql, params, many)

    def _driver(self, sql, params, many, fast):
        try:
            self.cur.fast_executemany = fast
            if many is not None:
                self.cur.executemany(sql, many)
            else:
                self.cur.execute(sql, *params)
            if self.cur.description is None:
                return [], []
            return [d[0] for d in self.cur.description], [tuple(r) for r in self.cur.fetchall()]
        except pyodbc.Error as e:
            return e

    def _reference(self, sql, params, many):
        params = tuple(stored_form(v) for v in params)
        many = None if many is None else [tuple(stored_form(v) for v in row) for row in many]
        try:
            c = self.db.executemany(sql, many) if many is not None else self.db.execute(sql, params)
            if c.description is None:
                return [], []
            return [d[0] for d in c.description], c.fetchall()
        except sqlite3.Error as e:
            return e


class Statements(RuleBasedStateMachine):
    pair = None
    serial = 0
    statements = 0
    long_results = 0

    @initialize()
    def start(self):
        Statements.serial += 1
        self.prefix = "g%d_" % Statements.serial
        self.tables = {}  # name -> [(column, kind)]

    def teardown(self):
        for t in list(self.tables):
            self.pair.run("DROP TABLE IF EXISTS %s" % t)

    def execute(self, label, sql, params=(), many=None, fast=False):
        Statements.statements += 1
        driver, reference = self.pair.run(sql, params, many, fast)
        why = mismatch(sql, params, driver, reference)
        # Hypothesis shrinks the sequence to the fewest steps that still differ, and shows them.
        assert why is None, "%s %s with %s: %s" % (label, short(sql, 300), short(params if many is None else many, 300), why)

    @precondition(lambda self: len(self.tables) < 3)
    @rule(types=st.lists(st.sampled_from(sorted(TYPES)), min_size=1, max_size=4))
    def create(self, types):
        name = self.prefix + "t%d" % len(self.tables)
        columns = [("c%d" % i, TYPES[t]) for i, t in enumerate(types)]
        decl = ", ".join(("c%d %s" % (i, t)).strip() for i, t in enumerate(types))
        self.tables[name] = columns
        self.execute("create", "CREATE TABLE %s (id INTEGER PRIMARY KEY, %s)" % (name, decl))

    @precondition(lambda self: self.tables)
    @rule(data=st.data(), kind=st.sampled_from(sorted(TYPES)))
    def alter(self, data, kind):
        t = data.draw(st.sampled_from(sorted(self.tables)))
        column = "c%d" % len(self.tables[t])
        self.tables[t].append((column, TYPES[kind]))
        self.execute("alter", ("ALTER TABLE %s ADD COLUMN %s %s" % (t, column, kind)).strip())

    @precondition(lambda self: self.tables)
    @rule(data=st.data(), types=st.lists(st.sampled_from(sorted(TYPES)), min_size=1, max_size=3))
    def drop_and_create(self, data, types):
        t = data.draw(st.sampled_from(sorted(self.tables)))
        self.execute("drop", "DROP TABLE %s" % t)
        decl = ", ".join(("c%d %s" % (i, k)).strip() for i, k in enumerate(types))
        self.execute("create again", "CREATE TABLE %s (id INTEGER PRIMARY KEY, %s)" % (t, decl))
        self.tables[t] = [("c%d" % i, TYPES[k]) for i, k in enumerate(types)]

    @precondition(lambda self: self.tables)
    @rule(data=st.data(), how=st.sampled_from(["execute", "executemany", "fast_executemany"]),
          listed=st.booleans())
    def insert(self, data, how, listed):
        """With a column list, or without one: a value for every column, the key (NULL) first."""
        t = data.draw(st.sampled_from(sorted(self.tables)))
        columns = self.tables[t]
        row = st.tuples(*[value_of(kind) for _, kind in columns])
        rows = data.draw(st.lists(row, min_size=1, max_size=1 if how == "execute" else 6))
        if listed:
            sql = "INSERT INTO %s (%s) VALUES (%s)" % (t, ", ".join(c for c, _ in columns), ", ".join("?" * len(columns)))
        else:
            sql = "INSERT INTO %s VALUES (%s)" % (t, ", ".join("?" * (len(columns) + 1)))
            rows = [(None,) + r for r in rows]
        if how == "execute":
            self.execute("insert", sql, rows[0])
        else:
            self.execute(how, sql, many=rows, fast=how == "fast_executemany")

    @precondition(lambda self: self.tables)
    @rule(data=st.data(), how=st.sampled_from(["execute", "executemany", "fast_executemany"]))
    def update(self, data, how):
        t = data.draw(st.sampled_from(sorted(self.tables)))
        column, kind = data.draw(st.sampled_from(self.tables[t]))
        where = data.draw(st.sampled_from(["id %% 2 = ?", "id > ?", "%s IS NULL OR id = ?" % column, "id IN (?, 3)",
                                           "id BETWEEN 1 AND ?"]))
        sets = data.draw(st.lists(st.tuples(value_of(kind), st.integers(0, 4)), min_size=1,
                                  max_size=1 if how == "execute" else 4))
        sql = "UPDATE %s SET %s = ? WHERE %s" % (t, column, where)
        if how == "execute":
            self.execute("update", sql, sets[0])
        else:
            self.execute("update by " + how, sql, many=sets, fast=how == "fast_executemany")

    @precondition(lambda self: self.tables)
    @rule(data=st.data())
    def delete(self, data):
        t = data.draw(st.sampled_from(sorted(self.tables)))
        self.execute("delete", "DELETE FROM %s WHERE id %% 3 = ?" % t, (data.draw(st.integers(0, 2)),))

    @precondition(lambda self: self.tables)
    @rule(data=st.data())
    def select(self, data):
        t = data.draw(st.sampled_from(sorted(self.tables)))
        columns = self.tables[t]
        exprs = [data.draw(expression(columns)) for _ in range(data.draw(st.integers(1, 3)))]
        self.execute("select", "SELECT id, %s FROM %s ORDER BY id" % (", ".join(exprs), t))

    @precondition(lambda self: self.tables)
    @rule(data=st.data())
    def select_all(self, data):
        t = data.draw(st.sampled_from(sorted(self.tables)))
        self.execute("select *", "SELECT * FROM %s ORDER BY id" % t)

    @precondition(lambda self: self.tables)
    @rule(data=st.data())
    def aggregate(self, data):
        t = data.draw(st.sampled_from(sorted(self.tables)))
        column, kind = data.draw(st.sampled_from(self.tables[t]))
        fn = data.draw(st.sampled_from(["count(*)", "count(%s)", "max(%s)", "min(%s)", "sum(%s)", "avg(%s)",
                                        "group_concat(%s, '–')", "total(%s)"]))
        fn = fn.replace("%s", column)
        if kind in ("blob", "any", "text", "long", "mixed", "timestamp") and fn.split("(")[0] in ("sum", "avg", "total"):
            fn = "count(%s)" % column
        grouped = data.draw(st.booleans())
        if grouped:
            self.execute("aggregate", "SELECT id %% 2, %s FROM %s GROUP BY id %% 2 ORDER BY 1" % (fn, t))
        else:
            self.execute("aggregate", "SELECT %s FROM %s" % (fn, t))

    @precondition(lambda self: self.tables and Statements.long_results < 2)
    @rule(data=st.data())
    def select_past_read_ahead(self, data):
        """A column's last value, after more rows than the server reads ahead, decides its type."""
        Statements.long_results += 1
        t = data.draw(st.sampled_from(sorted(self.tables)))
        column, _ = data.draw(st.sampled_from(self.tables[t]))
        last = data.draw(st.sampled_from(["x'00ff'", "'ß'", "(SELECT %s FROM %s ORDER BY id LIMIT 1)" % (column, t)]))
        self.execute("select past the read-ahead",
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d) "
                     "SELECT i, CASE WHEN i < %d THEN replace(hex(zeroblob(400)), '0', 'ä') ELSE %s END FROM n"
                     % (PAST_READ_AHEAD, PAST_READ_AHEAD, last))

    @precondition(lambda self: len(self.tables) >= 2)
    @rule(data=st.data())
    def join(self, data):
        a, b = data.draw(st.permutations(sorted(self.tables)))[:2]
        ca, _ = data.draw(st.sampled_from(self.tables[a]))
        cb, _ = data.draw(st.sampled_from(self.tables[b]))
        outer = data.draw(st.sampled_from(["JOIN", "LEFT JOIN"]))
        self.execute("join", "SELECT x.id, x.%s, y.%s FROM %s x %s %s y ON x.id = y.id ORDER BY x.id" % (ca, cb, a, outer, b))


def expression(columns):
    """An expression over a table's columns for a select list."""
    def over(column_kind):
        c, kind = column_kind
        numeric = ["%s + 1", "%s * 2", "abs(%s)", "%s / 3", "-%s"]
        textual = ["%s || 'ä'", "upper(%s)", "length(%s)", "substr(%s, 2, 3)", "replace(%s, 'e', '€')"]
        common = ["%s", "coalesce(%s, NULL)", "ifnull(%s, 'leer')", "CASE WHEN %s IS NULL THEN NULL ELSE %s END",
                  "CASE WHEN id %% 2 THEN %s ELSE 'ä' END", "typeof(%s)", "%s IS NULL", "nullif(%s, %s)",
                  "CASE WHEN id %% 2 THEN x'00ff' ELSE %s END"]
        if kind in ("timestamp", "decimal"):
            # Their values are what the test is about; the column as it is shows them.
            return st.sampled_from(["%s", "typeof(%s)", "%s IS NULL"]).map(lambda f: f.replace("%s", c))
        forms = common + (numeric if kind in ("int", "real") else textual if kind in ("text", "long") else [])
        return st.sampled_from(forms).map(lambda f: f.replace("%%", "\x00").replace("%s", c).replace("\x00", "%"))
    literal = st.sampled_from(["NULL", "'Größe €'", "1.5", "42", "x'c3a4'", "'„x“ – ß'", "2 * 3.0"])
    return st.one_of(st.sampled_from(columns).flatmap(over), literal)


def generated(cs, examples):
    Statements.pair = Pair(cs)
    run_state_machine_as_test(Statements, settings=settings(
        max_examples=examples, stateful_step_count=14, derandomize=True, deadline=None, database=None,
        suppress_health_check=list(HealthCheck), report_multiple_bugs=False, print_blob=False,
        # The server keeps what a run did: a replay would meet other tables, so no shrinking;
        # the failing statement is in the message.
        phases=[Phase.explicit, Phase.generate]))


def regressions(cs):
    """Faults the generated test found, each kept as a plain case."""
    pair = Pair(cs)
    for t in ("r1", "r2", "r3", "r4", "r5", "r6", "r7"):
        pair.run("DROP TABLE IF EXISTS " + t)
    cases = [
        ("CREATE TABLE r1 (id INTEGER PRIMARY KEY, c0)", ()),
        ("INSERT INTO r1 (c0) VALUES (?)", (b"\x00\xff",)),
        ("INSERT INTO r1 (c0) VALUES (?)", ("ä",)),
        ("SELECT id, c0 FROM r1 ORDER BY id", ()),
        ("SELECT coalesce(c0, NULL) FROM r1 ORDER BY id", ()),
        # A number in a column of bytes came as the bytes of its UTF-16 text.
        ("INSERT INTO r1 (c0) VALUES (?)", (-895,)),
        ("INSERT INTO r1 (c0) VALUES (?)", (2.5,)),
        # A real's text in such a column was not SQLite's: 0 for 0.0.
        ("INSERT INTO r1 (c0) VALUES (?)", (0.0,)),
        ("SELECT * FROM r1 ORDER BY id", ()),
        # Text by the expression, bytes by the values: the bytes came as characters.
        ("SELECT ifnull(c0, 'leer') FROM r1 ORDER BY id", ()),
        # The same INSERT after DROP and CREATE: its marker kept the old column's type (BIGINT)
        # and long text was refused as too long for it.
        ("DROP TABLE IF EXISTS r2", ()),
        ("CREATE TABLE r2 (id INTEGER PRIMARY KEY, c0 INTEGER)", ()),
        ("INSERT INTO r2 (c0) VALUES (?)", (1000,)),
        ("DROP TABLE r2", ()),
        ("CREATE TABLE r2 (id INTEGER PRIMARY KEY, c0 LONGVARCHAR)", ()),
        ("INSERT INTO r2 (c0) VALUES (?)", ("Größe € " * 5000,)),
        ("SELECT * FROM r2 ORDER BY id", ()),
        # A real in a column that holds bytes in other rows, joined to the one row without them.
        ("CREATE TABLE r3 (id INTEGER PRIMARY KEY, c0, c1 LONGVARBINARY)", ()),
        ("INSERT INTO r3 (c0, c1) VALUES (?, ?)", (123456789.125, b"")),
        ("INSERT INTO r3 (c0, c1) VALUES (?, ?)", ("ß", None)),
        ("INSERT INTO r3 (c0, c1) VALUES (?, ?)", (b"\x94L", b"x")),
        ("CREATE TABLE r4 (id INTEGER PRIMARY KEY, c0 LONGVARBINARY)", ()),
        ("INSERT INTO r4 (c0) VALUES (?)", (b"\x00\xff",)),
        ("SELECT x.id, x.c0, y.c0 FROM r4 x LEFT JOIN r3 y ON x.id = y.id ORDER BY x.id", ()),
        ("SELECT x.id, x.c0, y.c0 FROM r4 x JOIN r3 y ON x.id = y.id ORDER BY x.id", ()),
        # ifnull of a number and a text was typed as the number: the text could not be read.
        ("CREATE TABLE r5 (id INTEGER PRIMARY KEY, c0 INTEGER)", ()),
        ("INSERT INTO r5 (c0) VALUES (?)", (-284,)),
        ("INSERT INTO r5 (c0) VALUES (?)", (None,)),
        ("SELECT id, ifnull(c0, 'leer'), coalesce(c0, 5) FROM r5 ORDER BY id", ()),
        # A NUMERIC(10,3) value came back rounded to three places: 1.2345 as 1.235.
        ("CREATE TABLE r6 (id INTEGER PRIMARY KEY, c0 NUMERIC(10,3), c1 NUMERIC(5,2))", ()),
        ("INSERT INTO r6 (c0, c1) VALUES (1.2345, 0.1 + 0.2)", ()),
        ("INSERT INTO r6 (c0, c1) VALUES (?, ?)", (decimal.Decimal("2.3456"), decimal.Decimal("-0.00001"))),
        ("SELECT * FROM r6 ORDER BY id", ()),
        ("SELECT id FROM r6 WHERE c0 = ? OR c1 = ?", (decimal.Decimal("1.2345"), decimal.Decimal("-0.00001"))),
        # A NUMERIC column without precision and scale was NUMERIC(18,0): fast_executemany
        # refused any decimal with places.
        ("CREATE TABLE r7 (id INTEGER PRIMARY KEY, c0 NUMERIC)", ()),
    ]
    for sql, params in cases:
        driver, reference = pair.run(sql, params)
        why = mismatch(sql, params, driver, reference)
        check("as sqlite3: %s %s" % (short(sql, 200), short(params)), why is None, why)
    many = [(decimal.Decimal("0.012568"),), (decimal.Decimal("-1234.5"),)]
    driver, reference = pair.run("INSERT INTO r7 (c0) VALUES (?)", many=many, fast=True)
    why = mismatch("fast_executemany", many, driver, reference) or mismatch(
        "SELECT", (), *pair.run("SELECT * FROM r7 ORDER BY id"))
    check("as sqlite3: decimals with places through fast_executemany into NUMERIC", why is None, why)


def main():
    cs, what = sys.argv[1], sys.argv[2]
    if what == "regressions":
        regressions(cs)
    else:
        regressions(cs)
        try:
            generated(cs, int(sys.argv[3]) if len(sys.argv) > 3 else 60)
            check("%d generated statements answer as sqlite3's" % Statements.statements, Statements.statements > 0)
        except Exception as e:  # the failure and Hypothesis' smallest sequence, printed above
            check("generated statements", False, "%s: %s" % (type(e).__name__, e))
    return 1 if check.failed else 0


if __name__ == "__main__":
    sys.exit(main())
