// The handshake (HS) and the login (CN) of a freshly connected link.
#include "AnsiText.h"
#include "ClientIdentity.h"
#include "Connection.h"
#include "ParameterEncoder.h"

#include <odbclink/Handshake.h>
#include <odbclink/Protocol.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace kesto::odbc {
namespace {

// Scrambled as UTF-16 units, or as at most 100 bytes of the 8-bit form (longer: empty).
void writeCredential(RequestWriter& w, const std::u16string& text) {
  // Taken before writing, so that markSecret covers exactly this credential's bytes.
  const std::size_t from = w.size();
  if (w.unicode) {
    std::u16string out(text.size(), u'\0');
    protocol::scrambleCredential(text.data(), out.data(), text.size());
    writeWide(w, out);
  } else {
    std::string bytes;
    // A credential that cannot be narrowed, or is longer than 100 bytes, is sent empty instead of
    // failing the login.
    if (!narrowTo(text, bytes)) bytes.clear();
    if (bytes.size() > 100) bytes.clear();
    std::string out(bytes.size(), '\0');
    protocol::scrambleCredential(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                 reinterpret_cast<std::uint8_t*>(out.data()), bytes.size());
    writeString(w, out.data(), static_cast<SQLLEN>(out.size()), StringMode::Bytes, SQL_VARCHAR, kNoMaximum);
  }
  w.markSecret(from);
}

}  // namespace

// Only the hash and length of the connection string are kept, never the string. The answer text is
// cut to the capacity of text_.
void FailedLogin::remember(const std::u16string& connectionString, Answer answer, Clock::time_point now) {
  stringHash_ = std::hash<std::u16string>{}(connectionString);
  stringLength_ = connectionString.size();
  code_ = answer.code;
  textLength_ = std::min(answer.text.size(), text_.size());
  std::copy_n(answer.text.data(), textLength_, text_.data());
  at_ = now;
}

FailedLogin::Answer FailedLogin::repeatedBy(const std::u16string& connectionString, Clock::time_point now) {
  // Reading clears the code, so one remembered failure answers at most one repeated attempt.
  const int code = std::exchange(code_, 0);
  // now >= at_ keeps the subtraction from going negative when the times are out of order.
  const bool repeated = code && connectionString.size() == stringLength_ &&
                        std::hash<std::u16string>{}(connectionString) == stringHash_ && now >= at_ &&
                        now - at_ < kRetryWindow;
  return repeated ? Answer{code, std::string(text_.data(), textLength_)} : Answer{};
}

FailedLogin& FailedLogin::ofThread() {
  // Each thread has its own record, so a failure is only replayed to a retry on the same thread.
  thread_local FailedLogin held;
  return held;
}

int Connection::login(const Deadline& deadline) {
  // The handshake must be answered before the login, since its reply sets protocolWord and unicode
  // for the requests that follow.
  beginRequest("HS");
  const std::string request = protocol::encodeHandshakeRequest(protocolWord);
  writer.writeRaw(request.data(), request.size());
  if (const int r = exchange(deadline.left())) {
    // A server with no free place answers the handshake with its reason ("too many
    // connections") as the body.
    if (r == code::GeneralServer && reader.atElement()) {
      std::u16string text;
      reader.peekWideString(text);
      while (!text.empty() && text.back() == u'\0') text.pop_back();
      if (!text.empty()) failWith(r, utf8(text));
    }
    return r;
  }
  const auto& body = reader.body();
  const auto hs = protocol::decodeHandshakeReply({reinterpret_cast<const char*>(body.data()), body.size()});
  if (!hs) throw MalformedReply("reply body too short");
  protocolWord = hs->protocolWord;
  unicode = hs->unicode;
  handshakeAnswered_ = true;

  // The server reads the login fields in this order, so it must not change.
  beginRequest("CN");
  writeWide(writer, nameSpace);
  writeCredential(writer, user);
  writeCredential(writer, password);
  writeWide(writer, osUserName());
  writeWide(writer, computerName());
  writeWide(writer, executableName());
  const auto record = systemRecord();
  writer.writeElement(listvalue::Text8, record.data(), record.size());
  // Without a set client id, the address that host resolves to for this client is sent in its
  // place.
  writeWide(writer, clientId.empty() ? fromUtf8(clientAddress(utf8(host))) : clientId);
  if (const int r = exchange(deadline.left())) return r;

  // The reply is read field by field in order; next() steps over the element between the two
  // integers.
  reader.readWideString(serverVersion);
  delimitedIdentifiers = static_cast<std::uint16_t>(reader.readInteger());
  reader.next();
  loginWord = static_cast<std::uint16_t>(reader.readInteger());
  flags |= Connected;
  return 0;
}

}  // namespace kesto::odbc
