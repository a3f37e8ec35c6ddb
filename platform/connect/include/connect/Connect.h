// The connection library: named connections, the connection chooser and localized
// resources.
//
// Named connections live under HKCU "Software\Norvane\Connections": one subkey per
// connection, its name the connection name, its default value the connect text. Texts are
// UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::connect {

inline constexpr std::string_view kConnectionsKey = "Software\\Norvane\\Connections";

struct SavedConnection {
  std::string name;
  std::string connectText;  // empty when the subkey has no default value
};

// The saved connections in enumeration order; none when the key is missing.
std::vector<SavedConnection> savedConnections();

// The connect text saved under name, or the empty text when there is none (reserved: 0).
std::string FindConnection(std::string_view name, int reserved = 0);

// Shows the connection chooser (see ConnectionChooser.h for who answers). Returns 0 when it
// was cancelled, else nonzero with the chosen text in text. title may be null; reserved and
// flags are 0.
int ConnectionDialog(void* reserved, std::string& text, const char* title, int flags);

using ModuleInstance = const void*;  // an address inside the module
using ResourceHandle = void*;

// The user's language as a three-letter abbreviation ("DEU" for German), from the first of
// LC_ALL, LC_MESSAGES and LANG that is set; empty for C, POSIX and languages without one.
std::string userLanguage();

// The resource library of a module for the user's language: the pattern (for example
// "KestoList%s.DLL") with "%s" replaced by userLanguage() names it, found as
// lib<name>.so in the module's folder ("KestoListDEU.DLL" -> libKestoListDEU.so). Null
// when there is none: the caller keeps its own resources.
ResourceHandle GetLocalizedResources(std::string_view pattern, ModuleInstance module);

// Gives back what GetLocalizedResources returned; null is accepted.
void FreeLocalizedResources(ResourceHandle resources, ModuleInstance module);

// A string of the library's string table, UTF-8; nothing when the library has none of that
// number or resources is null.
std::optional<std::string> LoadResourceString(ResourceHandle resources, unsigned id);
// An item text of one of the library's dialogs (item 0: the caption).
std::optional<std::string> LoadDialogText(ResourceHandle resources, unsigned dialog, unsigned item);

}  // namespace kesto::connect
