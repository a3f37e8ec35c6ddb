// A printed document checked as a person checks it: the pages go into a PDF file, which is
// read back; every text typed for a page must be in that page's text, every word of the
// file must show on the page as poppler paints it and lie inside the page's frames, no text
// of the recorded page may lie over another, and none may hide in a band that clips it away.
//
//   EXPECT_THAT(checkPrint(vp.pages(), {{"Zement CEM II", "25 kg"}}, {{{10, 10, 190, 277}}}), IsEmpty());
#pragma once

#include "PageLayout.h"
#include "PdfText.h"

#include <span>
#include <string>
#include <vector>

namespace kesto::test {

// The texts of `expected` not found in the page text. A text counts as found when its
// characters stand in the page text in order, blanks, line breaks and hyphens aside (a long
// word may be broken over two lines with a hyphen).
std::vector<std::string> missingTexts(const std::string& pageText, std::span<const std::string> expected);

// One German line per finding, "Seite n: ..." first; empty when every page is right. The
// pages are printed into a PDF file (kept as <name>.pdf in KESTO_PAGES_PNG when that names
// a folder, beside the pictures of savePageImages). expected[i] and frames[i] belong to page
// i + 1; a page without frames is checked against its sheet.
std::vector<std::string> checkPrint(std::span<const activex::Page> pages,
                                    const std::vector<std::vector<std::string>>& expected,
                                    const std::vector<std::vector<Outline>>& frames, const std::string& name,
                                    const Grouping& group = {});

}  // namespace kesto::test
