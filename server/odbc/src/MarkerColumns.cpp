#include "MarkerColumns.h"

#include "SqlTokens.h"

#include <algorithm>
#include <utility>

namespace kesto::server::odbc {
namespace {

constexpr std::size_t kNone = std::string::npos;

// Token ranges [first, last) of the solid tokens.
using Range = std::pair<std::size_t, std::size_t>;

class MarkerReader {
 public:
  MarkerReader(std::string_view text, int markers, const ColumnsOf& columnsOf) : columnsOf_(columnsOf) {
    for (Token& token : tokenize(text))
      if (token.kind != Tok::Space && token.kind != Tok::Comment) t_.push_back(std::move(token));
    info_.markers.resize(static_cast<std::size_t>(std::max(markers, 0)));
    // Each reference's number; "?" is one more than the highest so far, as SQLite counts.
    number_.assign(t_.size(), 0);
    close_.assign(t_.size(), kNone);
    std::size_t highest = 0;
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < t_.size(); ++i) {
      if (t_[i].kind == Tok::Marker) {
        number_[i] = t_[i].text.size() > 1 ? std::stoul(t_[i].text.substr(1)) : highest + 1;
        highest = std::max(highest, number_[i]);
      } else if (punct(i, "(")) {
        open.push_back(i);
      } else if (punct(i, ")") && !open.empty()) {
        close_[open.back()] = i;
        open.pop_back();
      }
    }
  }

  MarkerInfo read() {
    std::string target;  // the table of the last INSERT or UPDATE: what SET assigns to
    for (std::size_t i = 0; i < t_.size(); ++i) {
      const bool into = is(t_[i], "INTO");
      if ((into || is(t_[i], "UPDATE") || is(t_[i], "FROM") || is(t_[i], "JOIN")) && !word(i + 1, "SET")) {
        std::string name;
        const std::size_t after = readName(i + 1, name);
        if (name.empty()) continue;
        info_.tables.push_back(name);
        if (into || is(t_[i], "UPDATE")) target = name;
        if (into) insertValues(after, name);
      } else if (is(t_[i], "SET")) {
        assignments(i + 1, target);
      }
    }
    for (std::size_t i = 0; i < t_.size(); ++i) {
      if (is(t_[i], "CASE")) caseExpression(i, comparedWith(i), {}, true);
      if (is(t_[i], "BETWEEN")) between(i);
      if (is(t_[i], "IN")) inList(i);
    }
    for (std::size_t i = 0; i < t_.size(); ++i)
      if (t_[i].kind == Tok::Marker) fill(i, comparedWith(i), {}, true);
    return std::move(info_);
  }

 private:
  bool punct(std::size_t i, const char* text) const {
    return i < t_.size() && t_[i].kind == Tok::Punct && t_[i].text == text;
  }
  bool word(std::size_t i, std::string_view w) const { return i < t_.size() && is(t_[i], w); }

  // A column or table name token as SQLite reads it, quotes taken off; "" for anything else.
  std::string nameAt(std::size_t i) const {
    if (i >= t_.size()) return {};
    if (t_[i].kind == Tok::Word) return t_[i].text;
    if (t_[i].kind == Tok::Quoted) return t_[i].text.substr(1, t_[i].text.size() - 2);
    return {};
  }

  // "owner.table" or "table" from token i; the index after it.
  std::size_t readName(std::size_t i, std::string& name) const {
    if (nameAt(i).empty()) return i;
    name += nameAt(i++);
    while (punct(i, ".") && !nameAt(i + 1).empty()) {
      name += "." + nameAt(i + 1);
      i += 2;
    }
    return i;
  }

  // The last part of a name read from token i ("col" of "t.col").
  std::string columnFrom(std::size_t i) const {
    std::string name;
    readName(i, name);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
  }

  void fill(std::size_t i, const std::string& column, const std::string& table, bool compared) {
    if (i >= t_.size() || t_[i].kind != Tok::Marker || column.empty()) return;
    const std::size_t n = number_[i];
    if (n < 1 || n > info_.markers.size() || !info_.markers[n - 1].column.empty()) return;
    info_.markers[n - 1] = {column, table, compared};
  }

