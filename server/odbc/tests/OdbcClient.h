// A raw protocol client against a session on an ephemeral loopback port, with the demo data.
#pragma once

#include <odbc/Server.h>

#include <demo/Seed.h>
#include <odbclink/Protocol.h>
#include <listvalue/ListValue.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <filesystem>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kesto::server::odbc::testclient {

namespace protocol = kesto::odbc::protocol;

// Builds the 14-byte frame header that receive parses: length, sequence and statement number, each
// as four little-endian bytes, then the code. For example, length 2 gives 02 00 00 00. The code
// should be two characters, since the reader takes bytes 12 and 13 as the code.
inline std::string header(std::uint32_t length, std::uint32_t seq, std::uint32_t stmt,
                          std::string_view code) {
  std::string h;
  for (std::uint32_t v : {length, seq, stmt})
    for (int i = 0; i < 4; ++i) h.push_back(static_cast<char>(v >> (8 * i)));
  h += code;
  return h;
}

// One frame as read back. The code holds the header's last two bytes, read little-endian, and the
// body holds exactly the length the header gives.
struct Reply {
  std::uint32_t seq = 0, stmt = 0;
  std::uint16_t code = 0;
  std::string body;
};

// Each test gets its own data folder, named by process id, suite and test, so concurrent runs
// never share one. options_ must be set before SetUp, because the server is built from it there.
class OdbcSessionTest : public ::testing::Test {
 protected:
  // Tests that want other options set them in their constructor.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ =
        std::filesystem::path(::testing::TempDir()) /
        ("odbc-session-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    demo::prepareDataFolder(folder_, false);
    server_ = std::make_unique<OdbcServer>(options_, folder_);
    server_->start({});
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(server_->port());
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  }
  // The socket is closed before the server stops. A failure to remove the folder is ignored.
  void TearDown() override {
    ::close(fd_);
    server_->stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  void send(std::string_view code, const std::string& body, std::uint32_t seq, std::uint32_t stmt = 0) {
    const std::string m = header(static_cast<std::uint32_t>(body.size()), seq, stmt, code) + body;
    ASSERT_EQ(::write(fd_, m.data(), m.size()), static_cast<ssize_t>(m.size()));
  }
  // Loops because read may return fewer bytes than asked. Returns false on end of stream or on an
  // error.
  bool readAll(char* p, std::size_t n) {
    while (n) {
      const ssize_t r = ::read(fd_, p, n);
      if (r <= 0) return false;
      p += r;
      n -= static_cast<std::size_t>(r);
    }
    return true;
  }
  Reply receive() {
    char h[14];
    Reply r;
    // If the header cannot be read whole, the Reply comes back with seq, stmt and code all zero
    // and an empty body.
    if (!readAll(h, 14)) return r;
    auto le32 = [&](int at) {
      return static_cast<std::uint32_t>(
          static_cast<unsigned char>(h[at]) | static_cast<unsigned char>(h[at + 1]) << 8 |
          static_cast<unsigned char>(h[at + 2]) << 16 | static_cast<unsigned char>(h[at + 3]) << 24);
    };
    r.seq = le32(4);
    r.stmt = le32(8);
    r.code = static_cast<std::uint16_t>(static_cast<unsigned char>(h[12]) | static_cast<unsigned char>(h[13])
                                                                                << 8);
    r.body.resize(le32(0));
    readAll(r.body.data(), r.body.size());
    return r;
  }

  // Eight elements in this order: the namespace, the scrambled user and password, three fixed
  // UTF-16 texts, twelve zero bytes, and the loopback address.
  std::string loginBody(const std::u16string& nameSpace, const std::u16string& user,
                        const std::u16string& password) {
    listvalue::ListWriter w;
    auto scrambled = [](std::u16string s) {
      std::u16string out(s.size(), u'\0');
      protocol::scrambleCredential(s.data(), out.data(), s.size());
      return out;
    };
    w.text16(nameSpace);
    w.text16(scrambled(user));
    w.text16(scrambled(password));
    w.text16(u"tester");
    w.text16(u"host");
    w.text16(u"test");
    w.text8(std::string(12, '\0'));
    w.text16(u"127.0.0.1");
    return w.take();
  }

  // The handshake goes out as sequence 1 and the login as sequence 2. The handshake reply must
  // echo 01 00, followed by 01 00 when options_.unicode is set and two zero bytes otherwise.
  Reply handshakeAndLogin(const std::u16string& password) {
    send("HS", std::string("\x01\x00", 2), 1);
    const Reply hs = receive();
    EXPECT_EQ(hs.code, 0);
    EXPECT_EQ(hs.body, std::string("\x01\x00", 2) +
                           (options_.unicode ? std::string("\x01\x00", 2) : std::string(2, '\0')));
    send("CN", loginBody(u"FERRIX", u"DEMO", password), 2);
    return receive();
  }

  // One request with the next sequence number; its reply.
  Reply call(std::string_view code, const std::string& body, std::uint32_t stmt = 0) {
    // Pre-increments seq_, so after login() the first call sends sequence 3.
    send(code, body, ++seq_, stmt);
    return receive();
  }
  void login() {
    ASSERT_EQ(handshakeAndLogin(u"demo").code, 0);
    // Matches the two frames handshakeAndLogin sent, so that call continues the numbering.
    seq_ = 2;
  }

  // The last sequence number sent.
  std::uint32_t seq_ = 0;
  SessionOptions options_;
  std::filesystem::path folder_;
  std::unique_ptr<OdbcServer> server_;
  int fd_ = -1;
};

}  // namespace kesto::server::odbc::testclient
