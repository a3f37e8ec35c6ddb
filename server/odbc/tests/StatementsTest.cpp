// Statement requests against the demo tables, byte for byte as the driver reads them.
#include "OdbcClient.h"

#include <listvalue/Text.h>
#include <odbclink/Protocol.h>
#include <text/CodePage.h>

#include <array>
#include <cstring>
#include <numeric>

namespace kesto::server::odbc {
namespace {

using testclient::Reply;

// One result column as readColumns fills it; the label it skips is not kept.
struct Column {
  std::string name;
  std::int64_t type = 0, precision = 0, scale = 0, nullable = 0;
  std::string table;
};

// Text16 elements are converted from UTF-16 to UTF-8. Any other element yields its data bytes
// unchanged, so 8-bit text stays in its code page.
std::string str(const listvalue::Element& e) {
  if (e.type == listvalue::Text16) return text::utf16ToUtf8(listvalue::utf16Value(e));
  return std::string(e.data);
}

std::vector<Column> readColumns(listvalue::ListReader& r) {
  // A column count comes first, then seven elements per column: name, type, precision, scale,
  // nullable, label and table. Each integer is dereferenced at once, so the reader must stand at a
  // column list.
  std::vector<Column> out(static_cast<std::size_t>(*listvalue::integerValue(r.next())));
  for (Column& c : out) {
    c.name = str(r.next());
    c.type = *listvalue::integerValue(r.next());
    c.precision = *listvalue::integerValue(r.next());
    c.scale = *listvalue::integerValue(r.next());
    c.nullable = *listvalue::integerValue(r.next());
    r.next();  // label
    c.table = str(r.next());
  }
  return out;
}

std::vector<std::array<std::int64_t, 4>> readParameters(listvalue::ListReader& r) {
  // A parameter count comes first, then four integers per parameter. The tests read them as type,
  // precision, scale and nullable.
  std::vector<std::array<std::int64_t, 4>> out(static_cast<std::size_t>(*listvalue::integerValue(r.next())));
  for (auto& p : out)
    for (auto& v : p) v = *listvalue::integerValue(r.next());
  return out;
}

// Raw bytes of every element left, for comparing cells.
std::vector<std::string> rest(listvalue::ListReader& r) {
  std::vector<std::string> out;
  while (auto e = r.tryNext()) out.emplace_back(e->raw);
  return out;
}

std::string sqlBody(std::u16string_view sql, std::vector<std::vector<std::string>> sets = {{}}) {
  listvalue::ListWriter w(1 << 20);
  // Every statement request here shares one layout: the SQL text as UTF-16, the number of
  // parameter sets, then each set's encoded values back to back. The default is one empty set, for
  // text without markers.
  w.text16(sql);
  w.integer(static_cast<std::int64_t>(sets.size()));
  for (const auto& set : sets)
    for (const auto& v : set) w.encoded(v);
  return w.take();
}

std::string t16(std::u16string_view s) { return listvalue::encodeText16(s); }
std::string num(std::int64_t v) { return listvalue::encodeInteger(v); }
// A decimal element from a mantissa and an exponent. The tests use dec(5, -1) as a value that is
// not an integer.
std::string dec(std::int64_t mantissa, std::int8_t exponent) {
  listvalue::ListWriter w;
  w.decimal(mantissa, exponent);
  return w.take();
}
std::string raw(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}
// kNull matches the NULL cells of the tests and kEmpty the empty text. The two differ, so a NULL
// and an empty string stay apart.
const std::string kNull = raw({0x02, 0x01});
const std::string kEmpty = raw({0x03, 0x01, 0x00});

class Statements : public testclient::OdbcSessionTest {
 protected:
  // Every test of this fixture starts logged in. Subclasses set options_ in their constructors,
  // which run before SetUp.
  void SetUp() override {
    OdbcSessionTest::SetUp();
    login();
  }
  // Rows of a forward-only result, following FD/SF until the last batch.
  std::vector<std::string> drain(Reply first, listvalue::ListReader& r, std::uint32_t stmt,
                                 const char* more) {
    std::vector<std::string> cells = rest(r);
    // The first reply's cells are taken before any fetch. `more` is sent again on the same
    // statement while replies answer 0, and the cells of the reply that ends the loop, normally
    // 100, are kept too.
    for (Reply reply = first; reply.code == 0;) {
      reply = call(more, {}, stmt);
      listvalue::ListReader next(reply.body);
      for (auto& c : rest(next)) cells.push_back(c);
    }
    return cells;
  }
  // The data of a long value that came in the row.
  static std::string inRow(const std::string& cell) {
    listvalue::ListReader r(cell);
    const listvalue::Element e = r.next();
    // A long value short enough for one element comes inline, with this type, instead of as a
    // reference.
    EXPECT_EQ(e.type, kesto::odbc::protocol::kInlineLongElement);
    return std::string(e.data);
  }
  std::string readStream(std::uint32_t stmt, const std::string& reference, std::uint32_t piece) {
    std::string all;
    std::uint32_t handle = 0;
    do {
      // Each RS body holds the handle and the piece size. Only the first request, whose handle is
      // 0, also carries the reference from the row.
      std::string body = num(handle) + num(piece);
      if (handle == 0) body += reference;
      const Reply r = call("RS", body, stmt);
      EXPECT_EQ(r.code, 0);
      // A reply holds a four-byte continuation handle, four more bytes, then the data. A failed or
      // shorter reply stops the loop instead of reading past the body.
      if (r.code != 0 || r.body.size() < 8) break;
      // The handle is copied in host byte order. A handle of 0 means the last piece has been read.
      std::memcpy(&handle, r.body.data(), 4);
      all += r.body.substr(8);
    } while (handle != 0);
    return all;
  }
};

TEST_F(Statements, QueryDescribesColumnsAndParametersAndSendsTypedCells) {
  const Reply r = call(
      "DQ",
      sqlBody(u"SELECT ID, Zeichen, Betrag, Zahl, Datum, Roh FROM Typen WHERE ID = :%qpar(1)", {{t16(u"1")}}),
      1);
  EXPECT_EQ(r.code, 100) << "all rows fit the first reply";
  EXPECT_EQ(r.stmt, 1u);
  // The body holds the column descriptions, then the parameter descriptions, then every cell of
  // every row in order.
  listvalue::ListReader reader(r.body);
  const auto columns = readColumns(reader);
  ASSERT_EQ(columns.size(), 6u);
  EXPECT_EQ(columns[1].name, "Zeichen");
  EXPECT_EQ(columns[1].type, 1);
  EXPECT_EQ(columns[1].precision, 10);
  EXPECT_EQ(columns[1].table, "Typen");
  EXPECT_EQ(columns[2].type, 2);
  EXPECT_EQ(columns[2].scale, 2);
  EXPECT_EQ(columns[0].nullable, 0);
  EXPECT_EQ(columns[4].type, 9);
  const auto params = readParameters(reader);
  ASSERT_EQ(params.size(), 1u);
  EXPECT_EQ(columns[0].type, -5) << "SQLite's INTEGER columns hold 64-bit values";
  EXPECT_EQ(params[0][0], -5) << "compared with the INTEGER column ID, which holds 64-bit values";
  const auto cells = rest(reader);
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells[0], num(1));
  EXPECT_EQ(cells[1], t16(u"ABC"));
  EXPECT_EQ(cells[2], raw({0x04, 0x06, 0xFF, 0x7D})) << "12.5 as stored, whatever the scale";
  EXPECT_EQ(cells[3], raw({0x05, 0x06, 0xFE, 0x45, 0x01})) << "3.25, shortest decimal";
  EXPECT_EQ(cells[4], listvalue::encodeText8("2024-03-15")) << "dates always as 8-bit text";
  EXPECT_EQ(cells[5], listvalue::encodeText8(std::string("\x00\xFF\x10", 3)));
}

TEST_F(Statements, EmptyStringsAndNullsKeepTheirForms) {
  const Reply r = call("DQ", sqlBody(u"SELECT Zeichen, Roh FROM Typen WHERE ID IN (2, 3) ORDER BY ID"), 1);
  listvalue::ListReader reader(r.body);
  readColumns(reader);
  readParameters(reader);
  // Only rows 2 and 3 are selected. The two empty values of row 2 arrive in forms unlike each
  // other and unlike the NULLs of row 3.
  EXPECT_EQ(rest(reader), (std::vector<std::string>{kEmpty, raw({0x02, 0x02}), kNull, kNull}));
}

// Rows a connection holds are capped: a static cursor past the cap is refused with a text
// naming the option, and what the refused one held is given back.
class CappedStatements : public Statements {
 protected:
  // 65536 bytes of rows per connection.
  CappedStatements() { options_.maxResultBytes = 64 * 1024; }
};

TEST_F(CappedStatements, StaticCursorPastTheCapIsRefusedAndTheConnectionGoesOn) {
  const char16_t* many =
      u"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100000) SELECT x FROM n";
  // 100000 one-integer rows pass 64 KiB, so the static cursor that DX opens is refused. OE on code
  // 400 then names the option that raises the cap.
  Reply r = call("DX", sqlBody(many), 1);
  EXPECT_EQ(r.code, 400);
  r = call("OE", num(400), 0);
  listvalue::ListReader text(r.body);
  EXPECT_NE(str(text.next()).find("--max-result-mb"), std::string::npos);
  // Three more static cursors, on statements 2 to 4, each succeed, so the refused cursor's rows no
  // longer count against the cap.
  for (std::uint32_t stmt = 2; stmt < 5; ++stmt)
    EXPECT_EQ(call("DX", sqlBody(u"SELECT ID FROM Typen"), stmt).code, 0)
        << "small cursors still fit, each in turn";
}

class EightBitStatements : public Statements {
 protected:
  // With unicode off, texts travel as 8-bit elements in both directions.
  EightBitStatements() { options_.unicode = false; }
};

TEST_F(EightBitStatements, StringsTravelAsLatin1) {
  // The request is built by hand with text8, because sqlBody always writes UTF-16.
  listvalue::ListWriter w;
  w.text8("SELECT Text FROM Typen WHERE ID = :%qpar(1)");
  w.integer(1);
  w.text8("1");
  const Reply r = call("DQ", w.take(), 1);
  listvalue::ListReader reader(r.body);
  readColumns(reader);
  readParameters(reader);
  // The stored text comes back as single bytes, with ü and ß as 0xFC and 0xDF.
  EXPECT_EQ(rest(reader), std::vector<std::string>{listvalue::encodeText8("Gr\xFC\xDF"
                                                                          "e")});
}

// An error text names a character Windows-1252 lacks by its code point; "€" is its 0x80.
TEST_F(EightBitStatements, AnErrorTextNamesWhatWindows1252LacksByItsCodePoint) {
  // The name holds U+03A9, which Windows-1252 lacks, and U+20AC, which it has as 0x80. The request
  // is expected to fail, and OE gives the text.
  const Reply r = call("DQ", sqlBody(u"SELECT * FROM \"\u03A9mega \u20AC\""), 1);
  ASSERT_NE(r.code, 0);
  const Reply oe = call("OE", num(r.code));
  listvalue::ListReader reader(oe.body);
  const listvalue::Element text = reader.next();
  EXPECT_EQ(text.type, listvalue::Text8);
  EXPECT_NE(std::string(text.data).find("U+03A9mega \x80"), std::string::npos) << text.data;
}

class SmallBatches : public Statements {
 protected:
  // 40 bytes per batch, so a 12-row result spans several replies.
  SmallBatches() { options_.batchBytes = 40; }
};

TEST_F(SmallBatches, RowsComeInBatchesUntilTheLastSays100) {
  const Reply first = call("DQ", sqlBody(u"SELECT Nummer, Pos, ArtNr FROM BestellPos ORDER BY ArtNr"), 3);
  // A reply of 0 means more rows are to come; 100 marks the last batch.
  EXPECT_EQ(first.code, 0);
  listvalue::ListReader reader(first.body);
  readColumns(reader);
  readParameters(reader);
  const auto cells = drain(first, reader, 3, "FD");
  // 12 rows of 3 cells make 36. Ordered by ArtNr, cell 2 is the first row's ArtNr and cell 35 the
  // last row's.
  ASSERT_EQ(cells.size(), 36u);
  EXPECT_EQ(cells[2], t16(u"100001"));
  EXPECT_EQ(cells[35], t16(u"100012"));
  // A fetch past the end is still answered, with 100 and no rows.
  const Reply after = call("FD", {}, 3);
  EXPECT_EQ(after.code, 100);
  EXPECT_TRUE(after.body.empty());
}

// A client that keeps fetching gets larger batches, up to eight times the first, and every
// row once, in order; a new execution starts small again.
TEST_F(SmallBatches, BatchesGrowWhileTheClientReadsOn) {
  // Both runs use statement 3, so the second DQ must start again from row 1 and from small
  // batches.
  for (int run = 0; run < 2; ++run) {
    const Reply first = call("DQ",
                             sqlBody(u"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                                     u"WHERE x < 300) SELECT x FROM n"),
                             3);
    ASSERT_EQ(first.code, 0);
    listvalue::ListReader reader(first.body);
    readColumns(reader);
    readParameters(reader);
    std::vector<std::size_t> rowsPerBatch{rest(reader).size()};
    // The values run from 1 to 300 in order, so the next value expected is one past the first
    // batch's row count.
    std::int64_t expected = static_cast<std::int64_t>(rowsPerBatch[0]) + 1;
    for (Reply reply = first; reply.code == 0;) {
      reply = call("FD", {}, 3);
      listvalue::ListReader next(reply.body);
      std::size_t rows = 0;
      while (const auto e = next.tryNext()) {
        EXPECT_EQ(listvalue::integerValue(*e), expected++);
        ++rows;
      }
      // Whole rows until the limit is reached: at most one row (4 bytes here) beyond it.
      EXPECT_LE(reply.body.size(), 8 * 40 + 4) << "a batch beyond eight times the first";
      rowsPerBatch.push_back(rows);
    }
    // 301 means each value from 1 to 300 came once, in order.
    EXPECT_EQ(expected, 301);
    ASSERT_GE(rowsPerBatch.size(), 5u);
    // There must be at least five replies, and the fourth must hold more than four times the rows
    // of the first.
    EXPECT_LT(rowsPerBatch[0] * 4, rowsPerBatch[3]);
  }
}

// After each batch the server reads the next one before it is asked for: that batch serves
// the fetch that follows, never a cursor closed or executed again meanwhile.
TEST_F(SmallBatches, ABatchReadAheadServesOnlyTheFetchThatFollows) {
  const std::u16string numbers =
      u"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 300) SELECT x FROM n";
  // The first value of a reply's rows, and how many rows it holds.
  const auto firstOf = [](const Reply& reply, bool described) {
    listvalue::ListReader r(reply.body);
    if (described) {
      readColumns(r);
      readParameters(r);
    }
    std::vector<std::int64_t> values;
    while (const auto e = r.tryNext()) values.push_back(*listvalue::integerValue(*e));
    return values;
  };
  const auto firstBatch = firstOf(call("DQ", sqlBody(numbers), 3), true);
  ASSERT_FALSE(firstBatch.empty());
  const auto second = firstOf(call("FD", {}, 3), false);
  ASSERT_FALSE(second.empty());
  // The second batch continues right after the first.
  EXPECT_EQ(second.front(), firstBatch.back() + 1);
  // Executed again with the third batch read ahead: it starts from its first row.
  EXPECT_EQ(firstOf(call("DQ", sqlBody(numbers), 3), true), firstBatch);
  // After the new execution, FD gives the same second batch as before, not the third batch that
  // was read ahead.
  EXPECT_EQ(firstOf(call("FD", {}, 3), false), second);
  const auto third = firstOf(call("FD", {}, 3), false);
  ASSERT_FALSE(third.empty());
  EXPECT_EQ(third.front(), second.back() + 1);
  // Closed with the fourth batch read ahead: the cursor has no more rows.
  send("CC", {}, ++seq_, 3);
  const Reply after = call("FD", {}, 3);
  EXPECT_EQ(after.code, 100);
  EXPECT_TRUE(after.body.empty());
}

// Batches read ahead of two cursors of one connection, fetched in turns with other requests
// between them: each cursor gives every row once, in order.
TEST_F(SmallBatches, CursorsFetchedInTurnsEachGiveEveryRowInOrder) {
  // At 40-byte batches, 2000 rows need many fetches, so the two cursors interleave over many
  // turns.
  const std::u16string numbers =
      u"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2000) SELECT x FROM n";
  const auto valuesOf = [](const Reply& reply, bool described, std::vector<std::int64_t>& into) {
    listvalue::ListReader r(reply.body);
    if (described) {
      readColumns(r);
      readParameters(r);
    }
    while (const auto e = r.tryNext()) into.push_back(*listvalue::integerValue(*e));
  };
  std::vector<std::int64_t> got[2];
  Reply last[2];
  for (std::uint32_t s = 0; s < 2; ++s) {
    // Statements 3 and 4 execute the same text, and each first reply already holds rows.
    last[s] = call("DQ", sqlBody(numbers), 3 + s);
    valuesOf(last[s], true, got[s]);
  }
  // Turns alternate between the cursors and skip one whose last reply was not 0, until both have
  // ended.
  for (int turn = 0; last[0].code == 0 || last[1].code == 0; ++turn) {
    const std::uint32_t s = static_cast<std::uint32_t>(turn % 2);
    if (last[s].code != 0) continue;
    last[s] = call("FD", {}, 3 + s);
    ASSERT_TRUE(last[s].code == 0 || last[s].code == 100) << last[s].code;
    valuesOf(last[s], false, got[s]);
    // A request of another statement while batches of both are read ahead.
    if (turn % 3 == 0) {
      // Statement 9's single row fits its first reply, so it answers 100.
      ASSERT_EQ(call("DQ", sqlBody(u"SELECT 1"), 9).code, 100);
    }
  }
  std::vector<std::int64_t> all(2000);
  // Each cursor must have given exactly the values 1 to 2000.
  std::iota(all.begin(), all.end(), 1);
  EXPECT_EQ(got[0], all);
  EXPECT_EQ(got[1], all);
}

TEST_F(SmallBatches, CloseDropsTheCursorWithoutAReply) {
  ASSERT_EQ(call("DQ", sqlBody(u"SELECT Nummer, ArtNr FROM BestellPos"), 3).code, 0);
  // CC and CS get no reply, so they are sent, each with its own sequence number. The FD reply
  // carrying seq_ shows that no reply came in between.
  send("CC", {}, ++seq_, 3);
  send("CS", {}, ++seq_, 3);
  const Reply next = call("FD", {}, 3);
  EXPECT_EQ(next.seq, seq_) << "the stream stays in step";
  // With the cursor dropped, FD answers 100 and no rows.
  EXPECT_EQ(next.code, 100);
  EXPECT_TRUE(next.body.empty());
}

TEST_F(Statements, PreparedStatementRunsAgainAndAnUnknownIdIsNotHeld) {
  // PP prepares the text under statement 7 and answers with its descriptions. The marker compared
  // with Nummer is described as -5, the code that catalog rows give as BIGINT.
  const Reply pp = call("PP", t16(u"SELECT Lieferant FROM Bestellung WHERE Nummer = :%qpar(1)"), 7);
  ASSERT_EQ(pp.code, 0);
  listvalue::ListReader reader(pp.body);
  EXPECT_EQ(readColumns(reader).at(0).name, "Lieferant");
  EXPECT_EQ(readParameters(reader).at(0)[0], -5);
  for (int n : {2, 5}) {
    // A PQ body starts with 1, where sqlBody writes the set count, then the marker's value. Nummer
    // 2 and 5 each give one cell.
    const Reply pq = call("PQ", num(1) + num(n), 7);
    EXPECT_EQ(pq.code, 100);
    EXPECT_EQ(pq.body, t16(n == 2 ? u"700002" : u"700005"));
  }
  // Statement 99 was never prepared, so both PQ and PU answer 404.
  EXPECT_EQ(call("PQ", num(1) + num(2), 99).code, 404);
  EXPECT_EQ(call("PU", num(1) + num(2), 99).code, 404);
}

// A column whose type follows a parameter's value was described before the value was known:
// the execution that changes it is answered 404, and the text sent again is described anew.
TEST_F(Statements, AColumnTypedByAParameterIsDescribedByItsValue) {
  const std::u16string sql = u"SELECT Ganz + :%qpar(1), ID FROM Typen WHERE ID = 1";
  const Reply pp = call("PP", t16(sql), 3);
  ASSERT_EQ(pp.code, 0);
  listvalue::ListReader prepared(pp.body);
  // Before any value is known, the column Ganz + marker is described as 8, so executing it by PQ
  // with an integer is refused with 404.
  EXPECT_EQ(readColumns(prepared).at(0).type, 8) << "a number of either kind before any value";
  EXPECT_EQ(call("PQ", num(1) + num(1), 3).code, 404);
  const struct {
    std::string value;
    std::int64_t type;
  } cases[] = {{num(1), -5}, {dec(5, -1), 8}};
  std::uint32_t id = 4;
  for (const auto& c : cases) {
    // Sending the text again by DQ describes the column by the value: an integer gives -5 and a
    // decimal 8. The id then holds that description.
    const Reply dq = call("DQ", sqlBody(sql, {{c.value}}), id);
    ASSERT_EQ(dq.code, 100);
    listvalue::ListReader reader(dq.body);
    EXPECT_EQ(readColumns(reader).at(0).type, c.type);
    // The same kind of value runs the statement as described; the other kind is refused.
    EXPECT_EQ(call("PQ", num(1) + c.value, id).code, 100);
    // &c == &cases[0] picks the other case's value, which would change the column's type.
    EXPECT_EQ(call("PQ", num(1) + cases[&c == &cases[0] ? 1 : 0].value, id).code, 404);
    ++id;
  }
  // A parameter that types no column never sends the statement back.
  ASSERT_EQ(call("PP", t16(u"SELECT ID FROM Typen WHERE Ganz > :%qpar(1)"), 9).code, 0);
  EXPECT_EQ(call("PQ", num(1) + num(1), 9).code, 100);
  EXPECT_EQ(call("PQ", num(1) + dec(5, -1), 9).code, 100);
}

TEST_F(Statements, OldStatementsAreEvictedAndAnsweredNotHeld) {
  // After 257 preparations on ids 1 to 257, the oldest, id 1, is gone and answers 404 like an
  // unknown id, while 257 still runs. PQ sends one set and no values, since the text has no
  // marker.
  for (std::uint32_t id = 1; id <= 257; ++id) ASSERT_EQ(call("PP", t16(u"SELECT 1 FROM Typen"), id).code, 0);
  EXPECT_EQ(call("PQ", num(1), 1).code, 404);
  EXPECT_EQ(call("PQ", num(1), 257).code, 100);
}

TEST_F(Statements, UpdatesCountRowsOverParameterSets) {
  const Reply ins = call(
      "DU",
      sqlBody(u"INSERT INTO Bestellung (Nummer, Lieferant, Datum) VALUES (:%qpar(1), :%qpar(2), :%qpar(3))",
              {{num(10), t16(u"800001"), listvalue::encodeText8("2025-01-01")},
               {num(11), t16(u"800002"), listvalue::encodeText8("2025-01-02")}}),
      1);
  // Two sets in one DU insert two rows. The body holds the parameter descriptions, then one count
  // of all rows changed.
  ASSERT_EQ(ins.code, 0);
  listvalue::ListReader reader(ins.body);
  const auto params = readParameters(reader);
  ASSERT_EQ(params.size(), 3u);
  EXPECT_EQ(params[1][0], 12);
  EXPECT_EQ(params[1][1], 10) << "VARCHAR(10)";
  EXPECT_EQ(params[1][3], 0) << "NOT NULL";
  // The third marker fills Datum and is described with 9, the type Datum has as a result column.
  EXPECT_EQ(params[2][0], 9);
  EXPECT_EQ(rest(reader), std::vector<std::string>{num(2)});

  // The text "10" compares as a number with Nummer, so it matches 10 and 11, the two rows just
  // inserted.
  const Reply upd = call("DU",
                         sqlBody(u"UPDATE Bestellung SET Status = :%qpar(1) WHERE Nummer >= :%qpar(2)",
                                 {{t16(u"X"), t16(u"10")}}),
                         2);
  listvalue::ListReader updReader(upd.body);
  readParameters(updReader);
  EXPECT_EQ(rest(updReader), std::vector<std::string>{num(2)}) << "the number text compares as a number";

  const Reply del = call("DU", sqlBody(u"DELETE FROM Bestellung WHERE Status = :%qpar(1)", {{t16(u"X")}}), 3);
  listvalue::ListReader delReader(del.body);
  readParameters(delReader);
  // Both rows now have Status X, so the DELETE removes 2.
  EXPECT_EQ(rest(delReader), std::vector<std::string>{num(2)});
}

// A marker that fills a column is described as the column; one compared with it without the
// size or scale SQLite does not enforce, so that every value the column holds can be given.
TEST_F(Statements, ComparedMarkersTakeEveryValueTheirColumnHolds) {
  const Reply r =
      call("PP",
           t16(u"UPDATE Typen SET Text = :%qpar(1), Betrag = :%qpar(2), Roh = :%qpar(3) WHERE "
               u"Text = :%qpar(4) AND Betrag IN (:%qpar(5)) AND Roh = :%qpar(6) AND Ganz = :%qpar(7) "
               u"AND Datum = :%qpar(8) AND Zeichen LIKE :%qpar(9)"),
           1);
  ASSERT_EQ(r.code, 0);
  listvalue::ListReader reader(r.body);
  const auto params = readParameters(reader);
  using P = std::array<std::int64_t, 4>;
  // Markers 1 to 3 fill Text, Betrag and Roh with their declared sizes: 40, 10 with scale 2, and
  // 16. The same columns compared, markers 4 to 6, lose the size: Text as -1 with precision 0,
  // Betrag widened to precision 38 and scale 18, Roh as -4. Every marker ends in 1, nullable.
  const std::vector<P> want = {
      {12, 40, 0, 1}, {2, 10, 2, 1},  {-3, 16, 0, 1}, {-1, 0, 9, 1}, {2, 38, 18, 1},
      {-4, 0, 0, 1},  {-5, 19, 0, 1}, {9, 10, 0, 1},  {-1, 0, 9, 1},
  };
  EXPECT_EQ(params, want);
}

// A request of many sets that fails at one names it in its error reply: the set, the rows the
// sets before it changed and how many of them ran; those rows stay.
TEST_F(Statements, AFailingSetIsNamedAndTheSetsBeforeItStay) {
  const std::u16string insert = u"INSERT INTO Typen (ID) VALUES (:%qpar(1))";
  // Sets 1 and 2 insert 901 and 902. Set 3 repeats 901 and fails with 104, so set 4 never runs.
  const Reply r = call("DU", sqlBody(insert, {{num(901)}, {num(902)}, {num(901)}, {num(903)}}), 1);
  EXPECT_EQ(r.code, 104);
  listvalue::ListReader reader(r.body);
  // The body gives failing set 3, 2 rows changed before it and 2 sets run.
  EXPECT_EQ(rest(reader), (std::vector<std::string>{num(3), num(2), num(2)}));
  // A value the column could not give back fails its set before any set runs.
  const Reply unread =
      call("DU",
           sqlBody(u"INSERT INTO Typen (ID, Text) VALUES (:%qpar(1), :%qpar(2))",
                   {{num(904), t16(u"kurz")}, {num(905), listvalue::encodeText8(std::string(40000, 'x'))}}),
           2);
  EXPECT_EQ(unread.code, 400);
  listvalue::ListReader unreadReader(unread.body);
  EXPECT_EQ(rest(unreadReader), (std::vector<std::string>{num(2), num(0), num(0)}));
  const Reply count = call("DQ", sqlBody(u"SELECT count(*) FROM Typen WHERE ID > 900"), 3);
  listvalue::ListReader counted(count.body);
  readColumns(counted);
  readParameters(counted);
  // Only 901 and 902 remain.
  EXPECT_EQ(rest(counted), std::vector<std::string>{num(2)});
}

TEST_F(Statements, FailuresAnswerTheirCodeAndOeGivesTheText) {
  const struct {
    const char* code;
    std::u16string sql;
    std::vector<std::vector<std::string>> sets;
    std::uint16_t expected;
    const char* text;
  } cases[] = {
      {"DQ", u"SELECT * FROM Fehlt", {{}}, 30, "no such table"},
      {"DQ", u"SELECT Fehlt FROM Typen", {{}}, 31, "no such column"},
      {"DQ", u"SELECT FROM WHERE", {{}}, 1, "syntax error"},
      {"DQ", u"SELECT :name FROM Typen", {{}}, 1, "Host variables"},
      {"DU", u"INSERT INTO Typen (ID) VALUES (:%qpar(1))", {{num(1)}}, 104, "UNIQUE"},
      {"DU", u"INSERT INTO Typen (ID, Text) VALUES (:%qpar(1))", {{num(9)}}, 62, "values for"},
      {"DU", u"DELETE FROM Typen WHERE ID = :%qpar(1)", {{}}, 7001, "Wrong number of parameters"},
      {"DU", u"DROP TABLE FRX.ParPersEdv ", {{}}, 400, "not authorized"},
  };
  std::uint32_t stmt = 1;
  for (const auto& c : cases) {
    // Each case uses a fresh statement number. A DELETE with a marker but an empty set answers
    // 7001, and OE with the expected code must return a text holding the expected phrase.
    const Reply r = call(c.code, sqlBody(c.sql, c.sets), stmt++);
    EXPECT_EQ(r.code, c.expected) << text::utf16ToUtf8(c.sql);
    const Reply oe = call("OE", num(c.expected));
    listvalue::ListReader reader(oe.body);
    EXPECT_NE(str(reader.next()).find(c.text), std::string::npos) << text::utf16ToUtf8(c.sql);
  }
}

TEST_F(Statements, StaticCursorAnswersRowsetsByPosition) {
  // Bestellung holds five rows whose Nummer runs from 1 to 5, so a rowset's first cell equals its
  // position.
  const Reply dx = call("DX", sqlBody(u"SELECT Nummer FROM Bestellung ORDER BY Nummer"), 4);
  ASSERT_EQ(dx.code, 0);
  const struct {
    std::int64_t target, size, position, count;
    std::uint16_t code;
  } cases[] = {
      {1, 2, 1, 2, 0},    {4, 2, 4, 2, 100}, {0, 2, 4, 2, 100},
      {-1, 2, 5, 1, 100}, {6, 2, 6, 0, 100}, {-6, 2, 0, 0, 100},
  };
  for (const auto& c : cases) {
    // FX sends a target and a rowset size. The reply gives the position reached, the row count and
    // the cells. Target 1 answers rows 1 and 2 with 0, since more follow. Target 4 reaches the end
    // with 100. Target -1 counts from the end to row 5 alone. Targets 6 and -6 fall outside, with
    // no rows, at positions 6 and 0.
    const Reply fx = call("FX", num(c.target) + num(c.size), 4);
    EXPECT_EQ(fx.code, c.code) << c.target;
    listvalue::ListReader r(fx.body);
    EXPECT_EQ(listvalue::integerValue(r.next()), c.position) << c.target;
    EXPECT_EQ(listvalue::integerValue(r.next()), c.count) << c.target;
    const auto cells = rest(r);
    ASSERT_EQ(static_cast<std::int64_t>(cells.size()), c.count);
    if (c.count) {
      EXPECT_EQ(cells[0], num(c.position));
    }
  }
}

TEST_F(Statements, LongValuesComeAsReferencesAndStreamInPieces) {
  const Reply r = call("DQ", sqlBody(u"SELECT Inhalt, Bild FROM Dokumente ORDER BY ID"), 5);
  listvalue::ListReader reader(r.body);
  const auto columns = readColumns(reader);
  EXPECT_EQ(columns[0].type, -1);
  EXPECT_EQ(columns[1].type, -4);
  readParameters(reader);
  const auto cells = rest(reader);
  // Three documents by two columns make six cells, row by row.
  ASSERT_EQ(cells.size(), 6u);

  // The first piece tells the whole length; a zero-byte piece only asks for it.
  const Reply probe = call("RS", num(0) + num(0) + cells[0], 5);
  ASSERT_EQ(probe.code, 0);
  std::uint32_t continuation = 0, length = 0;
  std::memcpy(&continuation, probe.body.data(), 4);
  std::memcpy(&length, probe.body.data() + 4, 4);
  EXPECT_NE(continuation, 0u);
  EXPECT_EQ(probe.body.size(), 8u);

  // The value is read in 1000-byte pieces, and the joined pieces must reach the length the probe
  // gave.
  const std::string text = readStream(5, cells[0], 1000);
  EXPECT_GT(text.size(), 90000u);
  EXPECT_EQ(text.size(), length);
  EXPECT_EQ(text.substr(0, 20),
            "Lagerbestand pr\xFC"
            "fen,")
      << "ISO-8859-1 bytes";
  // Values that fit one element are in the row.
  const std::string picture = inRow(cells[1]);
  ASSERT_EQ(picture.size(), 4096u);
  EXPECT_EQ(static_cast<unsigned char>(picture[1]), 7u);
  EXPECT_EQ(inRow(cells[2]).size(), 62u) << "31 characters as UTF-16";
  EXPECT_EQ(cells[3], raw({0x02, 0x01})) << "document 2 has no picture";
  EXPECT_EQ(cells[4], raw({0x02, 0x01})) << "document 3 has no text";
}

TEST_F(Statements, LongParametersArriveInChunksAndAreStored) {
  // The first chunk begins with a zero handle, asking for a new one, and the reply's integer is
  // that handle.
  std::string chunk1 = std::string(4, '\0') + "Teil eins, ";
  const Reply first = call("SM", chunk1, 6);
  ASSERT_EQ(first.code, 0);
  const auto handle = listvalue::integerValue(listvalue::ListReader(first.body).next());
  ASSERT_TRUE(handle && *handle > 0);
  std::string chunk2(4, '\0');
  // Later chunks begin with the handle's four bytes in host order, and the reply echoes the same
  // handle.
  std::memcpy(chunk2.data(), &*handle, 4);
  // \xE4 is ä as an 8-bit byte, and it is read back as UTF-16LE ä.
  chunk2 += "Teil zwei \xE4";
  EXPECT_EQ(call("SM", chunk2, 6).body, num(*handle));
  // The handle travels in the form only handles take: five integer bytes.
  std::string named = raw({0x07, 0x04});
  // The handle's four bytes go least significant first, then a trailing zero byte.
  for (int i = 0; i < 4; ++i) named.push_back(static_cast<char>(*handle >> (8 * i)));
  named.push_back('\0');
  const Reply du = call(
      "DU", sqlBody(u"UPDATE Dokumente SET Inhalt = :%qpar(1) WHERE ID = :%qpar(2)", {{named, num(2)}}), 6);
  ASSERT_EQ(du.code, 0);
  listvalue::ListReader reader(du.body);
  // The marker filling Inhalt is described as -1, the type Inhalt has in query replies.
  EXPECT_EQ(readParameters(reader).at(0)[0], -1);
  EXPECT_EQ(rest(reader), std::vector<std::string>{num(1)});

  const Reply q = call("DQ", sqlBody(u"SELECT Inhalt FROM Dokumente WHERE ID = 2"), 8);
  listvalue::ListReader qr(q.body);
  readColumns(qr);
  readParameters(qr);
  // Both chunks are joined in order and stored as UTF-16LE.
  EXPECT_EQ(inRow(rest(qr).at(0)), listvalue::utf16leBytes(u"Teil eins, Teil zwei ä"));
}

TEST_F(Statements, CatalogRequestsListTheSchema) {
  auto catalog = [&](const char* code, std::vector<std::u16string> args, std::uint32_t stmt) {
    // Each catalog request starts with the integer 1, then its arguments as UTF-16. The reply
    // starts with 1, the columns, then 0 where a query reply gives its parameter count.
    std::string body = num(1);
    for (const auto& a : args) body += t16(a);
    const Reply r = call(code, body, stmt);
    EXPECT_EQ(r.code, 100) << code;
    listvalue::ListReader reader(r.body);
    EXPECT_EQ(listvalue::integerValue(reader.next()), 1);
    const auto columns = readColumns(reader);
    EXPECT_EQ(listvalue::integerValue(reader.next()), 0);
    std::vector<std::vector<std::string>> rows;
    const auto cells = rest(reader);
    // Cells are grouped by the column count, so a trailing part of a row would be dropped.
    for (std::size_t i = 0; i + columns.size() <= cells.size(); i += columns.size()) {
      std::vector<std::string> row;
      for (std::size_t c = 0; c < columns.size(); ++c) {
        listvalue::ListReader one(cells[i + c]);
        const auto e = one.next();
        // Numbers become decimal text, elements with no data become "NULL" and the rest become
        // strings, so an empty text also shows as NULL.
        row.push_back(e.isNumber()     ? std::to_string(*listvalue::integerValue(e))
                      : e.data.empty() ? "NULL"
                                       : str(e));
      }
      rows.push_back(row);
    }
    return rows;
  };
  // %Bestell% with both types matches two tables and the view VBestellung. Row fields 2 and 3 are
  // the name and the type.
  const auto tables = catalog("ta", {u"%Bestell%", u"TABLE,VIEW", u"SQLUser"}, 1);
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(tables[0], (std::vector<std::string>{"NULL", "SQLUser", "BestellPos", "TABLE", "NULL"}));
  EXPECT_EQ(tables[2][2], "VBestellung");
  EXPECT_EQ(tables[2][3], "VIEW");
  EXPECT_EQ(catalog("ta", {u"%", u"VIEW", u"SQLUser"}, 2).size(), 1u);
  // sc lists two schemas.
  EXPECT_EQ(catalog("sc", {}, 3).size(), 2u);

  const auto columns = catalog("co", {u"Typen", u"B%", u"SQLUser"}, 4);
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0][3], "Bit");
  EXPECT_EQ(columns[1][3], "Betrag");
  // Betrag's catalog row gives the same type 2, precision 10 and scale 2 that its filling marker
  // is described with.
  EXPECT_EQ(columns[1][4], "2");
  EXPECT_EQ(columns[1][6], "10");
  EXPECT_EQ(columns[1][8], "2");

  // An integer column is BIGINT(19) here as in every description of it: SQLite's integers are 64-bit.
  const auto integers = catalog("co", {u"Typen", u"%", u"SQLUser"}, 10);
  ASSERT_EQ(integers.size(), 12u);
  for (std::size_t c : {0u, 3u, 4u})
    EXPECT_EQ((std::vector<std::string>(integers[c].begin() + 4, integers[c].begin() + 9)),
              (std::vector<std::string>{"-5", "BIGINT", "19", "8", "0"}))
        << integers[c][3];
  EXPECT_EQ(catalog("br", {u"Dokumente", u"SQLUser"}, 11).at(0).at(2), "-5");

  const auto keys = catalog("pk", {u"BestellPos", u"SQLUser"}, 5);
  ASSERT_EQ(keys.size(), 2u);
  // BestellPos has a two-column key, Nummer then Pos, with Pos in place 2.
  EXPECT_EQ(keys[0][3], "Nummer");
  EXPECT_EQ(keys[1][3], "Pos");
  EXPECT_EQ(keys[1][4], "2");

  const auto unique = catalog("st", {u"Bestellung", u"SQLUser", u"0"}, 6);
  ASSERT_EQ(unique.size(), 3u) << "table row, then the two columns of the unique index";
  EXPECT_EQ(unique[0][6], "0");
  EXPECT_EQ(unique[0][10], "5");
  EXPECT_EQ(unique[1][5], "BestellungLieferantDatum");
  // The third row names Datum as a column of the unique index.
  EXPECT_EQ(unique[2][8], "Datum");

  const auto foreign = catalog("ek", {u"Bestellung", u"SQLUser"}, 7);
  ASSERT_EQ(foreign.size(), 1u);
  // Asked from Bestellung's side, the one foreign key found names BestellPos.Nummer as the child
  // at fields 6 and 7.
  EXPECT_EQ(foreign[0][6], "BestellPos");
  EXPECT_EQ(foreign[0][7], "Nummer");
  EXPECT_EQ(foreign[0][3], "Nummer") << "the parent's key column";

  EXPECT_EQ(catalog("ti", {u"4"}, 8).at(0).at(0), "INTEGER");
  // ti with 4 gives INTEGER first, and pr with two % patterns lists three procedures.
  EXPECT_EQ(catalog("pr", {u"%", u"%"}, 9).size(), 3u);
}