  // The index after the expression that starts at i: a group or a CASE is one step.
  std::size_t step(std::size_t i) const {
    if (punct(i, "(") && close_[i] != kNone) return close_[i] + 1;
    if (word(i, "CASE")) {
      const std::size_t end = caseEnd(i);
      if (end != kNone) return end + 1;
    }
    return i + 1;
  }

  std::size_t caseEnd(std::size_t i) const {
    for (std::size_t k = i + 1; k < t_.size(); k = step(k))
      if (word(k, "END")) return k;
    return kNone;
  }

  // Items of [first, last) split at its own commas.
  std::vector<Range> items(std::size_t first, std::size_t last) const {
    std::vector<Range> out;
    std::size_t start = first;
    for (std::size_t k = first; k < last; k = step(k)) {
      if (punct(k, ",")) {
        out.emplace_back(start, k);
        start = k + 1;
      }
    }
    if (start < last || !out.empty()) out.emplace_back(start, last);
    return out;
  }

  // One expression that fills or is compared with `column`: a marker, a marker in
  // parentheses, or a CASE whose arms give the value.
  void item(Range r, const std::string& column, const std::string& table, bool compared) {
    auto [first, last] = r;
    while (last - first > 2 && punct(first, "(") && close_[first] == last - 1) {
      ++first;
      --last;
    }
    if (last - first == 1) fill(first, column, table, compared);
    if (last > first && word(first, "CASE") && caseEnd(first) == last - 1)
      caseExpression(first, column, table, compared);
  }

  // The column an expression at i is compared with: "col op <i>", "<i> op col", "col LIKE
  // <i>", "col IS [NOT] <i>".
  std::string comparedWith(std::size_t i) const {
    if (i > 0) {
      std::size_t before = i - 1;
      if (word(before, "NOT") && before > 0 && word(before - 1, "IS")) --before;
      if (t_[before].kind == Tok::Operator || word(before, "IS")) {
        const std::string column = before > 0 ? nameAt(before - 1) : std::string();
        if (!column.empty()) return column;
      }
      if (word(before, "LIKE") || word(before, "GLOB")) return operandBefore(before);
    }
    const std::size_t after = step(i);
    if (after < t_.size() && t_[after].kind == Tok::Operator) {
      return columnFrom(after + 1);
    }
    return {};
  }

  // The column before a keyword such as BETWEEN or IN, past a NOT.
  std::string operandBefore(std::size_t keyword) const {
    if (keyword == 0) return {};
    std::size_t k = keyword - 1;
    if (word(k, "NOT") && k > 0) --k;
    return nameAt(k);
  }

  // INSERT INTO t [(columns)] VALUES (...), (...) or SELECT ...: values by position.
  void insertValues(std::size_t i, const std::string& table) {
    std::vector<std::string> columns;
    if (punct(i, "(") && close_[i] != kNone) {
      for (const auto& [first, last] : items(i + 1, close_[i]))
        columns.push_back(last - first == 1 ? nameAt(first) : "");
      i = close_[i] + 1;
    } else if (columnsOf_) {
      columns = columnsOf_(table);
    }
    auto byPosition = [&](const std::vector<Range>& values) {
      for (std::size_t c = 0; c < values.size() && c < columns.size(); ++c)
        item(values[c], columns[c], table, false);
    };
    if (word(i, "VALUES")) {
      for (std::size_t k = i + 1; punct(k, "(") && close_[k] != kNone;) {
        byPosition(items(k + 1, close_[k]));
        k = close_[k] + 1;
        if (!punct(k, ",")) break;
        ++k;
      }
    } else if (word(i, "SELECT")) {
      std::size_t first = i + 1;
      if (word(first, "DISTINCT") || word(first, "ALL")) ++first;
      std::size_t last = first;
      while (last < t_.size() && !endsSelectList(last)) last = step(last);
      std::vector<Range> values = items(first, last);
      for (Range& v : values)
        if (v.second - v.first > 2 && word(v.second - 2, "AS")) v.second -= 2;
      byPosition(values);
    }
  }

  bool endsSelectList(std::size_t k) const {
    for (const char* w : {"FROM", "WHERE", "GROUP", "HAVING", "ORDER", "LIMIT", "UNION", "EXCEPT",
                          "INTERSECT", "WINDOW", "ON", "RETURNING"})
      if (word(k, w)) return true;
    return punct(k, ";") || punct(k, ")");
  }

