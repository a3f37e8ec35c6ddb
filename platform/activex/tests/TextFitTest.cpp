#include <QtTestApplication.h>

#include "activex/Fonts.h"
#include "activex/TextFit.h"

#include <GermanText.h>
#include <rapidcheck.h>

#include <gtest/gtest.h>

#include <QString>

using namespace kesto::activex;

namespace {

struct Case {
  const char* name;
  std::string text;
  double size;  // points
  int align;
  double width, height;  // mm; height 0 is one line
  bool shrunk, cut;
};

const std::string kLong = "Akku-Bohrschrauber 18 V mit Zubehörkoffer";
const std::string kVeryLong =
    "Akku-Bohrschrauber 18 V mit zwei Akkus, Schnellladegerät, Koffer, Bitsatz und Gürtelclip im Set";

// Line spacing of a size, mm, as the boxes of the layouts measure it.
double lineSpacingMm(double size) {
  TextStyle style;
  style.font = {"Helvetica", size, false};
  return fitText("X", style, mm(0), mm(0)).lineSpacing.mm();
}

std::string words(const FittedText& f) {
  std::string out;
  for (const auto& line : f.lines) out += (out.empty() ? "" : " ") + line.text;
  return out;
}

}  // namespace

class TextFit : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { kesto::testing::ensureQtTestApplication(); }
};

TEST_P(TextFit, KeepsItsTextInsideTheBox) {
  const Case& c = GetParam();
  TextStyle style;
  style.font = {"Helvetica", c.size, false};
  style.align = c.align;
  const double height = c.height < 0 ? lineSpacingMm(c.size) : c.height;
  const FittedText f = fitText(c.text, style, mm(c.width), mm(height));

  EXPECT_EQ(f.shrunk, c.shrunk);
  EXPECT_EQ(f.cut, c.cut);
  EXPECT_GE(f.font.size, floorSize(c.size));
  EXPECT_LE(f.font.size, c.size);
  if (!c.cut)
    EXPECT_EQ(words(f), c.text);
  else
    EXPECT_TRUE(f.lines.back().text.ends_with("…")) << f.lines.back().text;
  const double cell = height > 0 ? height : lineSpacingMm(c.size);
  for (const FittedLine& line : f.lines) {
    EXPECT_GE(line.left.mm(), -0.02) << line.text;
    EXPECT_LE((line.left + line.width).mm(), c.width + 0.02) << line.text;
    EXPECT_GE(line.top.mm(), -0.02) << line.text;
    EXPECT_LE((line.top + f.lineSpacing).mm(), cell + 0.02) << line.text;
  }
}

