/*
 * Works out the type of each result column of a query from its SQL text, for columns SQLite
 * declares no type for. selectListTypes drops spaces and comments from the tokens, finds the
 * outermost SELECT, splits its list at top-level commas, strips aliases and hands each item to a
 * Reader. Reader::typeOf peels outer parentheses and looks for the loosest top-level operator:
 * logic and comparisons, then "||", then "+"/"-", then "*"/"/"/"%". It recurses into both sides of
 * that operator, or else falls back to literals, columns of the statement's tables, CASE, CAST and
 * known functions. Parameters take the types in `markers`, matched by the numbers SQLite gives
 * them.
 */
#include "ExpressionTypes.h"

#include "MarkerColumns.h"
#include "SqlText.h"
#include "SqlTokens.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace kesto::server::odbc {
namespace {

using Range = std::pair<std::size_t, std::size_t>;  // [first, last) into the solid tokens

// The results of known shape: SQLite's integer, real, text and blob values are described as BigInt
// 19, Double 15, VarChar 255 and VarBinary 255.
constexpr TypeInfo kInteger{sqltype::BigInt, 19, 0};
constexpr TypeInfo kReal{sqltype::Double, 15, 0};
constexpr TypeInfo kText{sqltype::VarChar, 255, 0};
constexpr TypeInfo kBytes{sqltype::VarBinary, 255, 0};

ExpressionType known(TypeInfo t) { return {ExpressionType::Known, t}; }
const ExpressionType kUnknown{};
// Numeric is a number whose integer or real kind only the row values decide; Unknown leaves the
// whole type to the values.
const ExpressionType kNumeric{ExpressionType::Numeric, {}};

bool isIntegerType(int t) {
  return t == sqltype::Integer || t == sqltype::SmallInt || t == sqltype::TinyInt || t == sqltype::BigInt ||
         t == sqltype::Bit;
}
// Numeric and Decimal count as real here, so numberClass puts them with Double.
bool isRealType(int t) {
  return t == sqltype::Double || t == sqltype::Float || t == sqltype::Real || t == sqltype::Numeric ||
         t == sqltype::Decimal;
}

bool anyOf(const Token& t, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return is(t, w); });
}

// Types ranges of the solid tokens (no spaces or comments); the recursive typeOf is the only
// public entry besides the token helpers.
class Reader {
 public:
  Reader(sqlite3* db, std::vector<Token> tokens, std::vector<std::string> tables,
         const std::vector<ExpressionType>& markers)
      : db_(db), t_(std::move(tokens)), tables_(std::move(tables)), markers_(markers) {
    // SQLite numbers a bare "?" one above the highest number so far.
    int highest = 0;
    // Example: "?", "?5", "?" are numbered 1, 5 and 6. A marker whose text after its first
    // character is no number gets 0 from atoi, leaves `highest` as it is, and later types as
    // Unknown.
    for (std::size_t i = 0; i < t_.size(); ++i) {
      if (t_[i].kind != Tok::Marker) continue;
      const int n = t_[i].text.size() > 1 ? std::atoi(t_[i].text.c_str() + 1) : highest + 1;
      highest = std::max(highest, n);
      markerNumbers_.emplace_back(i, n);
    }
  }

  const std::vector<Token>& tokens() const { return t_; }

  // The matching ")" of the "(" at `open`, or npos.
  std::size_t closing(std::size_t open, std::size_t last) const {
    int depth = 0;
    for (std::size_t i = open; i < last; ++i) {
      if (punct(i, "("))
        ++depth;
      else if (punct(i, ")") && --depth == 0)
        return i;
    }
    return std::string::npos;
  }
  // Bounds are checked here, so callers may probe one past the end; Operator tokens match as well
  // as Punct.
  bool punct(std::size_t i, std::string_view p) const {
    return i < t_.size() && (t_[i].kind == Tok::Punct || t_[i].kind == Tok::Operator) && t_[i].text == p;
  }

