/*
 * Decides whether a connection string key is one the driver reads and, for one it does not read,
 * finds the known key it most likely stands for. isKnownConnectionKey matches the eight keys
 * exactly and CODEPAGE in any case. resembledConnectionKey tries a case-blind match after
 * trimming, then an alias, then an edit distance within a bound. unknownKeysText builds one
 * sentence from the passed-over keys, each with that hint.
 */
#include "ConnectionKeys.h"

#include "AnsiText.h"

#include <text/Compare.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace kesto::odbc {
namespace {

// Matched exactly by isKnownConnectionKey; in resembledConnectionKey the first key within the edit
// bound wins, so the order decides ties.
constexpr std::array<std::u16string_view, 8> kKeys = {u"DRIVER",   u"DSN",    u"UID", u"PWD",
                                                      u"DATABASE", u"SERVER", u"APP", u"CLIENTID"};

// Names other drivers and clients use for the same settings.
struct Alias {
  std::u16string_view name, key;
};
constexpr std::array<Alias, 7> kAliases = {{{u"USER", u"UID"},
                                            {u"USERNAME", u"UID"},
                                            {u"PASSWORD", u"PWD"},
                                            {u"HOST", u"SERVER"},
                                            {u"SERVERNAME", u"SERVER"},
                                            {u"NAMESPACE", u"DATABASE"},
                                            {u"DB", u"DATABASE"}}};

// ASCII letters only: any other character compares as it is.
char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// Only spaces and tabs are stripped, from both ends.
std::u16string_view trimmed(std::u16string_view s) {
  while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == u' ' || s.back() == u'\t')) s.remove_suffix(1);
  return s;
}

// Letters to insert, drop or change to turn a into b, ignoring case.
std::size_t editDistance(std::u16string_view a, std::u16string_view b) {
  // One row of the distance table is kept: row[j] is the distance from the first i letters of a to
  // the first j of b. For example, "UDI" to "UID" costs 2, since two letters change and a swap is
  // not one step.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // diagonal carries the previous row's value at j-1, which row[j-1] has already overwritten.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] =
          std::min({row[j] + 1, row[j - 1] + 1, diagonal + (upper(a[i - 1]) == upper(b[j - 1]) ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

bool isKnownConnectionKey(std::u16string_view key) {
  return std::find(kKeys.begin(), kKeys.end(), key) != kKeys.end() || text::equalsNoCase(key, u"CODEPAGE");
}

std::u16string_view resembledConnectionKey(std::u16string_view key) {
  const std::u16string_view bare = trimmed(key);
  for (const auto known : kKeys)
    if (text::equalsNoCase(bare, known)) return known;
  for (const auto& alias : kAliases)
    if (text::equalsNoCase(bare, alias.name)) return alias.key;
  // A slip: one letter in a short key, two in a longer one.
  for (const auto known : kKeys)
    if (editDistance(bare, known) <= (known.size() > 4 ? 2u : 1u)) return known;
  return {};
}

std::string unknownKeysText(const std::vector<std::u16string>& keys) {
  if (keys.empty()) return {};
  std::string text = keys.size() == 1 ? "The connection string key " : "The connection string keys ";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // The last key is joined with " and ", the others with ", ". For example, {"uid", "Host"}
    // gives "uid" (meant "UID"?) and "Host" (meant "SERVER"?).
    if (i) text += i + 1 == keys.size() ? " and " : ", ";
    text.append("\"").append(utf8(keys[i])).append("\"");
    if (const auto like = resembledConnectionKey(keys[i]); !like.empty())
      text.append(" (meant \"").append(utf8(std::u16string(like))).append("\"?)");
  }
  text += keys.size() == 1 ? " is not one of the driver's and was passed over"
                           : " are not the driver's and were passed over";
  return text +
         "; keys are written exactly as the driver defines them (DSN, UID, PWD, SERVER, DATABASE, "
         "DRIVER, CLIENTID, CODEPAGE)";
}

}  // namespace kesto::odbc
