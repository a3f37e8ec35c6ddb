// The three handles of one ODBC connection, freed in order, and what a failed call said.
#pragma once

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <string>

namespace kesto::e2e {

struct Handles {
  SQLHENV henv = nullptr;
  SQLHDBC hdbc = nullptr;
  SQLHSTMT hstmt = nullptr;
  // Environment, connection as DEMO to a data source, and one statement.
  void connect(const char* dataSource = "KestoDSN", SQLINTEGER version = SQL_OV_ODBC3);
  ~Handles() {
    if (hstmt) SQLFreeHandle(SQL_HANDLE_STMT, hstmt);
    if (hdbc) {
      SQLDisconnect(hdbc);
      SQLFreeHandle(SQL_HANDLE_DBC, hdbc);
    }
    if (henv) SQLFreeHandle(SQL_HANDLE_ENV, henv);
  }
};

// SQLSTATE and text of a handle's first diagnostic record; the record stays, so a message
// may ask again.
inline std::string stateOf(SQLSMALLINT type, SQLHANDLE h) {
  SQLCHAR state[6] = "";
  SQLCHAR text[1024] = "";
  SQLINTEGER native = 0;
  SQLSMALLINT len = 0;
  SQLGetDiagRec(type, h, 1, state, &native, text, sizeof text, &len);
  return reinterpret_cast<char*>(state) + std::string(" ") + reinterpret_cast<char*>(text);
}

// The same for a statement, or for the connection when there is no statement.
inline std::string diagnostic(SQLHSTMT h, SQLHDBC connection = SQL_NULL_HDBC) {
  return h != SQL_NULL_HSTMT ? stateOf(SQL_HANDLE_STMT, h) : stateOf(SQL_HANDLE_DBC, connection);
}

inline void Handles::connect(const char* dataSource, SQLINTEGER version) {
  ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &henv)));
  SQLSetEnvAttr(henv, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(version)), 0);
  ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, henv, &hdbc)));
  ASSERT_TRUE(SQL_SUCCEEDED(
      SQLConnect(hdbc, (SQLCHAR*)dataSource, SQL_NTS, (SQLCHAR*)"DEMO", SQL_NTS, (SQLCHAR*)"demo", SQL_NTS)))
      << stateOf(SQL_HANDLE_DBC, hdbc);
  ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &hstmt)));
}

}  // namespace kesto::e2e