  ExpressionType typeOf(Range r) const {
    auto [first, last] = r;
    // Only parentheses around the whole range are removed: in "(a) + (b)" the first "(" closes
    // before the end, so nothing is stripped.
    while (first < last && punct(first, "(") && closing(first, last) == last - 1) {
      ++first;
      --last;
    }
    if (first >= last) return kUnknown;
    if (is(t_[first], "SELECT")) return kUnknown;
    // Lowest binding first: logic and comparisons give 0 or 1, then text joins, then sums
    // and products.
    if (findTop(first, last, [&](std::size_t i) {
          return anyOf(t_[i], {"OR", "AND", "NOT", "IS", "IN", "LIKE", "GLOB", "BETWEEN", "MATCH", "REGEXP",
                               "EXISTS"}) ||
                 (t_[i].kind == Tok::Operator && t_[i].text != "||");
        }) != std::string::npos)
      return known(kInteger);
    // "a || b || c" splits at the first "||"; textOf then types each side.
    if (const std::size_t op = findTop(
            first, last, [&](std::size_t i) { return t_[i].kind == Tok::Operator && t_[i].text == "||"; });
        op != std::string::npos)
      return textOf({{first, op}, {op + 1, last}});
    // Sums are searched before products, so "a + b * c" splits at "+". With lastOne the rightmost
    // operator is taken, so "a - b - c" becomes (a - b) and c, keeping SQL's left-to-right order.
    for (const auto& ops :
         {std::array<std::string_view, 2>{"+", "-"}, std::array<std::string_view, 2>{"*", "/"}}) {
      const std::size_t op = findTop(
          first, last,
          [&](std::size_t i) {
            // A sign directly after an operator or at the start is no operation.
            const bool binary = i > first && !(t_[i - 1].kind == Tok::Punct && t_[i - 1].text != ")") &&
                                t_[i - 1].kind != Tok::Operator;
            return binary && t_[i].kind == Tok::Punct &&
                   (t_[i].text == ops[0] || t_[i].text == ops[1] || (ops[0] == "*" && t_[i].text == "%"));
          },
          true);
      if (op != std::string::npos)
        return arithmetic(typeOf({first, op}), typeOf({op + 1, last}), t_[op].text);
    }
    // Reached only when no binary operator was found, so "-x" types as x.
    if (punct(first, "-") || punct(first, "+")) return typeOf({first + 1, last});
    if (is(t_[first], "CASE")) return caseType(first, last);
    if (last - first == 1) return t_[first].kind == Tok::Marker ? marker(first) : single(t_[first]);
    // X'...' is a blob literal and N'...' a text literal.
    if (last - first == 2 && t_[first].kind == Tok::Word && t_[first + 1].kind == Tok::String) {
      if (is(t_[first], "X")) return known(kBytes);
      if (is(t_[first], "N")) return known(kText);
    }
    // "table.column": the column word decides.
    if (last - first == 3 && punct(first + 1, ".")) return single(t_[first + 2]);
    // A call only when its parentheses end the range; "f(a) b" is Unknown.
    if (t_[first].kind == Tok::Word && punct(first + 1, "(") && closing(first + 1, last) == last - 1)
      return function(first, last);
    return kUnknown;
  }

 private:
  // CASE ... END bodies are skipped like parenthesised ones, so an operator inside a CASE never
  // splits the range around it.
  template <typename Pred>
  std::size_t findTop(std::size_t first, std::size_t last, Pred pred, bool lastOne = false) const {
    int depth = 0;
    bool inCase = false;
    std::size_t found = std::string::npos;
    for (std::size_t i = first; i < last; ++i) {
      if (punct(i, "("))
        ++depth;
      else if (punct(i, ")"))
        --depth;
      else if (depth == 0 && is(t_[i], "CASE"))
        inCase = true;
      else if (depth == 0 && is(t_[i], "END"))
        inCase = false;
      else if (depth == 0 && !inCase && pred(i)) {
        found = i;
        if (!lastOne) return found;
      }
    }
    return found;
  }

