/*
 * Names parse error kinds and writes the text reports of the parser's exceptions, each a virtual
 * `report` to a stream.
 */
#include <Parser/Exceptions.h>

#include "Scanner.h"

#include <text/CodePage.h>

#include <sstream>

namespace kesto::zentrel {
namespace {

constexpr const char* kParseErrorNames[] = {
    "NoError",
    "errCOLON",
    "errCommand",
    "errDelim",
    "errDoProperty",
    "errDQUOTE",
    "errEQUAL",
    "errKeyword",
    "errLPARN",
    "errRBRACK",
    "errRPARN",
    "errTerm",
    "errRepCounts",
    "errSetMethod",
    "errVBAR",
    "errName",
    "errWrongNumberOfparms",
    "errInternal_1",
    "errGeneral",
};

}  // namespace

// There are 19 names, for kinds 0 to 18; any other kind, such as 19, gives "errKind19".
std::string parseErrorName(std::int32_t kind) {
  if (kind >= 0 && kind < static_cast<std::int32_t>(std::size(kParseErrorNames)))
    return kParseErrorNames[kind];
  return "errKind" + std::to_string(kind);
}

// The virtual `report` is collected into a string, so each exception's own format is used.
std::string CQNException::reportText() const {
  std::ostringstream out;
  report(out);
  return out.str();
}

void CQNComException::report(std::ostream& out) const {
  // Later numbers on the same stream must not come out in hexadecimal.
  const auto flags = out.flags();
  out << "COM Exception: " << std::hex << static_cast<std::uint32_t>(hr_);
  out.flags(flags);
}

// Each of the three parts is a virtual call, so subclasses fill in only the message, source and
// location.
void CQNReportableException::report(std::ostream& out) const {
  out << "Error: ";
  message(out);
  out << "\nSource: ";
  source(out);
  out << "\nLocation: ";
  location(out);
}

void CZTLParseException::location(std::ostream& out) const {
  out << "line " << scannerLine_ << " at offset " << scannerOffset_;
}

void CZTLParseException::source(std::ostream& out) const {
  // Without a scanner the source part stays empty.
  if (scanner_) out << kesto::text::utf16ToUtf8(scanner_->sourceName());
}

}  // namespace kesto::zentrel