// Heights below 0 stand for one line at the size asked for, as a measured box is.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFit,
    ::testing::Values(Case{"ShortTextKeepsItsSize", "Zement CEM II 42,5", 36, 7, 142, -1, false, false},
                      Case{"LongLineSetsSmallerInItsLine", kLong, 36, 4, 142, -1, true, false},
                      Case{"BottomAlignedStaysInside", kLong, 36, 7, 142, -1, true, false},
                      Case{"TopAlignedStaysInside", kLong, 24, 0, 60, -1, true, false},
                      Case{"TallBoxWrapsWithoutShrinking", kLong, 20, 0, 80, 40, false, false},
                      Case{"TooLongIsCutAtTheFloor", kVeryLong, 36, 7, 100, -1, true, true},
                      Case{"OneLineBoxShrinks", kLong, 12, 6, 70, 0, true, false},
                      Case{"OneLineBoxCutsAtTheFloor", kVeryLong, 12, 6, 40, 0, true, true},
                      Case{"RightAlignedFits", "1 m² = 19,90 EUR", 10, 2, 50, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextFit, BoxWithoutWidthTakesItsTextAsItIs) {
  TextStyle style;
  style.font = {"Helvetica", 36, false};
  const FittedText f = fitText(kVeryLong, style, mm(0), mm(0));
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_FALSE(f.shrunk);
  EXPECT_EQ(f.lines[0].text, kVeryLong);
}

TEST_F(TextFit, CentredLinesShareTheirMiddle) {
  TextStyle style;
  style.font = {"Helvetica", 36, false};
  style.align = 7;  // centre, middle
  const FittedText f = fitText(kLong, style, mm(142), mm(lineSpacingMm(36)));
  for (const FittedLine& line : f.lines)
    EXPECT_NEAR((line.left + line.width / 2).mm(), 71, 0.05) << line.text;
}

namespace {

// A box made from its text's own measure, as a layout makes one for a text it fills in
// itself (a name, a date): as wide and as high as the text.
FittedText inItsOwnMeasure(const std::string& text, const char* face, double size, bool oneLine) {
  TextStyle style;
  style.font = {face, size, false};
  const TextExtent measure = measureText(style.font, text);
  return fitText(text, style, measure.width, oneLine ? Length() : measure.height);
}

// Why the text does not stand whole, unshrunk and on one line; empty when it does.
std::string notWhole(const FittedText& f, const std::string& text) {
  if (f.shrunk || f.cut) return "shrunk to " + std::to_string(f.font.size) + (f.cut ? " pt and cut" : " pt");
  if (f.lines.size() != 1) return std::to_string(f.lines.size()) + " lines: " + words(f);
  // A wrapped line ends without its blanks.
  std::string shown = text;
  while (!shown.empty() && shown.back() == ' ' && f.lines[0].text.size() < shown.size()) shown.pop_back();
  return f.lines[0].text == shown ? std::string() : "set as " + f.lines[0].text;
}

// One name or word as the program fills it in: as listed, in capitals or in name case.
rc::Gen<std::string> nameWord() {
  return rc::gen::mapcat(kesto::test::germanWord(), [](const std::string& w) {
    const QString q = QString::fromStdString(w);
    const QString nameCase = q.left(1).toUpper() + q.mid(1).toLower();
    return rc::gen::element(w, q.toUpper().toStdString(), nameCase.toStdString());
  });
}

// "Erstellt durch Müller Anna", "Filiale: Graz-Süd", "Datum: 13.12.2026", ... of any length.
rc::Gen<std::string> filledInText() {
  return rc::gen::apply(
      [](const std::string& prefix, const std::vector<std::string>& parts, const std::string& end) {
        std::string text = prefix;
        for (std::size_t i = 0; i < parts.size(); ++i)
          text += (i == 0 ? "" : (parts[i].size() % 5 == 0 ? "-" : " ")) + parts[i];
        return text + end;
      },
      rc::gen::element<std::string>("Erstellt durch ", " Erstellt durch ",
                                    "Filiale: ", "Firma: ", "Datum: ", "Benutzer: ", ""),
      rc::gen::mapcat(
          rc::gen::inRange<std::size_t>(1, 6),
          [](std::size_t n) { return rc::gen::container<std::vector<std::string>>(n, nameWord()); }),
      rc::gen::element<std::string>("", " "));
}

struct Filled {
  std::string text, face;
  double size;  // points, on the quarter-point grid the boxes shrink on
  bool oneLine;
};

void showValue(const Filled& f, std::ostream& os) {
  os << '"' << f.text << "\" in " << f.face << ' ' << f.size << " pt" << (f.oneLine ? ", one-line box" : "");
}

}  // namespace

TEST_F(TextFit, FilledInTextsStandWholeInABoxOfTheirOwnMeasure) {
  // Names of the demo staff, the "a" of "Anna" ending the line among them.
  for (const char* name :
       {"Müller Anna", "Maier Franz", "König Peter", "Weiß Karl", "Huber Josef", "Gruber Eva", "Bauer Sabine",
        "HOFER-LANG MARIA", "Demo Benutzer", "Administrator"})
    for (const char* face : {"Arial", "Helvetica"})
      for (const double size : {4.0, 6.0, 8.0, 10.0})
        for (const bool oneLine : {false, true}) {
          const std::string text = std::string("Erstellt durch ") + name;
          EXPECT_EQ(notWhole(inItsOwnMeasure(text, face, size, oneLine), text), "")
              << text << " in " << face << " " << size << " pt" << (oneLine ? ", one-line box" : "");
        }
}

TEST_F(TextFit, GeneratedGermanTextsStandWholeInABoxOfTheirOwnMeasure) {
  const auto filled = rc::gen::apply(
      [](std::string text, std::string face, int quarters, bool oneLine) {
        return Filled{std::move(text), std::move(face), quarters / 4.0, oneLine};
      },
      filledInText(), rc::gen::element<std::string>("Arial", "Helvetica"), rc::gen::inRange(16, 97),
      rc::gen::arbitrary<bool>());
  // A fixed seed and a bounded count of its own: one text is cheap, and a text a box
  // refuses is rare among all of them.
  rc::detail::TestParams params;
  params.seed = 7012;
  params.maxSuccess = 3000;
  rc::detail::TestMetadata metadata;
  metadata.id = metadata.description = "filled-in texts in boxes of their own measure";
  const auto result = rc::detail::checkTestable(
      [&] {
        const Filled f = *filled;
        RC_ASSERT(notWhole(inItsOwnMeasure(f.text, f.face.c_str(), f.size, f.oneLine), f.text) == "");
      },
      metadata, params);
  rc::detail::printResultMessage(result, std::cerr);
  const bool ok = result.is<rc::detail::SuccessResult>();
  EXPECT_TRUE(ok);
}