  // Example: with two bound values, "?3" finds no entry in `markers_` and is Unknown.
  ExpressionType marker(std::size_t token) const {
    for (const auto& [i, n] : markerNumbers_)
      if (i == token && n >= 1 && static_cast<std::size_t>(n) <= markers_.size())
        return markers_[static_cast<std::size_t>(n - 1)];
    return kUnknown;
  }

  ExpressionType single(const Token& t) const {
    switch (t.kind) {
      case Tok::Number:
        // "42" is an integer; "2.5" and "1e3" are reals.
        return known(t.text.find_first_of(".eE") == std::string::npos ? kInteger : kReal);
      case Tok::String:
        return known(kText);
      case Tok::Word:
      case Tok::Quoted: {
        if (is(t, "NULL")) return kUnknown;
        if (anyOf(t, {"CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP"})) return known(kText);
        TableColumn found;
        // Only a column with a declared type types itself; a typeless column leaves it to the
        // values.
        if (columnNamed(t, found) && found.declared)
          return known(withoutLimit(heldType(found.type), found.sized));
        return kUnknown;
      }
      default:
        return kUnknown;
    }
  }

  static int numberClass(const ExpressionType& e) {  // 0 unknown, 1 integer, 2 real
    if (e.kind != ExpressionType::Known) return 0;
    if (isIntegerType(e.type.sqlType)) return 1;
    if (isRealType(e.type.sqlType)) return 2;
    return 0;
  }

  // Examples: 3.0 * n is real when n is a number; 7 / 2 is an integer; 1 + 2 is Numeric; any side
  // of unknown class gives Numeric.
  static ExpressionType arithmetic(const ExpressionType& a, const ExpressionType& b, std::string_view op) {
    const int ca = numberClass(a), cb = numberClass(b);
    if (ca == 2 || cb == 2) return known(kReal);
    // Integers that overflow become reals in SQLite: the values tell which it is.
    if (ca == 1 && cb == 1 && (op == "/" || op == "%")) return known(kInteger);
    return kNumeric;
  }

  // What SQLite's CAST gives, by the affinity of the type named: INTEGER and REAL values at
  // their full width; DATE, TIME and the like have NUMERIC affinity and give a number (or
  // the text when it is none), so their values type them.
  static ExpressionType castType(const std::string& declared) {
    std::string name;
    for (char c : declared) name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    const auto has = [&](const char* part) { return name.find(part) != std::string::npos; };
    if (has("INT")) return known(kInteger);
    if (has("CHAR") || has("CLOB") || has("TEXT")) return known(describedType(declared));
    if (has("BLOB")) return known(kBytes);
    if (has("REAL") || has("FLOA") || has("DOUB")) return known(kReal);
    // Names not caught above go through typeFromDeclared; only a NUMERIC or DECIMAL result is kept
    // as it is.
    const TypeInfo type = typeFromDeclared(declared);
    if (type.sqlType == sqltype::Numeric || type.sqlType == sqltype::Decimal) return known(type);
    return kNumeric;
  }

  ExpressionType caseType(std::size_t first, std::size_t last) const {
    // One type when every THEN and ELSE branch has it (NULL fits any); branches of
    // different types leave it to the values the rows take.
    int depth = 0;
    std::size_t branch = std::string::npos;
    std::vector<ExpressionType> branches;
    // Each THEN or ELSE opens a branch that ends at the next top-level WHEN, ELSE, END or THEN.
    for (std::size_t i = first + 1; i < last; ++i) {
      if (punct(i, "("))
        ++depth;
      else if (punct(i, ")"))
        --depth;
      if (depth != 0) continue;
      const bool boundary = anyOf(t_[i], {"WHEN", "ELSE", "END", "THEN"});
      if (!boundary) continue;
      if (branch != std::string::npos) {
        // A branch that is only NULL is left out, so "THEN NULL" does not break agreement.
        if (!(i == branch + 1 && is(t_[branch], "NULL"))) branches.push_back(typeOf({branch, i}));
        branch = std::string::npos;
      }
      if (is(t_[i], "THEN") || is(t_[i], "ELSE")) branch = i + 1;
    }
    const auto all = [&](auto pred) {
      return !branches.empty() && std::all_of(branches.begin(), branches.end(), pred);
    };
    // Agreement is on the SQL type alone; the first branch's precision is the one returned.
    // Example: THEN 1 ELSE 2.5 gives BigInt and Double, which disagree but are both numbers, so
    // the result is Numeric.
    if (all([&](const ExpressionType& e) {
          return e.kind == ExpressionType::Known && e.type.sqlType == branches.front().type.sqlType;
        }))
      return branches.front();
    if (all([](const ExpressionType& e) { return e.kind == ExpressionType::Numeric || numberClass(e) != 0; }))
      return kNumeric;
    return kUnknown;
  }

