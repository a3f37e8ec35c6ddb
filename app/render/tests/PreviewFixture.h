// A preview with an open A4 document and a clean font table for each test, and what
// the tests read back from the recorded page.
#pragma once

#include <vovida/render/Schriftdefinitionen.h>

#include <gtest/gtest.h>

#include <QString>

#include <activex/Fonts.h>
#include <activex/VSPrinter.h>

#include <initializer_list>
#include <ostream>
#include <variant>
#include <vector>

// The font table the tests fill and draw from, cleared for each test.
vovida::Schrifttabelle& Schriftdefinitionen();

class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Fields 0 to 10 of a slot, in order.
  static void setSlot(int slot, std::initializer_list<const char*> fields);

  template <class Op>
  std::vector<Op> opsOf() const {
    std::vector<Op> found;
    for (const auto& op : vp.pages().back().ops)
      if (const auto* o = std::get_if<Op>(&op)) found.push_back(*o);
    return found;
  }
  std::size_t opCount() const { return vp.pages().back().ops.size(); }

  kesto::activex::VSPrinter vp;
};

// Extent of a text in millimetres, as the control measures it.
struct TextSize {
  double width, height;
};
TextSize textSize(const QString& text, double size, const char* font = "Arial", bool bold = false);

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
