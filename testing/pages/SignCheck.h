// A recorded sign page checked as a printed one is, without going through a PDF file: every
// text typed for it shows in the lines as the page sets them (a word broken over two lines
// with a hyphen counts as whole), no text lies over another, and nothing leaves its sign.
//
//   EXPECT_THAT(checkSignPage(page.ops, {&sheet, 1}, {"Zement CEM II", "25 kg"}), IsEmpty());
#pragma once

#include "PageLayout.h"

#include <span>
#include <string>
#include <vector>

namespace kesto::test {

// The lines of the page as it sets them, in drawing order, one per line.
std::string shownText(std::span<const activex::DrawOp> ops);

// One German line per finding; empty when the page is right.
std::vector<std::string> checkSignPage(std::span<const activex::DrawOp> ops, std::span<const Outline> signs,
                                       std::span<const std::string> expected, const Grouping& group = {});

}  // namespace kesto::test