  // Arguments of the call whose "(" is at `open` and ")" at `close`, split at top-level commas.
  std::vector<Range> arguments(std::size_t open, std::size_t close) const {
    std::vector<Range> out;
    int depth = 0;
    std::size_t start = open + 1;
    for (std::size_t i = open + 1; i < close; ++i) {
      if (punct(i, "("))
        ++depth;
      else if (punct(i, ")"))
        --depth;
      else if (depth == 0 && punct(i, ",")) {
        out.push_back({start, i});
        start = i + 1;
      }
    }
    if (start < close) out.push_back({start, close});
    return out;
  }

  // The column of one of the statement's tables that the word names.
  bool columnNamed(const Token& t, TableColumn& found) const {
    if (t.kind != Tok::Word && t.kind != Tok::Quoted) return false;
    const std::string name = t.kind == Tok::Quoted ? t.text.substr(1, t.text.size() - 2) : t.text;
    return std::any_of(tables_.begin(), tables_.end(),
                       [&](const std::string& table) { return findTableColumn(db_, table, name, found); });
  }

  // Text made of its parts: long when a part is a long value (a TEXT column's, an untyped
  // column's), which it may be as long as.
  ExpressionType textOf(const std::vector<Range>& parts) const {
    for (const Range& p : parts) {
      const ExpressionType e = typeOf(p);
      if (e.kind == ExpressionType::Known && isLong(e.type.sqlType)) return known(withoutLimit(kText, false));
      const std::size_t n = p.second - p.first;
      TableColumn found;
      // A bare or table-qualified column with no declared type may hold text of any length, so it
      // also makes the result long; otherwise the result is VarChar 255.
      if ((n == 1 || (n == 3 && punct(p.first + 1, "."))) && columnNamed(t_[p.second - 1], found) &&
          !found.declared)
        return known(withoutLimit(kText, false));
    }
    return known(kText);
  }

  // The first Known argument wins; if there is none, Numeric when any argument was numeric, else
  // Unknown.
  ExpressionType firstKnown(const std::vector<Range>& args) const {
    ExpressionType numeric = kUnknown;
    for (const Range& a : args) {
      const ExpressionType e = typeOf(a);
      if (e.kind == ExpressionType::Known) return e;
      if (e.kind == ExpressionType::Numeric) numeric = e;
    }
    return numeric;
  }

  // Numbers, text, bytes, or the one SQL type of a date or time.
  static int family(const ExpressionType& e) {
    // Numbers, Numeric and Decimal share one family, so coalesce(integer, real) agrees; other
    // types are keyed by their own SQL type.
    if (e.kind == ExpressionType::Numeric || numberClass(e) || e.type.sqlType == sqltype::Numeric ||
        e.type.sqlType == sqltype::Decimal)
      return 1;
    if (isCharacter(e.type.sqlType)) return 2;
    if (isBinary(e.type.sqlType)) return 3;
    return 100 + e.type.sqlType;
  }

  // The value of any of the arguments (coalesce(a, b)): their type when those the text types
  // agree in kind, else the values tell (ifnull(number, 'text') holds both).
  ExpressionType agreedType(const std::vector<Range>& args) const {
    int seen = 0;
    for (const Range& a : args) {
      const ExpressionType e = typeOf(a);
      if (e.kind == ExpressionType::Unknown) continue;
      if (seen && family(e) != seen) return kUnknown;
      seen = family(e);
    }
    return firstKnown(args);
  }

