/*
 * Feeds command lines to xecute over the demo data and checks accepted answers, refused lines, and
 * search paging across connections. SetUp sets FIRMA=1, FIL=0 and PERSONAL "DEMO", and the lookups
 * and the search key depend on these.
 */
#include "DemoFixture.h"
#include "commands/Xecute.h"

using namespace kesto::server;

namespace {

const std::string Y = "\xC3\xBF";  // character 255 between entries

class XecuteTest : public DemoTest {
 protected:
  void SetUp() override { commands::xecute(ctx, "S FIRMA=1,FIL=0,PERSONAL=\"DEMO\""); }
};

}  // namespace

TEST_F(XecuteTest, AcceptedLines) {
  // The cases show that surrounding blanks and a lower-case letter are accepted and that a group
  // number may be quoted. An unknown group gives an empty list. Supplier 700001 is the first
  // seeded name, 700003 the third, and 799999 has none.
  struct Case {
    const char* line;
    std::string output;
  } cases[] = {
      {"D ^%XTT", ""},
      {"  d ^%XTT  ", ""},
      {"d UGRP^FRXCLSU(1)", "11`Zement & Mörtel" + Y + "12`Dämmstoffe" + Y + "13`Trockenbau"},
      {"d UGRP^FRXCLSU(\"1\")", "11`Zement & Mörtel" + Y + "12`Dämmstoffe" + Y + "13`Trockenbau"},
      {"d UGRP^FRXCLSU(9)", ""},
      {"S P0=$$ASCIANSI^%UML($P($G(^B(FIRMA,\"L\",700001,1)),%,2)) W:$F($ZV,\"MSM\") P0",
       "Baustoffwerke Müller"},
      {"S P0=$$ASCIANSI^%UML($P($G(^B(FIRMA,\"L\",\"700003\",1)),%,2)) W:$F($ZV,\"MSM\") P0",
       "Farbenfabrik Weiß"},
      {"S P0=$$ASCIANSI^%UML($P($G(^B(FIRMA,\"L\",799999,1)),%,2)) W:$F($ZV,\"MSM\") P0", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(commands::xecute(ctx, c.line), c.output) << c.line;
  // The prefix is "1`Baustoffe" (11 characters), the separator, then "2`" (2 characters), which
  // makes 13 plus the separator's size.
  EXPECT_EQ(commands::xecute(ctx, "d HGRP^FRXCLSU").substr(0, 13 + Y.size()), "1`Baustoffe" + Y + "2`");
  EXPECT_EQ(commands::xecute(ctx, "d ABTNR^FRXCLSU").substr(0, 12), "10`Baustoffe");
}

TEST_F(XecuteTest, ContextLineTakesTheLoginBeforeTheBar) {
  commands::xecute(ctx, "s FIRMA=2,FIL=1,PERSONAL=\"DEMO|Demo \"\"Chef\"\"\"");
  EXPECT_EQ(session.firma, "2");
  EXPECT_EQ(session.fil, "1");
  EXPECT_EQ(session.personal, "DEMO");
}

TEST_F(XecuteTest, RefusedLinesChangeNothing) {
  // This search leaves hits unread, and the end of the test pages on from it.
  const std::string first = commands::xecute(ctx, "D GETARF^FRXCLSU(\"\",\"2\",\"23\",\"\",\"\",\"\",\"\")");
  // Each line is refused for one reason: a wrong filter count, broken quotes, a non-digit filter,
  // text after the command, a non-numeric or computed supplier number, lower-case routine names,
  // an unknown letter, an unquoted or unterminated login, an extra field, or no space after the
  // letter.
  const char* refused[] = {
      "",
      "D",
      "D GETARF^FRXCLSU(\"ZEMENT\",\"\",\"\",\"\",\"\",\"\")",
      "D GETARF^FRXCLSU(\"ZEMENT\",\"\",\"\",\"\",\"\",\"\",\"\",\"\")",
      "D GETARF^FRXCLSU(\"ZE\"MENT\",\"\",\"\",\"\",\"\",\"\",\"\")",
      "D GETARF^FRXCLSU(\"ZEMENT\",\"x\",\"\",\"\",\"\",\"\",\"\")",
      "D GETARF^FRXCLSU(\"ZEMENT\",\"\",\"\",\"\",\"\",\"\",\"\") K ^B",
      "D GETARF^FRXCLSU(\"ZEMENT,\"\",\"\",\"\",\"\",\"\",\"\")",
      "S P0=$$ASCIANSI^%UML($P($G(^B(FIRMA,\"L\",70000A,1)),%,2)) W:$F($ZV,\"MSM\") P0",
      "S P0=$$ASCIANSI^%UML($P($G(^B(FIRMA,\"L\",\"1\"_\"2\",1)),%,2)) W:$F($ZV,\"MSM\") P0",
      "d UGRP^FRXCLSU(1) W 1",
      "d UGRP^FRXCLSU(A)",
      "D ^%XTT,K ^B",
      "D KILL^FRXCLSU",
      "D hgrp^frxclsu",
      "X \"K ^B\"",
      "S FIRMA=3,FIL=0,PERSONAL=DEMO",
      "S FIRMA=A,FIL=0,PERSONAL=\"DEMO\"",
      "S FIRMA=3,FIL=0,PERSONAL=\"DEMO\",X=1",
      "S FIRMA=3,FIL=0,PERSONAL=\"DEMO",
      "SFIRMA=3,FIL=0,PERSONAL=\"DEMO\"",
  };
  for (const char* line : refused)
    EXPECT_EQ(errorOf([&] { commands::xecute(ctx, line); }), model::errc::CommandRefused) << line;
  // The context set in SetUp survives every refusal.
  EXPECT_EQ(session.firma, "1");
  EXPECT_EQ(session.personal, "DEMO");
  // The running search pages on as if nothing had come in between.
  const std::string second = commands::xecute(ctx, "D GETARN^FRXCLSU");
  EXPECT_FALSE(second.empty());
  EXPECT_NE(second, first);
}

TEST_F(XecuteTest, SearchPagesSurviveAReconnect) {
  const std::string page1 =
      commands::xecute(ctx, "D GETARF^FRXCLSU(\"ZEMENT\",\"\",\"\",\"\",\"\",\"\",\"\")");
  // The page holds just 100001, whose department 10 comes from main group 1.
  EXPECT_EQ(page1, "100001`Zement CEM II 42,5`10");

  const std::string all = commands::xecute(ctx, "D GETARF^FRXCLSU(\"\",\"2\",\"23\",\"\",\"\",\"\",\"\")");
  // Eight grave accents mean four hits on this page, and more are expected to follow.
  EXPECT_EQ(std::count(all.begin(), all.end(), '`'), 8);  // four hits of three fields

  // A new connection with the same context goes on with the next page.
  model::Database other(folder_->path());
  model::SessionContext again{"1", "0", "DEMO"};
  model::CallContext ctx2{other, again};
  const std::string page2 = commands::xecute(ctx2, "d GETARN^FRXCLSU");
  EXPECT_FALSE(page2.empty());
  EXPECT_NE(page2, all);

  // A different login has its own key and no stored search, so the answer is empty.
  model::SessionContext stranger{"1", "0", "MAIER"};
  model::CallContext ctx3{other, stranger};
  EXPECT_EQ(commands::xecute(ctx3, "D GETARN^FRXCLSU"), "");

  // Paging ends with an empty answer.
  std::string page;
  int pages = 0;
  while (!(page = commands::xecute(ctx, "D GETARN^FRXCLSU")).empty()) ASSERT_LT(++pages, 100);
}

TEST_F(XecuteTest, QuotesInSearchTermsAreData) {
  const auto before = db.scalar("SELECT count(*) FROM FRX.ArtHaupt1")->asInteger();
  // The doubled quote is data inside the term. It finds no article, and the table keeps its row
  // count.
  EXPECT_EQ(commands::xecute(ctx, "D GETARF^FRXCLSU(\"X\"\" OR 1=1 --\",\"\",\"\",\"\",\"\",\"\",\"\")"), "");
  EXPECT_EQ(db.scalar("SELECT count(*) FROM FRX.ArtHaupt1")->asInteger(), before);
}
