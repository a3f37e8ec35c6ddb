/*
 * Supplies the control's texts: ownListString holds the built-in English ones, while listString
 * and listPageText ask the module for a loaded language's text and fall back to the English one.
 */
#include <controls/list/KestoList.h>
#include <controls/list/ListModule.h>

namespace kesto::controls {

std::string ownListString(ListString id) {
  switch (id) {
    case ListString::Control:
      return "KestoList Control";
    case ListString::PropPage:
      return "KestoList Property Page";
    case ListString::General:
      return "General";
    case ListString::NoResultSet:
      return "ResultSet not defined.";
    case ListString::ConversionFailed:
      return "Date Conversion Failed";
    case ListString::NoColumn:
      return "Column does not exist";
    case ListString::DynamicSqlFailed:
      return "Failure to create Dynamic SQL";
  }
  // A value outside the switch gives an empty string.
  return {};
}

std::string listString(ListString id) {
  return kestoListModule().string(static_cast<unsigned>(id), ownListString(id));
}

std::string listPageText(unsigned item, std::string_view own) {
  return kestoListModule().dialogText(kListPropPageDialog, item, own);
}

}  // namespace kesto::controls
