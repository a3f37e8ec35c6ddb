/*
 * Looks a character up in a switch: backslash and braces get a backslash in front, seven German
 * letters a fixed escape string, and every other character null.
 */
#include "text/RtfEscape.h"

namespace kesto::text {

const char* rtfEscape(char16_t c) {
  switch (c) {
    case u'\\':
      return "\\\\";
    case u'{':
      return "\\{";
    case u'}':
      return "\\}";
    case u'ä':
      return "\\'e4";
    case u'ö':
      return "\\'f6";
    case u'ü':
      return "\\'fc";
    case u'ß':
      return "\\'df";
    case u'Ä':
      return "\\'C4";
    case u'Ö':
      return "\\'d6";
    case u'Ü':
      return "\\'dc";
    default:
      return nullptr;
  }
}

}  // namespace kesto::text
