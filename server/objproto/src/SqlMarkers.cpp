/*
 * Rewrites a dynamic SQL text character by character into its SQLite form and counts its
 * parameters. Characters inside single or double quotes are copied unchanged. Outside quotes, an
 * owner "SQLUser." becomes "main.", and ":q(n)" becomes "?<n+1>".
 */
#include "SqlMarkers.h"

#include <algorithm>
#include <cctype>

namespace kesto::server::objproto {

namespace {

bool wordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '%' || c == '$';
}

// "SQLUser" as a whole word at i, directly before a "." and not itself after one.
bool ownerAt(std::string_view sql, std::size_t i) {
  constexpr std::string_view kOwner = "SQLUser";
  // At least one character must follow the name, and that character must be the ".".
  if (sql.size() < i + kOwner.size() + 1 || sql[i + kOwner.size()] != '.') return false;
  if (i > 0 && (wordChar(sql[i - 1]) || sql[i - 1] == '.')) return false;
  for (std::size_t k = 0; k < kOwner.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(sql[i + k])) !=
        std::tolower(static_cast<unsigned char>(kOwner[k])))
      return false;
  return true;
}

}  // namespace

std::string rewriteMarkers(std::string_view sql, int& count) {
  std::string out;
  count = 0;
  char quote = 0;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (quote) {
      // A doubled quote inside a literal closes it and opens it again at once, so the literal
      // still stays protected.
      if (c == quote) quote = 0;
      out += c;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      out += c;
      continue;
    }
    if (ownerAt(sql, i)) {
      out += "main";
      // With the loop's own ++, the index moves past all seven letters.
      i += 6;  // the rest of "SQLUser"; the "." follows as it is
      continue;
    }
    if (sql.substr(i, 3) == ":q(") {
      std::size_t j = i + 3;
      while (j < sql.size() && std::isdigit(static_cast<unsigned char>(sql[j])) && j - i < 8) ++j;
      if (j > i + 3 && j < sql.size() && sql[j] == ')') {
        const int n = std::stoi(std::string(sql.substr(i + 3, j - i - 3)));
        out += "?" + std::to_string(n + 1);
        count = std::max(count, n + 1);
        i = j;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace kesto::server::objproto
