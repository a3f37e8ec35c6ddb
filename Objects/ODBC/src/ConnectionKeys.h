// The keys of a connection string: which ones the driver knows, and for one it does not
// know, the known key it most likely stands for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kesto::odbc {

// True for a key the driver reads, compared exactly as the driver defines it ("UID", not
// "uid"). CODEPAGE is read in any case.
bool isKnownConnectionKey(std::u16string_view key);

// The known key that `key` resembles (another case, blanks around it, a common other name,
// a slip of a letter or two), or "" when none does.
std::u16string_view resembledConnectionKey(std::u16string_view key);

// One sentence naming the keys the driver passed over, each with the key it resembles;
// "" when there are none.
std::string unknownKeysText(const std::vector<std::u16string>& keys);

}  // namespace kesto::odbc