  // SET col = expr, (a, b) = (x, y), ... up to WHERE, FROM, RETURNING or the end.
  void assignments(std::size_t k, const std::string& table) {
    while (k < t_.size()) {
      std::vector<std::string> columns;
      if (punct(k, "(") && close_[k] != kNone) {
        for (const auto& [first, last] : items(k + 1, close_[k])) columns.push_back(nameAt(last - 1));
        k = close_[k] + 1;
      } else {
        columns.push_back(columnFrom(k));
        std::string name;
        k = readName(k, name);
      }
      if (k >= t_.size() || t_[k].text != "=") return;
      std::size_t end = ++k;
      while (end < t_.size() && !punct(end, ",") && !punct(end, ";") && !word(end, "WHERE") &&
             !word(end, "FROM") && !word(end, "RETURNING") && !word(end, "ORDER") && !word(end, "LIMIT"))
        end = step(end);
      if (columns.size() == 1) {
        item({k, end}, columns[0], table, false);
      } else if (punct(k, "(") && close_[k] != kNone && close_[k] + 1 == end) {
        const std::vector<Range> values = items(k + 1, close_[k]);
        for (std::size_t c = 0; c < values.size() && c < columns.size(); ++c)
          item(values[c], columns[c], table, false);
      }
      if (!punct(end, ",")) return;
      k = end + 1;
    }
  }

  // CASE [operand] WHEN w THEN a ... [ELSE e] END: the arms give the value that fills or is
  // compared with `column` (or, without one, what a column among the arms is); the WHEN
  // values of a CASE with an operand are compared with it.
  void caseExpression(std::size_t at, std::string column, const std::string& table, bool compared) {
    const std::size_t end = caseEnd(at);
    if (end == kNone) return;
    std::vector<std::size_t> marks;  // WHEN, THEN and ELSE of this CASE, then END
    for (std::size_t k = at + 1; k < end; k = step(k))
      if (word(k, "WHEN") || word(k, "THEN") || word(k, "ELSE")) marks.push_back(k);
    marks.push_back(end);
    std::vector<Range> arms, whens;
    for (std::size_t m = 0; m + 1 < marks.size(); ++m) {
      const Range r{marks[m] + 1, marks[m + 1]};
      if (word(marks[m], "WHEN"))
        whens.push_back(r);
      else
        arms.push_back(r);
    }
    if (column.empty()) {
      compared = true;  // a result beside a column's values, stored nowhere
      for (const Range& a : arms)
        if (a.second - a.first == 1 && !nameAt(a.first).empty() && !word(a.first, "NULL"))
          column = nameAt(a.first);
    }
    for (const Range& a : arms) item(a, column, table, compared);
    const std::size_t firstWhen = marks.front();
    if (firstWhen == at + 2 && !nameAt(at + 1).empty())
      for (const Range& w : whens) item(w, nameAt(at + 1), {}, true);
  }

  // col [NOT] BETWEEN low AND high.
  void between(std::size_t at) {
    const std::string column = operandBefore(at);
    if (column.empty()) return;
    const std::size_t low = at + 1;
    const std::size_t andAt = step(low);
    item({low, andAt}, column, {}, true);
    if (word(andAt, "AND")) item({andAt + 1, step(andAt + 1)}, column, {}, true);
  }

  // col [NOT] IN (a, b, ...).
  void inList(std::size_t at) {
    const std::string column = operandBefore(at);
    const std::size_t open = at + 1;
    if (column.empty() || !punct(open, "(") || close_[open] == kNone || word(open + 1, "SELECT") ||
        word(open + 1, "WITH"))
      return;
    for (const Range& r : items(open + 1, close_[open])) item(r, column, {}, true);
  }

  std::vector<Token> t_;
  std::vector<std::size_t> number_;
  std::vector<std::size_t> close_;
  MarkerInfo info_;
  const ColumnsOf& columnsOf_;
};

}  // namespace

MarkerInfo describeMarkers(std::string_view sqliteText, int markers, const ColumnsOf& columnsOf) {
  return MarkerReader(sqliteText, markers, columnsOf).read();
}

}  // namespace kesto::server::odbc