  // The order of the checks matters: min and max with several arguments are handled before the
  // one-argument aggregate forms.
  ExpressionType function(std::size_t first, std::size_t last) const {
    const Token& name = t_[first];
    std::vector<Range> args = arguments(first + 1, last - 1);
    // count(DISTINCT x) is typed by x alone.
    if (!args.empty() && is(t_[args[0].first], "DISTINCT")) ++args[0].first;
    if (anyOf(name, {"count", "length", "instr", "unicode", "random", "changes", "total_changes",
                     "last_insert_rowid", "sign", "octet_length"}))
      return known(kInteger);
    if (anyOf(name, {"avg",   "total",   "round",   "sqrt",      "pi",   "log",     "log10", "log2", "ln",
                     "exp",   "pow",     "power",   "sin",       "cos",  "tan",     "asin",  "acos", "atan",
                     "atan2", "degrees", "radians", "julianday", "ceil", "ceiling", "floor", "trunc"}))
      return known(kReal);
    if (anyOf(name, {"upper",        "lower",      "ucase",   "lcase",  "trim",   "ltrim",    "rtrim",
                     "substr",       "substring",  "replace", "printf", "format", "quote",    "hex",
                     "group_concat", "string_agg", "left",    "right",  "concat", "concat_ws"}))
      return textOf(args);
    if (anyOf(name, {"char", "typeof", "date", "time", "datetime", "strftime", "soundex", "now", "curdate",
                     "curtime", "sqlite_version"}))
      return known(kText);
    if (anyOf(name, {"zeroblob", "randomblob", "unhex"})) return known(kBytes);
    if (anyOf(name, {"year", "month", "dayofmonth", "mod"})) return known(kInteger);
    if (is(name, "sum")) {
      const ExpressionType e = args.empty() ? kUnknown : typeOf(args[0]);
      const int c = numberClass(e);
      return c == 1 ? known(kInteger) : c == 2 ? known(kReal) : kNumeric;
    }
    // Scalar min and max: numbers combine as a sum would, so min(1, 2.5) is real and min(1, 2)
    // Numeric; an Unknown result so far is replaced by the next argument's.
    if (anyOf(name, {"min", "max"}) && args.size() > 1) {
      ExpressionType acc = typeOf(args[0]);
      for (std::size_t i = 1; i < args.size(); ++i) {
        const ExpressionType e = typeOf(args[i]);
        if (numberClass(acc) && numberClass(e))
          acc = arithmetic(acc, e, "+");
        else if (acc.kind != ExpressionType::Known)
          acc = e;
      }
      return acc;
    }
    if (anyOf(name, {"coalesce", "ifnull"})) return agreedType(args);
    if (anyOf(name, {"min", "max", "abs", "nullif", "likely", "unlikely"})) return firstKnown(args);
    // The condition is ignored; only the two results must agree.
    if (is(name, "iif") && args.size() == 3) return agreedType({args[1], args[2]});
    if (is(name, "cast") && !args.empty()) {
      const auto [a, b] = args[0];
      // The last AS in the argument is searched for from the end. The type name is rebuilt with
      // spaces between tokens but none around "(", so DECIMAL ( 10 , 2 ) becomes "DECIMAL(10 , 2
      // )".
      for (std::size_t i = b; i-- > a;) {
        if (is(t_[i], "AS")) {
          std::string declared;
          for (std::size_t k = i + 1; k < b; ++k)
            declared += t_[k].text + (k + 1 < b && t_[k + 1].text != "(" && t_[k].text != "(" ? " " : "");
          return castType(declared);
        }
      }
    }
    return kUnknown;
  }

  sqlite3* db_;
  std::vector<Token> t_;
  std::vector<std::string> tables_;
  // A reference: the markers vector passed to the constructor must outlive the Reader.
  const std::vector<ExpressionType>& markers_;
  std::vector<std::pair<std::size_t, int>> markerNumbers_;  // token index, parameter number
};

}  // namespace

