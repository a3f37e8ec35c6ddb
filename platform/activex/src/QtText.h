#pragma once

#include <QString>

#include <string_view>

namespace kesto::activex {

// Texts of the model are UTF-8.
inline QString toQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A laid-out line without the blanks it ends in.
inline QString trimmedEnd(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s[n - 1].isSpace()) --n;
  return s.left(n);
}

}  // namespace kesto::activex
