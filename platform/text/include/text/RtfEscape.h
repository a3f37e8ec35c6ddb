// How rich-text code spells the characters it cannot hold as they are.
#pragma once

namespace kesto::text {

// The escape of a markup character (backslash, braces) or a German umlaut, spelt as the
// application's templates have always had it; null for any other character.
const char* rtfEscape(char16_t c);

}  // namespace kesto::text
