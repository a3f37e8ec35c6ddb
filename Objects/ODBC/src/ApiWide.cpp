// The W entry points whose values are numbers or the driver's own short texts: they take and
// give what their narrow kin do, with texts in UTF-16. The driver manager routes every call
// of a connection made through a W connect to these when they exist.
#include "Api.h"
#include "ApiSupport.h"

#include <sqlucode.h>

namespace kesto::odbc::api {
namespace {

bool isTextOption(SQLINTEGER option) {
  return option == SQL_CURRENT_QUALIFIER || option == SQL_OPT_TRACEFILE || option == SQL_TRANSLATE_DLL;
}

}  // namespace

SQLRETURN setConnectAttrW(SQLHDBC hdbc, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length) {
  // The driver keeps none of the text attributes (catalog, trace file, translation library).
  if (isTextOption(attribute)) return hdbc ? SQL_SUCCESS : SQL_INVALID_HANDLE;
  return setConnectAttr(hdbc, attribute, value, length);
}

SQLRETURN setConnectOptionW(SQLHDBC hdbc, SQLUSMALLINT option, SQLULEN value) {
  if (isTextOption(option)) return hdbc ? SQL_SUCCESS : SQL_INVALID_HANDLE;
  return setConnectOption(hdbc, option, value);
}

SQLRETURN getConnectOptionW(SQLHDBC hdbc, SQLUSMALLINT option, SQLPOINTER value) {
  const SQLRETURN r = getConnectOption(hdbc, option, value);
  // The one text answer is the empty current qualifier.
  if (SQL_SUCCEEDED(r) && option == SQL_CURRENT_QUALIFIER && value) static_cast<char16_t*>(value)[0] = u'\0';
  return r;
}

}  // namespace kesto::odbc::api
