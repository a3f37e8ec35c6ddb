// A recorded sign page checked as a printed one is, without going through a PDF file: every
// text typed for it shows in the lines as the page sets them (a word broken over two lines
// with a hyphen counts as whole), no text lies over another, and nothing leaves its sign.
//
//   EXPECT_THAT(checkSignPage(page.ops, {&sheet, 1}, {"Zement CEM II", "25 kg"}), IsEmpty());
#pragma once

#include "PageLayout.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kesto::test {

// The lines of the page as it sets them, in drawing order, one per line.
std::string shownText(std::span<const activex::DrawOp> ops);

// One German line per finding; empty when the page is right.
std::vector<std::string> checkSignPage(std::span<const activex::DrawOp> ops, std::span<const Outline> signs,
                                       std::span<const std::string> expected, const Grouping& group = {});

// Whether a message that stopped a print names a field that holds text, by its name
// („name“) or by its text („text“); fields are (name, text) pairs.
bool namesFieldWithText(const std::string& message,
                        std::span<const std::pair<std::string, std::string>> fields);

// One line per letter drawn character by character (a headline on its oval mark) that
// reaches outside the page's one ellipse; a line saying so where the page has no such
// letters or not one ellipse.
std::vector<std::string> lettersOutsideOval(std::span<const activex::DrawOp> ops);

}  // namespace kesto::test
