// SQLAllocHandle and SQLFreeHandle: with them the driver manager takes the driver for an
// ODBC 3 driver, which hands SQL_C_WCHAR reads and row-array attributes through to the
// driver instead of converting them itself.
#include "Api.h"
#include "ApiSupport.h"
#include "Connection.h"

namespace kesto::odbc::api {

SQLRETURN allocHandle(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE* output) {
  switch (type) {
    case SQL_HANDLE_ENV:
      return allocEnv(output);
    case SQL_HANDLE_DBC:
      return allocConnect(input, output);
    case SQL_HANDLE_STMT:
      return allocStmt(input, output);
    case SQL_HANDLE_DESC:
      // Descriptors of its own the application cannot have: the driver keeps bindings in
      // its statements.
      if (output) *output = nullptr;
      if (!input) return SQL_INVALID_HANDLE;
      return refuse(*static_cast<Connection*>(input), "SQLAllocHandle", code::NotCapable,
                    "Descriptors are not supported");
    default:
      return SQL_ERROR;
  }
}

SQLRETURN freeHandle(SQLSMALLINT type, SQLHANDLE handle) {
  switch (type) {
    case SQL_HANDLE_ENV:
      return freeEnv(handle);
    case SQL_HANDLE_DBC:
      return freeConnect(handle);
    case SQL_HANDLE_STMT:
      return freeStmt(handle, SQL_DROP);
    case SQL_HANDLE_DESC:
      return SQL_INVALID_HANDLE;
    default:
      return SQL_ERROR;
  }
}

}  // namespace kesto::odbc::api
