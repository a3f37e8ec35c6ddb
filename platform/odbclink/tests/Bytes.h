// Byte strings written as lists of numbers, for the link's byte-exact tests.
#pragma once

#include <initializer_list>
#include <string>

namespace kesto::odbc::linktest {

inline std::string bytes(std::initializer_list<int> list) {
  std::string out;
  for (int b : list) out.push_back(static_cast<char>(b));
  return out;
}

}  // namespace kesto::odbc::linktest
