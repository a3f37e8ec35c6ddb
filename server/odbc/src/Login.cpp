/*
 * Decodes a login request body and checks a login against the database. The body's list elements
 * are read in fixed order. The user and password fields arrive scrambled, are unscrambled unit by
 * unit from UTF-16 or 8-bit text, then converted to UTF-8.
 */
#include "Login.h"

#include "Values.h"

#include <odbclink/Protocol.h>
#include <text/CodePage.h>
#include <listvalue/ListValue.h>

namespace kesto::server::odbc {
namespace {

// The units of a scrambled string element: an 8-bit one's bytes each as one unit.
std::u16string units(const listvalue::Element& e) {
  if (e.type == listvalue::Text16) return listvalue::utf16Value(e);
  if (e.type == listvalue::Text8) {
    // An empty-text mark gives an empty credential.
    if (listvalue::isEmptyTextMark(e)) return {};
    std::u16string bytes;
    for (unsigned char c : e.data) bytes.push_back(static_cast<char16_t>(c));
    return bytes;
  }
  throw listvalue::FormatError("login field is not a string");
}

std::string credential(const listvalue::Element& e) {
  const std::u16string scrambled = units(e);
  std::u16string plain(scrambled.size(), u'\0');
  // Works on 16-bit units whatever the element's width, so both text kinds share one routine.
  kesto::odbc::protocol::unscrambleCredential(scrambled.data(), plain.data(), scrambled.size());
  if (e.type == listvalue::Text16) return text::utf16ToUtf8(plain);
  // 8-bit text is Windows-1252, as everywhere on the wire.
  std::string bytes;
  // Only the low byte is kept, since 8-bit input gave units from 0 to 255.
  for (char16_t u : plain) bytes.push_back(static_cast<char>(u & 0xFF));
  return utf8FromAnsi(bytes);
}

}  // namespace

LoginRequest decodeLogin(std::string_view body) {
  listvalue::ListReader reader(body);
  LoginRequest r;
  r.nameSpace = stringValue(reader.next());
  r.user = credential(reader.next());
  r.password = credential(reader.next());
  r.osUser = stringValue(reader.next());
  r.computer = stringValue(reader.next());
  r.executable = stringValue(reader.next());
  reader.next();  // the client's system record: logged by nobody, checked by nobody
  r.clientAddress = stringValue(reader.next());
  return r;
}

bool checkCredentials(model::Database& database, const std::string& company, const std::string& user,
                      const std::string& password) {
  const model::Value params[] = {model::Value::text(company), model::Value::text(user),
                                 model::Value::text(password)};
  // True when at least one active row ('J' in AKTIV) matches all three values, bound as ?1 to ?3.
  const auto found = database.scalar(
      "SELECT 1 FROM FRX.ParPersEdv WHERE Firma = ?1 AND Login = ?2 AND Passwort = ?3 AND AKTIV = 'J'",
      params);
  return found.has_value();
}

}  // namespace kesto::server::odbc
