// What each parameter marker of a statement fills or is compared with, read from its text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::server::odbc {

// The column a marker fills or is compared with: "" when the text does not tell. `table`
// names the table the column belongs to where the text says (the INSERT's or UPDATE's),
// else "" (any table the statement names).
struct MarkerContext {
  std::string column;
  std::string table;
  // Compared with the column (WHERE, BETWEEN, IN, CASE WHEN) rather than stored in it.
  bool compared = false;
};

// Per parameter number (index 0 = parameter 1): its context, and the tables the statement
// names (as written, maybe "owner.table").
struct MarkerInfo {
  std::vector<MarkerContext> markers;
  std::vector<std::string> tables;
};

// A table's columns in their order: an INSERT without a column list fills them so.
using ColumnsOf = std::function<std::vector<std::string>(const std::string& table)>;

// Reads INSERT (with and without a column list, several rows, INSERT ... SELECT), UPDATE ...
// SET, comparisons (`col op ?`, `? op col`, LIKE, GLOB, IS), BETWEEN, IN lists and the arms
// and operand of CASE.
MarkerInfo describeMarkers(std::string_view sqliteText, int markers, const ColumnsOf& columnsOf = {});

}  // namespace kesto::server::odbc
