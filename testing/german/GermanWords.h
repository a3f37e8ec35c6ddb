// The system's German word list (/usr/share/dict/ngerman, Debian package wngerman), the one
// source of German words for every test. A test that needs it fails when it is missing,
// naming the package, instead of running on a few words of its own.
#pragma once

#include <string>
#include <vector>

namespace kesto::test {

// The words of the list, one a line, UTF-8; read once. Throws std::runtime_error naming the
// package when the list is missing.
const std::vector<std::string>& germanWords();

// The words of a word list file; throws std::runtime_error naming the file and the package
// wngerman when it cannot be read.
std::vector<std::string> readWordList(const std::string& file);

}  // namespace kesto::test
