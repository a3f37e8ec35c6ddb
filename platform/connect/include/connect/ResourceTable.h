// What a localized resource library holds: a string table and the texts of its dialogs,
// UTF-8. The library exports one function, kKestoResourcesSymbol, that returns its table.
#pragma once

#include <cstddef>
#include <iterator>

namespace kesto::connect {

struct ResourceString {
  unsigned id;
  const char* text;
};

struct DialogText {
  unsigned dialog;
  unsigned item;  // 0: the dialog's caption
  const char* text;
};

struct ResourceTable {
  const ResourceString* strings;
  std::size_t stringCount;
  const DialogText* dialogTexts;
  std::size_t dialogTextCount;
};

inline constexpr const char* kKestoResourcesSymbol = "KestoResources";
using ResourcesFunction = const ResourceTable* (*)();

}  // namespace kesto::connect

// Writes the exported function of a resource library over two arrays.
#define KESTO_RESOURCE_LIBRARY(strings, dialogTexts)                                                        \
  extern "C" __attribute__((visibility("default"))) const kesto::connect::ResourceTable* KestoResources() { \
    static const kesto::connect::ResourceTable table{strings, std::size(strings), dialogTexts,              \
                                                     std::size(dialogTexts)};                               \
    return &table;                                                                                          \
  }
