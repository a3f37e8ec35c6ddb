// The ODBC 2.50 functions the driver exports by name, and the ODBC 3 ones the driver manager
// needs to take it for an ODBC 3 driver (see ApiHandles.cpp). Each forwards to the driver's own
// implementation, so calls inside the driver never bind to a manager's same-named symbols.
#include "Api.h"

#include <sqlucode.h>

using namespace kesto::odbc;

extern "C" {

// Takes nothing, touches no driver state, and always returns 0.
int LoadByOrdinal(void) { return 0; }

// The installer's setup entry, not an SQL call, so it returns BOOL and has no SQL_API. Under the
// ODBC installer convention, request selects adding, configuring or removing a data source, and
// attributes is a list of key=value strings ending in an empty one. Everything is handled by
// api::configDsn.
BOOL ConfigDSN(HWND parent, WORD request, LPCSTR driver, LPCSTR attributes) {
  return api::configDsn(parent, request, driver, attributes);
}

// ODBC 2 allocators, one per handle kind: each writes the new handle through its pointer, and the
// connection and statement forms take their parent handle.
SQLRETURN SQL_API SQLAllocEnv(SQLHENV* phenv) { return api::allocEnv(phenv); }
SQLRETURN SQL_API SQLAllocConnect(SQLHENV henv, SQLHDBC* phdbc) { return api::allocConnect(henv, phdbc); }
SQLRETURN SQL_API SQLAllocStmt(SQLHDBC hdbc, SQLHSTMT* phstmt) { return api::allocStmt(hdbc, phstmt); }
// The ODBC 3 allocator: type picks an environment, connection, statement or descriptor handle, and
// input is its parent (no parent for an environment).
SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE* output) {
  return api::allocHandle(type, input, output);
}
// Frees any kind of handle named by type; the ODBC 2 SQLFreeConnect, SQLFreeEnv and SQLFreeStmt
// each reach their own api function instead.
SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT type, SQLHANDLE handle) { return api::freeHandle(type, handle); }
// Each name comes with its length, which may be SQL_NTS for a null-terminated string.
SQLRETURN SQL_API SQLConnect(SQLHDBC hdbc, SQLCHAR* dsn, SQLSMALLINT cbDsn, SQLCHAR* uid, SQLSMALLINT cbUid,
                             SQLCHAR* auth, SQLSMALLINT cbAuth) {
  return api::connect(hdbc, dsn, cbDsn, uid, cbUid, auth, cbAuth);
}
// hwnd and completion say whether and how a dialog may prompt for what the string lacks. out
// receives the completed connection string, truncated to cbOutMax bytes, and pcbOut its full
// length.
SQLRETURN SQL_API SQLDriverConnect(SQLHDBC hdbc, SQLHWND hwnd, SQLCHAR* in, SQLSMALLINT cbIn, SQLCHAR* out,
                                   SQLSMALLINT cbOutMax, SQLSMALLINT* pcbOut, SQLUSMALLINT completion) {
  return api::driverConnect(hdbc, hwnd, in, cbIn, out, cbOutMax, pcbOut, completion);
}
SQLRETURN SQL_API SQLDisconnect(SQLHDBC hdbc) { return api::disconnect(hdbc); }
SQLRETURN SQL_API SQLFreeConnect(SQLHDBC hdbc) { return api::freeConnect(hdbc); }
SQLRETURN SQL_API SQLFreeEnv(SQLHENV henv) { return api::freeEnv(henv); }
// Commits or rolls back, depending on type, for one connection, or for every connection of an
// environment when only henv is given.
SQLRETURN SQL_API SQLTransact(SQLHENV henv, SQLHDBC hdbc, SQLUSMALLINT type) {
  return api::transact(henv, hdbc, type);
}
// The ODBC 2 connection options; the set form carries an integer or a pointer in one SQLULEN.
SQLRETURN SQL_API SQLGetConnectOption(SQLHDBC hdbc, SQLUSMALLINT option, SQLPOINTER value) {
  return api::getConnectOption(hdbc, option, value);
}
SQLRETURN SQL_API SQLSetConnectOption(SQLHDBC hdbc, SQLUSMALLINT option, SQLULEN value) {
  return api::setConnectOption(hdbc, option, value);
}
// length gives the size of a string or binary value, SQL_NTS, or one of the SQL_IS_* markers for a
// fixed-size value.
SQLRETURN SQL_API SQLSetConnectAttr(SQLHDBC hdbc, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length) {
  return api::setConnectAttr(hdbc, attribute, value, length);
}
// For one of the ODBC all-functions codes, exists is an array (a list or a bitmap) rather than a
// single flag.
SQLRETURN SQL_API SQLGetFunctions(SQLHDBC hdbc, SQLUSMALLINT function, SQLUSMALLINT* exists) {
  return api::getFunctions(hdbc, function, exists);
}
// A string answer is cut to cbMax bytes, while pcb receives its full length.
SQLRETURN SQL_API SQLGetInfo(SQLHDBC hdbc, SQLUSMALLINT type, SQLPOINTER value, SQLSMALLINT cbMax,
                             SQLSMALLINT* pcb) {
  return api::getInfo(hdbc, type, value, cbMax, pcb);
}
// ODBC 2 diagnostics: the most specific handle given picks whose records are read. state needs
// room for five characters and a terminator.
SQLRETURN SQL_API SQLError(SQLHENV henv, SQLHDBC hdbc, SQLHSTMT hstmt, SQLCHAR* state, SQLINTEGER* native,
                           SQLCHAR* message, SQLSMALLINT cbMax, SQLSMALLINT* pcb) {
  return api::error(henv, hdbc, hstmt, state, native, message, cbMax, pcb);
}
// option chooses among closing the cursor, dropping the statement, unbinding columns and resetting
// parameters.
SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT hstmt, SQLUSMALLINT option) { return api::freeStmt(hstmt, option); }
// ODBC 2 statement options.
SQLRETURN SQL_API SQLSetStmtOption(SQLHSTMT hstmt, SQLUSMALLINT option, SQLULEN value) {
  return api::setStmtOption(hstmt, option, value);
}
SQLRETURN SQL_API SQLGetStmtOption(SQLHSTMT hstmt, SQLUSMALLINT option, SQLPOINTER value) {
  return api::getStmtOption(hstmt, option, value);
}
// The ODBC 3 statement attributes; length and cbMax follow the same rules as SQLSetConnectAttr.
SQLRETURN SQL_API SQLSetStmtAttr(SQLHSTMT hstmt, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length) {
  return api::setStmtAttr(hstmt, attribute, value, length);
}
SQLRETURN SQL_API SQLGetStmtAttr(SQLHSTMT hstmt, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER cbMax,
                                 SQLINTEGER* pcb) {
  return api::getStmtAttr(hstmt, attribute, value, cbMax, pcb);
}