TEST_F(Statements, ProceduresAnswerFlagsOutputsAndRows) {
  // A procedure that gives rows answers 100, a leading 1, three columns, one parameter and two
  // rows of three cells. The second row starts with 4.
  const Reply rows = call("DS", sqlBody(u"SQLUser.BestellungenVon", {{t16(u"700001")}}), 1);
  EXPECT_EQ(rows.code, 100);
  listvalue::ListReader r1(rows.body);
  EXPECT_EQ(listvalue::integerValue(r1.next()), 1);
  EXPECT_EQ(readColumns(r1).size(), 3u);
  EXPECT_EQ(readParameters(r1).size(), 1u);
  const auto cells = rest(r1);
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells[3], num(4));

  // PositionenAnzahl gives no rows. It answers 0 with a leading 2, two parameter descriptions with
  // the return value first, and three cells.
  const Reply value = call("DS", sqlBody(u"PositionenAnzahl", {{num(1)}}), 2);
  EXPECT_EQ(value.code, 0);
  listvalue::ListReader r2(value.body);
  EXPECT_EQ(listvalue::integerValue(r2.next()), 2);
  const auto params = readParameters(r2);
  ASSERT_EQ(params.size(), 2u) << "the return value first";
  EXPECT_EQ(rest(r2), (std::vector<std::string>{num(3), kNull, num(0)}));

  // SP prepares StatusSetzen under statement 3. SU runs it with one set of 5 and G and answers 1.
  ASSERT_EQ(call("SP", t16(u"StatusSetzen"), 3).code, 0);
  const Reply su = call("SU", num(1) + num(5) + t16(u"G"), 3);
  EXPECT_EQ(su.body, num(1));
  // An unknown procedure answers 400.
  EXPECT_EQ(call("DS", sqlBody(u"Fehlt", {{}}), 4).code, 400);
}

TEST_F(Statements, AutocommitOffKeepsWorkUntilRollback) {
  // AF has no reply, so it is sent with the next sequence number. The DELETE then stays
  // uncommitted until TR rolls it back, and all 12 BestellPos rows are there again.
  send("AF", {}, ++seq_);
  ASSERT_EQ(call("DU", sqlBody(u"DELETE FROM BestellPos"), 1).code, 0);
  EXPECT_EQ(call("TR", {}).code, 0);
  const Reply q = call("DQ", sqlBody(u"SELECT count(*) FROM BestellPos"), 2);
  listvalue::ListReader reader(q.body);
  readColumns(reader);
  readParameters(reader);
  EXPECT_EQ(rest(reader), std::vector<std::string>{num(12)});
}

}  // namespace
}  // namespace kesto::server::odbc
