// Reading the query cursor's current row and its descriptions, and the marker rewrite of
// dynamic statements.
#include <kestoobject/QueryCursor.h>

#include <kestoobject/ClassInfo.h>
#include <kestoobject/ErrorTexts.h>
#include <kestoobject/Factory.h>
#include <kestoobject/ListReaders.h>
#include <kestoobject/ModuleState.h>
#include <kestoobject/ObjInstanceValue.h>

#include <listvalue/Text.h>
#include <text/Compare.h>
#include <text/Numbers.h>

#include <algorithm>

namespace kesto::object {

using automation::Variant;

namespace {

// Rewrites each '?' that stands outside single- and double-quoted text as a numbered marker
// ":q(n)", counting from 0 in order of appearance. For example, "a=? and b='?' or c=?" becomes
// "a=:q(0) and b='?' or c=:q(1)". A quote of one kind inside text quoted by the other kind does
// not toggle that state.
template <class Char>
std::basic_string<Char> rewriteMarkers(std::basic_string_view<Char> statement) {
  std::basic_string<Char> out;
  // The extra 16 is only a capacity hint; the result grows as needed when there are many markers.
  out.reserve(statement.size() + 16);
  bool inSingle = false;
  bool inDouble = false;
  int marker = 0;
  for (const Char c : statement) {
    if (c == Char('\'') && !inDouble) inSingle = !inSingle;
    if (c == Char('"') && !inSingle) inDouble = !inDouble;
    if (c == Char('?') && !inSingle && !inDouble) {
      // The marker is built as narrow text and appended character by character, so the same code
      // serves both char and char16_t statements.
      const std::string replaced = ":q(" + std::to_string(marker++) + ")";
      out.append(replaced.begin(), replaced.end());
      continue;
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace

// The server sends an empty string of a plain string column as the empty text's mark.
bool QueryCursor::isServerEmptyString(const Field& field, const std::uint8_t* element,
                                      const std::uint8_t* next) {
  // Only a text-converted column of string type can carry the empty-text mark; every other column
  // answers false here.
  if (field.conversion != kConvText || field.type != VT_BSTR) return false;
  const auto e = listvalue::peekElement(
      {reinterpret_cast<const char*>(element), static_cast<std::size_t>(next - element)});
  return e && listvalue::isEmptyTextMark(*e);
}

std::u16string RewriteStatementMarkers(std::u16string_view statement) { return rewriteMarkers(statement); }

std::string RewriteStatementMarkers(std::string_view statement) { return rewriteMarkers(statement); }

const std::uint8_t* QueryCursor::columnElement(int column) const {
  // Yields nullptr when there is no current row, when there are no columns, or when the column
  // number is past the last one. A column number of 0 or below skips no elements and so lands on
  // the first column.
  if (!hasRow_ || column > static_cast<int>(columns_.size()) || columns_.empty()) return nullptr;
  const std::uint8_t* end = rows_.data() + rows_.size();
  // currentRow_ is the byte offset of the current row within rows_, and the row's elements follow
  // one another.
  const std::uint8_t* p = rows_.data() + currentRow_;
  // Walks element by element: reaching column 3 skips two elements. A zero size means the list
  // cannot be read, and it raises a client error instead of looping in place.
  for (int c = 1; c < column; ++c) {
    const std::size_t size = ListElementSize(p, end);
    if (size == 0) RaiseClientError(std::string(text(TextId::WrongListFormat)));
    p += size;
  }
  // The target element must also be readable, so callers can peek it without checking its size
  // again.
  if (ListElementSize(p, end) == 0) RaiseClientError(std::string(text(TextId::WrongListFormat)));
  return p;
}

Variant QueryCursor::GetData(int column) {
  requireOpen();
  const std::uint8_t* element = columnElement(column);
  if (!element) return Variant();
  // The same clamp as columnElement: column numbers below 1 read the first column's description.
  const Field& field = columns_[static_cast<std::size_t>(std::max(column, 1) - 1)];
  const std::uint8_t* end = rows_.data() + rows_.size();
  const auto peeked = ListPeekItem(element, end);
  if (!peeked) RaiseClientError(std::string(text(TextId::WrongListFormat)));
  // An undefined element is the database NULL and comes back as a null variant, not as an empty
  // one.
  if (peeked->undefined) return Variant::null();

  ServerText value;
  if (isServerEmptyString(field, element, peeked->next)) {
    // The server's empty string is one NUL byte: it reads as the empty text, not as NUL.
  } else if (field.conversion == kConvBinary || field.conversion == kConvList) {
    value.Raw = true;
    value.Bytes.assign(reinterpret_cast<const char*>(peeked->data), peeked->length);
  } else {
    ListReadWide(element, end, value.Text);
  }
  Variant out;
  // ServerTextToValue handles every type it knows; only what it declines falls through to the
  // object and plain-text cases below.
  if (ServerTextToValue(value, field.type, field.conversion, out)) return out;
  if (field.type == VT_DISPATCH && field.conversion == kConvObject) {
    // The text holds the server's reference number. A reference above 0 needs a known proxy, else
    // a server error is raised. A reference of 0 or below yields a dispatch variant with a null
    // pointer.
    const long ref = text::wtoi(value.Text);
    IDispatch* proxy = ref > 0 ? owner_->ProxyForRef(ref) : nullptr;
    if (ref > 0 && !proxy) raiseServerError();
    VARIANT adopted;
    VariantInit(&adopted);
    adopted.vt = VT_DISPATCH;
    adopted.pdispVal = proxy;
    return Variant::attach(adopted);
  }
  // Any other type comes back as its text unchanged.
  return Variant(std::u16string_view(value.Text));
}

int QueryCursor::IsDataNull(int column) {
  requireOpen();
  const std::uint8_t* element = columnElement(column);
  // A missing row or column counts as null, so the result is 1.
  if (!element) return 1;
  const Field& field = columns_[static_cast<std::size_t>(std::max(column, 1) - 1)];
  const std::uint8_t* end = rows_.data() + rows_.size();
  const auto peeked = ListPeekItem(element, end);
  if (!peeked) RaiseClientError(std::string(text(TextId::WrongListFormat)));
  if (peeked->undefined) return 1;
  // An empty string sent as the empty-text mark is a value, not null.
  if (isServerEmptyString(field, element, peeked->next)) return 0;
  std::u16string value;
  ListReadWide(element, end, value);
  // Text that is empty or begins with a NUL character counts as null.
  return value.empty() || value[0] == u'\0' ? 1 : 0;
}

std::u16string QueryCursor::GetColumnName(int column) const {
  if (column > static_cast<int>(columns_.size()) || columns_.empty()) return {};
  return columns_[static_cast<std::size_t>(std::max(column, 1) - 1)].name;
}

std::u16string QueryCursor::GetColumnHeader(int column) const {
  if (column > static_cast<int>(columns_.size()) || columns_.empty()) return {};
  const Field& field = columns_[static_cast<std::size_t>(std::max(column, 1) - 1)];
  // Falls back to the column name when the server gave no header.
  return field.header.empty() ? field.name : field.header;
}

int QueryCursor::ColumnScale(int column) const {
  // More decimals than any SQL number keeps is no scale to pad to.
  constexpr int kMaxScale = 38;
  // -1 stands for "no scale" both for a column number past the last one and for a scale above 38.
  if (column > static_cast<int>(columns_.size()) || columns_.empty()) return -1;
  const int scale = columns_[static_cast<std::size_t>(std::max(column, 1) - 1)].scale;
  return scale <= kMaxScale ? scale : -1;
}

std::u16string QueryCursor::GetParamName(int param) const {
  if (param > static_cast<int>(params_.size()) || params_.empty()) return {};
  return params_[static_cast<std::size_t>(std::max(param, 1) - 1)].name;
}

// Compares names without regard to case and answers the first match as a 1-based column number, or
// 0 when no column has that name.
int QueryCursor::ColumnNumber(std::u16string_view name) const {
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (text::equalsNoCase(name, columns_[i].name)) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace kesto::object
