// Building blocks of statement replies and the error codes the driver maps to SQLSTATEs.
#pragma once

#include "SqlTypes.h"
#include "Values.h"

#include <listvalue/ListValue.h>

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace kesto::server::odbc {

// Error codes of the shared number space.
namespace code {
inline constexpr std::uint16_t Syntax = 1, NoSuchTable = 30, NoSuchColumn = 31, ValueCount = 62,
                               Constraint = 104, StatementNotHeld = 404, ValueIsNull = 403,
                               WrongParameterCount = 7001, TypeMismatch = 22005, ArrayStopped = 405;
}

// A statement request refused with a code of the shared number space.
struct RequestError : std::runtime_error {
  RequestError(std::uint16_t c, const std::string& message) : std::runtime_error(message), code(c) {}
  std::uint16_t code;
};

// A request of several parameter sets that failed at one of them (1-based): the error reply
// names it, the rows the sets before it changed and how many of them ran (kept, as the
// transaction keeps them).
struct SetFailed : RequestError {
  SetFailed(std::uint16_t c, const std::string& message, std::size_t failing, std::int64_t changed,
            std::size_t ranBefore)
      : RequestError(c, message), set(failing), changes(changed), ran(ranBefore) {}
  std::size_t set;
  std::int64_t changes;
  std::size_t ran;
};

// A reply as the session sends it.
struct ReplyOut {
  std::uint16_t code = 0;
  std::string body;
};

// The code and text a failure is answered with (SQLite's texts are classified).
struct Failure {
  std::uint16_t code = 400;
  std::string message;
};
Failure failureOf(const std::exception& e);
std::uint16_t codeOfSqliteMessage(const std::string& message);

struct ParameterInfo {
  TypeInfo type;
  int nullable = 1;
  std::string column;     // the table column it is compared with or stored in, "" when none
  bool compared = false;  // compared with the column, not stored in it
};

// COLDESC: count, then name, SQL type, precision, scale, nullable, label, table.
void writeColumnDescriptions(listvalue::ListWriter& out, const std::vector<ColumnInfo>& columns,
                             const Encoding& encoding);
// PARMDESC: count, then SQL type, column size, scale, nullable.
void writeParameterDescriptions(listvalue::ListWriter& out, const std::vector<ParameterInfo>& parameters);

}  // namespace kesto::server::odbc