// Record 0 holds the descriptor's header fields; records from 1 on describe single columns or
// parameters.
SQLRETURN SQL_API SQLGetDescField(SQLHDESC hdesc, SQLSMALLINT record, SQLSMALLINT field, SQLPOINTER value,
                                  SQLINTEGER cbMax, SQLINTEGER* pcb) {
  return api::getDescField(hdesc, record, field, value, cbMax, pcb);
}
SQLRETURN SQL_API SQLSetDescField(SQLHDESC hdesc, SQLSMALLINT record, SQLSMALLINT field, SQLPOINTER value,
                                  SQLINTEGER length) {
  return api::setDescField(hdesc, record, field, value, length);
}

// Column 0 is the bookmark column. The bound value v and its length pcb are filled at each fetch.
SQLRETURN SQL_API SQLBindCol(SQLHSTMT h, SQLUSMALLINT icol, SQLSMALLINT cType, SQLPOINTER v, SQLLEN cbMax,
                             SQLLEN* pcb) {
  return api::bindCol(h, icol, cType, v, cbMax, pcb);
}
// The only statement call an application may make from another thread while one is still running.
SQLRETURN SQL_API SQLCancel(SQLHSTMT h) { return api::cancel(h); }
// Depending on type, a string attribute goes to out (up to cbMax bytes) and a numeric one to
// pfDesc.
SQLRETURN SQL_API SQLColAttributes(SQLHSTMT h, SQLUSMALLINT icol, SQLUSMALLINT type, SQLPOINTER out,
                                   SQLSMALLINT cbMax, SQLSMALLINT* pcb, SQLLEN* pfDesc) {
  return api::colAttributes(h, icol, type, out, cbMax, pcb, pfDesc);
}
// Describes one column of the result: name, SQL type, size, scale and whether it may be null.
SQLRETURN SQL_API SQLDescribeCol(SQLHSTMT h, SQLUSMALLINT icol, SQLCHAR* name, SQLSMALLINT cbMax,
                                 SQLSMALLINT* pcb, SQLSMALLINT* type, SQLULEN* colDef, SQLSMALLINT* scale,
                                 SQLSMALLINT* nullable) {
  return api::describeCol(h, icol, name, cbMax, pcb, type, colDef, scale, nullable);
}
// Prepares and runs in one step; cb may be SQL_NTS.
SQLRETURN SQL_API SQLExecDirect(SQLHSTMT h, SQLCHAR* sql, SQLINTEGER cb) {
  return api::execDirect(h, sql, cb);
}
SQLRETURN SQL_API SQLExecute(SQLHSTMT h) { return api::execute(h); }
SQLRETURN SQL_API SQLFetch(SQLHSTMT h) { return api::fetch(h); }
// orientation picks next, prior, first, last, absolute or relative, and offset is used only by the
// last two.
SQLRETURN SQL_API SQLFetchScroll(SQLHSTMT h, SQLSMALLINT orientation, SQLLEN offset) {
  return api::fetchScroll(h, orientation, offset);
}
SQLRETURN SQL_API SQLGetCursorName(SQLHSTMT h, SQLCHAR* out, SQLSMALLINT cbMax, SQLSMALLINT* pcb) {
  return api::getCursorName(h, out, cbMax, pcb);
}
SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT h, SQLSMALLINT* pccol) { return api::numResultCols(h, pccol); }
// Prepares only; SQLExecute runs it later, as often as needed.
SQLRETURN SQL_API SQLPrepare(SQLHSTMT h, SQLCHAR* sql, SQLINTEGER cb) { return api::prepare(h, sql, cb); }
SQLRETURN SQL_API SQLRowCount(SQLHSTMT h, SQLLEN* pcrow) { return api::rowCount(h, pcrow); }
SQLRETURN SQL_API SQLSetCursorName(SQLHSTMT h, SQLCHAR* name, SQLSMALLINT cb) {
  return api::setCursorName(h, name, cb);
}
// The ODBC 1 parameter binder: it lacks the input/output type and buffer length of
// SQLBindParameter.
SQLRETURN SQL_API SQLSetParam(SQLHSTMT h, SQLUSMALLINT ipar, SQLSMALLINT cType, SQLSMALLINT sqlType,
                              SQLULEN colDef, SQLSMALLINT scale, SQLPOINTER v, SQLLEN* pcb) {
  return api::setParam(h, ipar, cType, sqlType, colDef, scale, v, pcb);
}
// Catalog calls such as this one take each name or pattern with its own length and return their
// answer as a result set on the statement.
SQLRETURN SQL_API SQLColumns(SQLHSTMT h, SQLCHAR* q, SQLSMALLINT cq, SQLCHAR* o, SQLSMALLINT co, SQLCHAR* t,
                             SQLSMALLINT ct, SQLCHAR* c, SQLSMALLINT cc) {
  return api::columns(h, q, cq, o, co, t, ct, c, cc);
}
// Reads an unbound column of the current row, and may be called again for the rest of a long
// value.
SQLRETURN SQL_API SQLGetData(SQLHSTMT h, SQLUSMALLINT icol, SQLSMALLINT cType, SQLPOINTER v, SQLLEN cbMax,
                             SQLLEN* pcb) {
  return api::getData(h, icol, cType, v, cbMax, pcb);
}
// The answer is one row per supported type, or only rows for the given type unless it is
// SQL_ALL_TYPES.
SQLRETURN SQL_API SQLGetTypeInfo(SQLHSTMT h, SQLSMALLINT type) { return api::getTypeInfo(h, type); }
// These two drive values given at execution. SQLParamData returns SQL_NEED_DATA with the token of
// the next parameter wanted, and SQLPutData sends its bytes, possibly in several pieces.
SQLRETURN SQL_API SQLParamData(SQLHSTMT h, SQLPOINTER* token) { return api::paramData(h, token); }
SQLRETURN SQL_API SQLPutData(SQLHSTMT h, SQLPOINTER data, SQLLEN cb) { return api::putData(h, data, cb); }
SQLRETURN SQL_API SQLSpecialColumns(SQLHSTMT h, SQLUSMALLINT type, SQLCHAR* q, SQLSMALLINT cq, SQLCHAR* o,
                                    SQLSMALLINT co, SQLCHAR* t, SQLSMALLINT ct, SQLUSMALLINT scope,
                                    SQLUSMALLINT nullable) {
  return api::specialColumns(h, type, q, cq, o, co, t, ct, scope, nullable);
}
SQLRETURN SQL_API SQLStatistics(SQLHSTMT h, SQLCHAR* q, SQLSMALLINT cq, SQLCHAR* o, SQLSMALLINT co,
                                SQLCHAR* t, SQLSMALLINT ct, SQLUSMALLINT unique, SQLUSMALLINT accuracy) {
  return api::statistics(h, q, cq, o, co, t, ct, unique, accuracy);
}
SQLRETURN SQL_API SQLTables(SQLHSTMT h, SQLCHAR* q, SQLSMALLINT cq, SQLCHAR* o, SQLSMALLINT co, SQLCHAR* t,
                            SQLSMALLINT ct, SQLCHAR* ty, SQLSMALLINT cty) {
  return api::tables(h, q, cq, o, co, t, ct, ty, cty);
}
SQLRETURN SQL_API SQLColumnPrivileges(SQLHSTMT h, SQLCHAR* q, SQLSMALLINT cq, SQLCHAR* o, SQLSMALLINT co,
                                      SQLCHAR* t, SQLSMALLINT ct, SQLCHAR* c, SQLSMALLINT cc) {
  return api::columnPrivileges(h, q, cq, o, co, t, ct, c, cc);
}
SQLRETURN SQL_API SQLDescribeParam(SQLHSTMT h, SQLUSMALLINT ipar, SQLSMALLINT* type, SQLULEN* def,
                                   SQLSMALLINT* scale, SQLSMALLINT* nullable) {
  return api::describeParam(h, ipar, type, def, scale, nullable);
}
// The ODBC 2 block fetch: pcrow gets the number of rows fetched, and status one status per row.
SQLRETURN SQL_API SQLExtendedFetch(SQLHSTMT h, SQLUSMALLINT type, SQLLEN irow, SQLULEN* pcrow,
                                   SQLUSMALLINT* status) {
  return api::extendedFetch(h, type, irow, pcrow, status);
}
// The first three names describe the table holding the primary key, the last three the table
// holding the foreign key.
SQLRETURN SQL_API SQLForeignKeys(SQLHSTMT h, SQLCHAR* pq, SQLSMALLINT cpq, SQLCHAR* po, SQLSMALLINT cpo,
                                 SQLCHAR* pt, SQLSMALLINT cpt, SQLCHAR* fq, SQLSMALLINT cfq, SQLCHAR* fo,
                                 SQLSMALLINT cfo, SQLCHAR* ft, SQLSMALLINT cft) {
  return api::foreignKeys(h, pq, cpq, po, cpo, pt, cpt, fq, cfq, fo, cfo, ft, cft);
}
SQLRETURN SQL_API SQLMoreResults(SQLHSTMT h) { return api::moreResults(h); }
// Works on a connection, not a statement: it returns the SQL text as the driver would send it.
SQLRETURN SQL_API SQLNativeSql(SQLHDBC h, SQLCHAR* in, SQLINTEGER cbIn, SQLCHAR* out, SQLINTEGER cbOutMax,
                               SQLINTEGER* pcbOut) {
  return api::nativeSql(h, in, cbIn, out, cbOutMax, pcbOut);
}
SQLRETURN SQL_API SQLNumParams(SQLHSTMT h, SQLSMALLINT* pcpar) { return api::numParams(h, pcpar); }
// The ODBC 2 form of parameter arrays: crow sets per execution, and pirow receiving the set being
// processed.
SQLRETURN SQL_API SQLParamOptions(SQLHSTMT h, SQLULEN crow, SQLULEN* pirow) {
  return api::paramOptions(h, crow, pirow);
}
SQLRETURN SQL_API SQLPrimaryKeys(SQLHSTMT h, SQLCHAR* q, SQLSMALLINT cq, SQLCHAR* o, SQLSMALLINT co,
                                 SQLCHAR* t, SQLSMALLINT ct) {
  return api::primaryKeys(h, q, cq, o, co, t, ct);
}
SQLRETURN SQL_API SQLProcedureColumns(SQLHSTMT h, SQLCHAR* q, SQLSMALLINT cq, SQLCHAR* o, SQLSMALLINT co,
                                      SQLCHAR* p, SQLSMALLINT cp, SQLCHAR* c, SQLSMALLINT cc) {
  return api::procedureColumns(h, q, cq, o, co, p, cp, c, cc);
}
SQLRETURN SQL_API SQLProcedures(SQLHSTMT h, SQLCHAR* q, SQLSMALLINT cq, SQLCHAR* o, SQLSMALLINT co,
                                SQLCHAR* p, SQLSMALLINT cp) {
  return api::procedures(h, q, cq, o, co, p, cp);
}
// The ODBC 2 way of choosing concurrency, keyset size and rowset size in one call.
SQLRETURN SQL_API SQLSetScrollOptions(SQLHSTMT h, SQLUSMALLINT concurrency, SQLLEN keyset,
                                      SQLUSMALLINT rowset) {
  return api::setScrollOptions(h, concurrency, keyset, rowset);
}
SQLRETURN SQL_API SQLTablePrivileges(SQLHSTMT h, SQLCHAR* q, SQLSMALLINT cq, SQLCHAR* o, SQLSMALLINT co,
                                     SQLCHAR* t, SQLSMALLINT ct) {
  return api::tablePrivileges(h, q, cq, o, co, t, ct);
}
// The wide forms from here on count string lengths in SQLWCHAR characters, which is why their
// parameters are named cch.
SQLRETURN SQL_API SQLConnectW(SQLHDBC hdbc, SQLWCHAR* dsn, SQLSMALLINT cchDsn, SQLWCHAR* uid,
                              SQLSMALLINT cchUid, SQLWCHAR* auth, SQLSMALLINT cchAuth) {
  return api::connectW(hdbc, dsn, cchDsn, uid, cchUid, auth, cchAuth);
}
SQLRETURN SQL_API SQLDriverConnectW(SQLHDBC hdbc, SQLHWND hwnd, SQLWCHAR* in, SQLSMALLINT cchIn,
                                    SQLWCHAR* out, SQLSMALLINT cchOutMax, SQLSMALLINT* pcchOut,
                                    SQLUSMALLINT completion) {
  return api::driverConnectW(hdbc, hwnd, in, cchIn, out, cchOutMax, pcchOut, completion);
}
SQLRETURN SQL_API SQLErrorW(SQLHENV henv, SQLHDBC hdbc, SQLHSTMT hstmt, SQLWCHAR* state, SQLINTEGER* native,
                            SQLWCHAR* message, SQLSMALLINT cchMax, SQLSMALLINT* pcch) {
  return api::errorW(henv, hdbc, hstmt, state, native, message, cchMax, pcch);
}
SQLRETURN SQL_API SQLExecDirectW(SQLHSTMT h, SQLWCHAR* sql, SQLINTEGER cch) {
  return api::execDirectW(h, sql, cch);
}
SQLRETURN SQL_API SQLPrepareW(SQLHSTMT h, SQLWCHAR* sql, SQLINTEGER cch) {
  return api::prepareW(h, sql, cch);
}
SQLRETURN SQL_API SQLDescribeColW(SQLHSTMT h, SQLUSMALLINT icol, SQLWCHAR* name, SQLSMALLINT cchMax,
                                  SQLSMALLINT* pcch, SQLSMALLINT* type, SQLULEN* colDef, SQLSMALLINT* scale,
                                  SQLSMALLINT* nullable) {
  return api::describeColW(h, icol, name, cchMax, pcch, type, colDef, scale, nullable);
}
// For an attribute call the buffer length stays in bytes, even in this wide form.
SQLRETURN SQL_API SQLColAttributesW(SQLHSTMT h, SQLUSMALLINT icol, SQLUSMALLINT type, SQLPOINTER out,
                                    SQLSMALLINT cbMax, SQLSMALLINT* pcb, SQLLEN* pfDesc) {
  return api::colAttributesW(h, icol, type, out, cbMax, pcb, pfDesc);
}

