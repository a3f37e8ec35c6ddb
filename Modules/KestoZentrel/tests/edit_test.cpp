// Recolouring after one-line edits as an editor host does it, checked against colouring the
// edited text whole: every line's colours and start state, through the flat entry and
// through ColourLines, in both dialects, over a routine with every construct that runs over
// lines (block comments, embedded SQL and HTML, braces, preprocessor lines, continued
// lines, dot blocks).
#include "EditHarness.h"
#include "ShellHarness.h"

#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <cstdlib>

namespace kesto::zentrel {
namespace {

using namespace testing;
using Lines = std::vector<std::u16string>;

// A fixed seed and a bounded count of generated cases; RC_PARAMS set outside wins.
[[maybe_unused]] const bool kFixedRun = [] {
  ::setenv("RC_PARAMS", "seed=7407 max_success=60 max_size=30", 0);
  return true;
}();

const Lines kFixture = {
    u"EDIT ; every construct that runs over lines",
    u" /* a block comment",
    u"    over lines */ S X=1",
    u" S Y=2 /* opened after a command",
    u" still open",
    u" closed */ W Y",
    u" &sql(SELECT a",
    u"   FROM t)",
    u" &html<<b>",
    u" x</b>> S Z=1",
    u"#define ADD(%a,%b) %a+%b ##continue",
    u" +1",
    u"#if 1",
    u" S Z=$$$ADD(1,2)",
    u"#endif",
    u"MAIN(a,b) PUBLIC {",
    u" if a {",
    u"   S X=1 /* inside a block",
    u"   */ } elseif b {",
    u"   do {",
    u"     S Y=2",
    u"   } while Y<2",
    u" } else {",
    u"   F I=1:1:3 { W I }",
    u" }",
    u" }",
    u"DOTS D",
    u" . S X=1 // a line comment /* not a block",
    u" . D",
    u" . . W X",
    u" Q",
};

const Lines kReplacements = {
    u" /* open",
    u" */",
    u" S X=1 */ W 2",
    u" close */ S Y=1 /* again",
    u" /* on one line */ S Q=1",
    u" W \"/*\"",
    u" ; /* in a comment",
    u" S A=1 // /*",
    u" if x {",
    u" }",
    u" } else {",
    u" do {",
    u" } while 1",
    u"LBL(a) {",
    u" &sql(SELECT 1",
    u" )",
    u" &html<<i>",
    u" >",
    u"#define M 1 ##continue",
    u"#if 0",
    u" . S X=1",
    u" D",
    u"",
    u" S A=1",
};

class Edits : public FreshRegistry {
 protected:
  void SetUp() override {
    FreshRegistry::SetUp();
    registerStub(CLSID_SqlStub, "Test.SqlStub", "SQL");
    registerStub(CLSID_HtmlStub, "Test.HtmlStub", "HTML");
  }
};

// Edits line `edited` of a routine coloured whole and recolours through the flat entry;
// every line must then hold what colouring the edited routine whole gives.
::testing::AssertionResult flatEditHolds(bool mac, Lines lines, std::size_t edited,
                                         const std::u16string& replacement) {
  HeldColours held = wholeFlat(mac, lines);
  lines[edited] = replacement;
  recolourFlat(mac, lines, edited, held);
  const HeldColours whole = wholeFlat(mac, lines);
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (held.colours[i] != whole.colours[i] || held.states[i] != whole.states[i])
      return ::testing::AssertionFailure() << "line " << i + 1 << " is stale";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult classEditHolds(bool mac, Lines lines, std::size_t edited,
                                          const std::u16string& replacement) {
  const HeldColours before = wholeThroughClass(mac, lines);
  lines[edited] = replacement;
  const HeldColours after = colourThroughClass(mac, lines, &before, static_cast<std::int32_t>(edited + 1), 1);
  const HeldColours whole = wholeThroughClass(mac, lines);
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (after.colours[i] != whole.colours[i] || after.states[i] != whole.states[i])
      return ::testing::AssertionFailure() << "line " << i + 1 << " is stale";
  return ::testing::AssertionSuccess();
}

std::string asciiOf(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// The editor's first meeting with it: a comment opened above lines of commands.
TEST_F(Edits, OpeningABlockCommentRecoloursTheLinesBelow) {
  Lines lines = {u" S A=1", u" S B=2", u" S C=3"};
  for (bool mac : {false, true}) {
    HeldColours held = wholeFlat(mac, lines);
    Lines edited = lines;
    edited[0] = u" /* open";
    EXPECT_EQ(recolourFlat(mac, edited, 0, held), 3);
    EXPECT_EQ(held, wholeFlat(mac, edited));
    EXPECT_EQ(held.colours[1], Bytes(6, 7));  // comment
    // And closed again: the lines below are commands again.
    edited[2] = u" */ S C=3";
    EXPECT_GE(recolourFlat(mac, edited, 2, held), 1);
    EXPECT_EQ(held, wholeFlat(mac, edited));
    edited[0] = lines[0];
    recolourFlat(mac, edited, 0, held);
    EXPECT_EQ(held, wholeFlat(mac, edited));
    EXPECT_EQ(held.colours[1][1], 5);  // command
  }
}

// A line inside a comment holds a state to resume at, so that an edit there recolours the
// edited line alone while the comment stays open, and the lines up to the comment's end
// when the edit closes it early.
TEST_F(Edits, ResumesInsideABlockComment) {
  const Lines lines = {u" S A=1 /* open", u" text", u" more", u" end */ S B=1", u" S C=2"};
  for (bool mac : {false, true}) {
    HeldColours held = wholeFlat(mac, lines);
    ASSERT_TRUE(resumable(held.states[2]));
    Lines edited = lines;
    edited[2] = u" other text";
    EXPECT_EQ(recolourFlat(mac, edited, 2, held), 1);
    EXPECT_EQ(held, wholeFlat(mac, edited));
    edited[1] = u" closed */ S X=1";
    EXPECT_EQ(recolourFlat(mac, edited, 1, held), 3);  // up to the old end of the comment
    EXPECT_EQ(held, wholeFlat(mac, edited));
  }
}

// States a host stored before lines inside a comment held one (the null state there) still
// lead to the whole-file colours: the host resumes before the comment.
TEST_F(Edits, NullStatesInsideACommentStillResume) {
  const Lines lines = {u" S A=1", u" /* open", u" text", u" end */ S B=1", u" S C=2"};
  for (bool mac : {false, true}) {
    HeldColours held = wholeFlat(mac, lines);
    for (std::size_t i : {2u, 3u}) held.states[i] = {0xFF, 0xFF};
    Lines edited = lines;
    edited[3] = u" end S B=1";
    recolourFlat(mac, edited, 3, held);
    EXPECT_EQ(held.colours, wholeFlat(mac, edited).colours);
  }
}

// Every replacement on every line of the fixture, through both entries and both dialects.
TEST_F(Edits, EverySingleLineEditMatchesTheWholeColouring) {
  for (bool mac : {false, true})
    for (std::size_t line = 0; line < kFixture.size(); ++line)
      for (const auto& replacement : kReplacements) {
        EXPECT_TRUE(flatEditHolds(mac, kFixture, line, replacement))
            << (mac ? "MAC" : "INT") << " flat, line " << line + 1 << " := " << asciiOf(replacement);
        EXPECT_TRUE(classEditHolds(mac, kFixture, line, replacement))
            << (mac ? "MAC" : "INT") << " class, line " << line + 1 << " := " << asciiOf(replacement);
      }
}

// Lines made of the pieces that open and close constructs, edited one line at a time in any
// order: after every edit the held colouring is the whole colouring of the text.
rc::Gen<std::u16string> editLine() {
  static const std::vector<std::u16string> pieces = {
      u" S X=1",  u" /*",      u"*/",     u" {", u" }",      u" if x", u" else",
      u" do",     u" while 1", u" &sql(", u")",  u" &html<", u">",     u" ##continue",
      u" \"/*\"", u" ;",       u" //",    u" .", u"LBL(a)",  u"#if 1", u"#define M",
  };
  return rc::gen::map(
      rc::gen::container<std::vector<std::size_t>>(rc::gen::inRange<std::size_t>(0, pieces.size())),
      [](const std::vector<std::size_t>& picks) {
        std::u16string line;
        for (std::size_t i : picks) line += pieces[i];
        return line;
      });
}

RC_GTEST_FIXTURE_PROP(Edits, AnyOrderOfEditsKeepsTheColouringWhole, ()) {
  const bool mac = *rc::gen::arbitrary<bool>();
  Lines lines = *rc::gen::container<Lines>(*rc::gen::inRange(1, 12), editLine());
  HeldColours flat = wholeFlat(mac, lines);
  HeldColours viaClass = wholeThroughClass(mac, lines);
  const int edits = *rc::gen::inRange(1, 6);
  for (int e = 0; e < edits; ++e) {
    const auto at = *rc::gen::inRange<std::size_t>(0, lines.size());
    lines[at] = *editLine();
    recolourFlat(mac, lines, at, flat);
    RC_ASSERT(flat == wholeFlat(mac, lines));
    viaClass = colourThroughClass(mac, lines, &viaClass, static_cast<std::int32_t>(at + 1), 1);
    RC_ASSERT(viaClass == wholeThroughClass(mac, lines));
  }
}

}  // namespace
}  // namespace kesto::zentrel
