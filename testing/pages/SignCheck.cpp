#include "SignCheck.h"

#include "PrintCheck.h"

namespace kesto::test {

std::string shownText(std::span<const activex::DrawOp> ops) {
  std::string text;
  for (const Area& a : areas(ops))
    if (!a.picture) text += a.text + "\n";
  return text;
}

std::vector<std::string> checkSignPage(std::span<const activex::DrawOp> ops, std::span<const Outline> signs,
                                       std::span<const std::string> expected, const Grouping& group) {
  std::vector<std::string> befunde;
  for (const std::string& f : missingTexts(shownText(ops), expected)) befunde.push_back("\"" + f + "\" fehlt auf der Seite");
  for (std::string& b : checkLayout(ops, signs, group)) befunde.push_back(std::move(b));
  for (std::string& b : checkShapes(ops, signs)) befunde.push_back(std::move(b));
  return befunde;
}

}  // namespace kesto::test
