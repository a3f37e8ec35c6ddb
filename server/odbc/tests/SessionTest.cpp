// The ODBC protocol session against hand-built requests and the demo staff logins.
#include "Login.h"
#include "OdbcClient.h"

namespace kesto::server::odbc {
namespace {

using testclient::OdbcSessionTest;
using testclient::Reply;
namespace protocol = kesto::odbc::protocol;

// The login reply carries sequence 2 and a body of one UTF-16 version text followed by two
// integers, each 1.
TEST_F(OdbcSessionTest, DemoLoginIsAccepted) {
  const Reply cn = handshakeAndLogin(u"demo");
  EXPECT_EQ(cn.code, 0);
  EXPECT_EQ(cn.seq, 2u);
  listvalue::ListReader r(cn.body);
  EXPECT_EQ(listvalue::utf16Value(r.next()), u"01.00.0000 Kesto stand-in");
  EXPECT_EQ(listvalue::integerValue(r.next()), 1);
  EXPECT_EQ(listvalue::integerValue(r.next()), 1);
}

// 8-bit login fields are Windows-1252 like every 8-bit text: "€" is 0x80, scrambled or not.
TEST(OdbcLogin, EightBitFieldsAreWindows1252) {
  // Latin-1 letters plus the byte 0x80 are scrambled into a separate buffer of the same length, so
  // decodeLogin must unscramble the password before it decodes it as Windows-1252.
  const std::string password =
      "Gr\xFC\xDF"
      "e \x80";
  std::string scrambled(password.size(), '\0');
  protocol::scrambleCredential(reinterpret_cast<const std::uint8_t*>(password.data()),
                               reinterpret_cast<std::uint8_t*>(scrambled.data()), password.size());
  // The fields go in the order decodeLogin reads them: namespace, user and password, then fields
  // that the checks below ignore.
  listvalue::ListWriter body;
  body.text8("Lager \x80");
  // A field of one zero byte decodes to an empty user.
  body.text8(std::string(1, '\0'));
  body.text8(scrambled);
  for (int i = 0; i < 3; ++i) body.text8("x");
  body.text8(std::string(12, '\0'));
  body.text8("127.0.0.1");
  const LoginRequest r = decodeLogin(body.take());
  EXPECT_EQ(r.nameSpace, "Lager €");
  EXPECT_EQ(r.user, "");
  EXPECT_EQ(r.password, "Grüße €");
}

// The accepted login in capitals is refused, so the comparison tells case apart.
TEST_F(OdbcSessionTest, WrongPasswordGives402) { EXPECT_EQ(handshakeAndLogin(u"DEMO").code, 402); }

TEST_F(OdbcSessionTest, RequestsBeforeLoginAreRefused) {
  send("TC", {}, 5);
  EXPECT_EQ(receive().code, 400);
}

TEST_F(OdbcSessionTest, NoReplyRequestsKeepTheStreamInStep) {
  // AF and RC get no reply. If either sent one, the first receive would return it instead of TC's,
  // and the check for sequence 5 would fail.
  ASSERT_EQ(handshakeAndLogin(u"demo").code, 0);
  send("AF", {}, 3);
  send("RC", {}, 4);
  send("TC", {}, 5);
  const Reply tc = receive();
  EXPECT_EQ(tc.seq, 5u);
  EXPECT_EQ(tc.code, 0);
  send("OE", listvalue::encodeInteger(461), 6);
  const Reply oe = receive();
  EXPECT_EQ(oe.code, 0);
  EXPECT_EQ(oe.body, std::string());  // no text: the driver's own applies
}

TEST_F(OdbcSessionTest, BadHandshakeWordGives413) {
  send("HS", std::string("\x02\x00", 2), 1);
  EXPECT_EQ(receive().code, 413);
}

TEST_F(OdbcSessionTest, HandshakeShorterThanOneWordGives413) {
  std::uint32_t seq = 0;
  // Each body that is too short takes the next sequence number, and SCOPED_TRACE tags a failure
  // with that body's size.
  for (const std::string& body : {std::string(), std::string("\x01", 1)}) {
    SCOPED_TRACE(body.size());
    send("HS", body, ++seq);
    EXPECT_EQ(receive().code, 413);
  }
}

}  // namespace
}  // namespace kesto::server::odbc