SQLRETURN SQL_API SQLSetConnectAttrW(SQLHDBC hdbc, SQLINTEGER attribute, SQLPOINTER value,
                                     SQLINTEGER length) {
  return api::setConnectAttrW(hdbc, attribute, value, length);
}
SQLRETURN SQL_API SQLSetConnectOptionW(SQLHDBC hdbc, SQLUSMALLINT option, SQLULEN value) {
  return api::setConnectOptionW(hdbc, option, value);
}
SQLRETURN SQL_API SQLGetConnectOptionW(SQLHDBC hdbc, SQLUSMALLINT option, SQLPOINTER value) {
  return api::getConnectOptionW(hdbc, option, value);
}
// Like SQLColAttributesW, cbMax and pcb count bytes, not characters.
SQLRETURN SQL_API SQLGetInfoW(SQLHDBC hdbc, SQLUSMALLINT type, SQLPOINTER value, SQLSMALLINT cbMax,
                              SQLSMALLINT* pcb) {
  return api::getInfoW(hdbc, type, value, cbMax, pcb);
}

SQLRETURN SQL_API SQLGetTypeInfoW(SQLHSTMT h, SQLSMALLINT type) { return api::getTypeInfoW(h, type); }
SQLRETURN SQL_API SQLTablesW(SQLHSTMT h, SQLWCHAR* q, SQLSMALLINT cq, SQLWCHAR* o, SQLSMALLINT co,
                             SQLWCHAR* t, SQLSMALLINT ct, SQLWCHAR* ty, SQLSMALLINT cty) {
  return api::tablesW(h, q, cq, o, co, t, ct, ty, cty);
}
SQLRETURN SQL_API SQLColumnsW(SQLHSTMT h, SQLWCHAR* q, SQLSMALLINT cq, SQLWCHAR* o, SQLSMALLINT co,
                              SQLWCHAR* t, SQLSMALLINT ct, SQLWCHAR* c, SQLSMALLINT cc) {
  return api::columnsW(h, q, cq, o, co, t, ct, c, cc);
}
SQLRETURN SQL_API SQLStatisticsW(SQLHSTMT h, SQLWCHAR* q, SQLSMALLINT cq, SQLWCHAR* o, SQLSMALLINT co,
                                 SQLWCHAR* t, SQLSMALLINT ct, SQLUSMALLINT unique, SQLUSMALLINT accuracy) {
  return api::statisticsW(h, q, cq, o, co, t, ct, unique, accuracy);
}
SQLRETURN SQL_API SQLSpecialColumnsW(SQLHSTMT h, SQLUSMALLINT type, SQLWCHAR* q, SQLSMALLINT cq, SQLWCHAR* o,
                                     SQLSMALLINT co, SQLWCHAR* t, SQLSMALLINT ct, SQLUSMALLINT scope,
                                     SQLUSMALLINT nullable) {
  return api::specialColumnsW(h, type, q, cq, o, co, t, ct, scope, nullable);
}
SQLRETURN SQL_API SQLPrimaryKeysW(SQLHSTMT h, SQLWCHAR* q, SQLSMALLINT cq, SQLWCHAR* o, SQLSMALLINT co,
                                  SQLWCHAR* t, SQLSMALLINT ct) {
  return api::primaryKeysW(h, q, cq, o, co, t, ct);
}
SQLRETURN SQL_API SQLForeignKeysW(SQLHSTMT h, SQLWCHAR* pq, SQLSMALLINT cpq, SQLWCHAR* po, SQLSMALLINT cpo,
                                  SQLWCHAR* pt, SQLSMALLINT cpt, SQLWCHAR* fq, SQLSMALLINT cfq, SQLWCHAR* fo,
                                  SQLSMALLINT cfo, SQLWCHAR* ft, SQLSMALLINT cft) {
  return api::foreignKeysW(h, pq, cpq, po, cpo, pt, cpt, fq, cfq, fo, cfo, ft, cft);
}
SQLRETURN SQL_API SQLProceduresW(SQLHSTMT h, SQLWCHAR* q, SQLSMALLINT cq, SQLWCHAR* o, SQLSMALLINT co,
                                 SQLWCHAR* p, SQLSMALLINT cp) {
  return api::proceduresW(h, q, cq, o, co, p, cp);
}
SQLRETURN SQL_API SQLProcedureColumnsW(SQLHSTMT h, SQLWCHAR* q, SQLSMALLINT cq, SQLWCHAR* o, SQLSMALLINT co,
                                       SQLWCHAR* p, SQLSMALLINT cp, SQLWCHAR* c, SQLSMALLINT cc) {
  return api::procedureColumnsW(h, q, cq, o, co, p, cp, c, cc);
}
SQLRETURN SQL_API SQLTablePrivilegesW(SQLHSTMT h, SQLWCHAR* q, SQLSMALLINT cq, SQLWCHAR* o, SQLSMALLINT co,
                                      SQLWCHAR* t, SQLSMALLINT ct) {
  return api::tablePrivilegesW(h, q, cq, o, co, t, ct);
}
SQLRETURN SQL_API SQLColumnPrivilegesW(SQLHSTMT h, SQLWCHAR* q, SQLSMALLINT cq, SQLWCHAR* o, SQLSMALLINT co,
                                       SQLWCHAR* t, SQLSMALLINT ct, SQLWCHAR* c, SQLSMALLINT cc) {
  return api::columnPrivilegesW(h, q, cq, o, co, t, ct, c, cc);
}

// type tells whether the parameter is input, output or both. cbMax bounds what an output value may
// write into v.
SQLRETURN SQL_API SQLBindParameter(SQLHSTMT h, SQLUSMALLINT ipar, SQLSMALLINT type, SQLSMALLINT cType,
                                   SQLSMALLINT sqlType, SQLULEN colDef, SQLSMALLINT scale, SQLPOINTER v,
                                   SQLLEN cbMax, SQLLEN* pcb) {
  return api::bindParameter(h, ipar, type, cType, sqlType, colDef, scale, v, cbMax, pcb);
}

}  // extern "C"