// NULL and any other storage class give Unknown.
ExpressionType typeOfValue(int storageClass) {
  switch (storageClass) {
    case SQLITE_INTEGER:
      return known(kInteger);
    case SQLITE_FLOAT:
      return known(kReal);
    case SQLITE_TEXT:
      return known(kText);
    case SQLITE_BLOB:
      return known(kBytes);
    default:
      return kUnknown;
  }
}

std::vector<ExpressionType> selectListTypes(sqlite3* db, std::string_view sql, int columns,
                                            const std::vector<ExpressionType>& markers) {
  // A negative count gives an empty result; each early return leaves every entry Unknown.
  std::vector<ExpressionType> out(static_cast<std::size_t>(std::max(columns, 0)));
  std::vector<Token> solid;
  for (Token& t : tokenize(sql))
    if (t.kind != Tok::Space && t.kind != Tok::Comment) solid.push_back(std::move(t));
  const Reader reader(db, std::move(solid), describeMarkers(sql, 0).tables, markers);
  const auto& t = reader.tokens();
  // The outermost SELECT: the first at depth 0 (WITH bodies are in parentheses).
  std::size_t select = std::string::npos;
  int depth = 0;
  for (std::size_t i = 0; i < t.size() && select == std::string::npos; ++i) {
    if (reader.punct(i, "("))
      ++depth;
    else if (reader.punct(i, ")"))
      --depth;
    else if (depth == 0 && is(t[i], "SELECT"))
      select = i;
  }
  if (select == std::string::npos) return out;
  std::size_t i = select + 1;
  // A leading DISTINCT or ALL is not part of the first item.
  if (i < t.size() && (is(t[i], "DISTINCT") || is(t[i], "ALL"))) ++i;
  std::vector<Range> items;
  std::size_t start = i;
  depth = 0;
  // The list ends at a top-level clause keyword, at ";" or at the end of the tokens.
  for (; i < t.size(); ++i) {
    if (reader.punct(i, "("))
      ++depth;
    else if (reader.punct(i, ")"))
      --depth;
    if (depth != 0) continue;
    if (reader.punct(i, ",")) {
      items.push_back({start, i});
      start = i + 1;
    } else if (anyOf(t[i], {"FROM", "WHERE", "GROUP", "HAVING", "ORDER", "LIMIT", "UNION", "EXCEPT",
                            "INTERSECT", "WINDOW"}) ||
               reader.punct(i, ";")) {
      break;
    }
  }
  items.push_back({start, i});
  // Example: "SELECT a, b" prepared with three columns cannot be matched, so all three stay
  // Unknown.
  if (items.size() != out.size()) return out;
  // The parts of a compound select may give a column values of other types: they type it.
  for (depth = 0; i < t.size(); ++i) {
    if (reader.punct(i, "("))
      ++depth;
    else if (reader.punct(i, ")"))
      --depth;
    else if (depth == 0 && anyOf(t[i], {"UNION", "EXCEPT", "INTERSECT"}))
      return out;
  }
  for (std::size_t c = 0; c < items.size(); ++c) {
    auto [a, b] = items[c];
    // An empty item, "*" or "t.*" makes the column positions unknowable, so all entries are
    // Unknown.
    if (a >= b || reader.punct(b - 1, "*")) return std::vector<ExpressionType>(out.size());
    // An alias: "AS name", or a bare name after a complete expression.
    if (b - a >= 3 && is(t[b - 2], "AS"))
      b -= 2;
    else if (b - a >= 2 && (t[b - 1].kind == Tok::Word || t[b - 1].kind == Tok::Quoted) &&
             (t[b - 2].kind == Tok::Word || t[b - 2].kind == Tok::Quoted || t[b - 2].kind == Tok::Number ||
              t[b - 2].kind == Tok::String || reader.punct(b - 2, ")")) &&
             !(b - a == 2 && t[a].kind == Tok::Word && t[a + 1].kind == Tok::String) &&
             !is(t[b - 1], "END") && !is(t[b - 2], "CASE"))
      b -= 1;
    out[c] = reader.typeOf({a, b});
  }
  return out;
}

}  // namespace kesto::server::odbc
