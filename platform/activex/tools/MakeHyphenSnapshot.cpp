// Loads a pattern file with the library and writes its state machine as a C++ source that
// holds the bytes of a HyphenSnapshot, so programs need not build it again at run time.
// Usage: make_hyphen_snapshot <patterns.dic> <out.cpp>

#include "HyphenSnapshot.h"

#include <hyphen.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The bytes as one string literal; octal escapes always take three digits, so a digit
// after one cannot join it.
std::string literal(const std::string& bytes) {
  std::string out = "    \"";
  std::size_t column = 0;
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\' && c != '?') {
      out += c;
    } else {
      const char escape[] = {'\\', static_cast<char>('0' + (u >> 6)), static_cast<char>('0' + ((u >> 3) & 7)),
                             static_cast<char>('0' + (u & 7))};
      out.append(escape, sizeof escape);
    }
    if (++column == 2000) {
      out += "\"\n    \"";
      column = 0;
    }
  }
  return out + "\"";
}

void run(const char* patterns, const char* target) {
  std::unique_ptr<HyphenDict, void (*)(HyphenDict*)> dict(nullptr, hnj_hyphen_free);
  {
#if defined(__SANITIZE_ADDRESS__)
    // The library's loader loses a few hundred bytes of the patterns once.
    const __lsan::ScopedDisabler lostOnLoad;
#endif
    dict.reset(hnj_hyphen_load(patterns));
  }
  if (!dict) throw std::runtime_error(std::string("cannot load hyphenation patterns ") + patterns);
  const std::string bytes = kesto::activex::writeHyphenSnapshot(*dict);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out << "// Written by make_hyphen_snapshot from " << patterns << ".\n"
      << "#include \"HyphenSnapshot.h\"\n\n"
      << "namespace {\nconst char bytes[] =\n"
      << literal(bytes) << ";\n}  // namespace\n\n"
      << "std::string_view kesto::activex::germanHyphenSnapshot() { return {bytes, sizeof bytes - 1}; }\n";
  out.close();
  if (!out) throw std::runtime_error(std::string("cannot write ") + target);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <patterns.dic> <out.cpp>\n", argv[0]);
    return 2;
  }
  try {
    run(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_hyphen_snapshot: %s\n", e.what());
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
