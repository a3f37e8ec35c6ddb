#pragma once

#include <hyphen.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::activex {

// Loading the German patterns builds about 279k states and takes seconds. The build loads
// them once and writes the finished state machine out as bytes; a process reads them back
// into a dictionary the library uses as it is, in a few allocations.

// The bytes of a loaded dictionary with all its levels. Throws std::runtime_error when a
// field does not fit the format.
std::string writeHyphenSnapshot(const HyphenDict& dict);

// A dictionary read back from those bytes. It owns its tables: never hand it to
// hnj_hyphen_free. Lookups only read it, so threads share it.
class HyphenSnapshot {
 public:
  // Throws std::runtime_error naming what is wrong when the bytes are not a whole snapshot.
  explicit HyphenSnapshot(std::string_view bytes);
  HyphenSnapshot(const HyphenSnapshot&) = delete;
  HyphenSnapshot& operator=(const HyphenSnapshot&) = delete;

  HyphenDict* dict() const { return levels_.front()->dict.get(); }

 private:
  struct Level {
    std::unique_ptr<HyphenDict> dict;
    std::string text;  // match, replacement and no-hyphen strings, each ending in NUL
    std::vector<HyphenState> states;
    std::vector<HyphenTrans> trans;
  };
  std::vector<std::unique_ptr<Level>> levels_;
};

// The German patterns, written by the build.
std::string_view germanHyphenSnapshot();

}  // namespace kesto::activex
