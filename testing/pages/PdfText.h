// Reading a PDF file back as poppler reads it: the plain text and the words of each page, so
// that tests see what came out of the printer, not what the program meant to send.
#pragma once

#include <string>
#include <vector>

namespace kesto::test {

// The text of each page, first page first; empty when the file cannot be read.
// With raw, in the order the page draws them (as "pdftotext -raw"): a turned line reads
// as one line instead of falling apart at its letters' heights.
std::vector<std::string> pdfPageTexts(const std::string& file, bool raw = false);

// A word as poppler reads it from a PDF page, its box in mm from the page's top-left corner.
struct PdfWord {
  std::string text;
  double x0, y0, x1, y1;
};
// The words of each page, first page first; empty when the file cannot be read.
std::vector<std::vector<PdfWord>> pdfWords(const std::string& file);

}  // namespace kesto::test
