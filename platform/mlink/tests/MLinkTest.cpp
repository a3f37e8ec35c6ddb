/*
 * Drives MLink against a scripted server on loopback TCP. Each Peer accepts one connection on its
 * own thread and runs a script that reads and writes length-prefixed frames, while the test thread
 * connects and sends, then checks both what the link returned and what the peer received. Server
 * Output messages reach the OnMessage callback, which must turn the shared MMsg into the
 * acknowledgement that the link sends back before it resumes waiting for the reply. Some tests
 * replace WaitConnected or WaitReadable with hooks that only advance a counter, so multi-second
 * timeouts pass without real waiting.
 */
#include "mlink/Frame.h"
#include "mlink/MLink.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace kesto::mlink;

namespace {

// A one-connection peer on an ephemeral loopback port running a script.
class Peer {
 public:
  // Binding with a zeroed address asks for port 0, so the system picks a free port, which
  // getsockname then reads back into port_.
  explicit Peer(std::function<void(int)> script) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listen_, 1);
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Accepts exactly one client, runs the script on it, then closes it; the test and the script
    // share whatever the lambda captured by reference.
    thread_ = std::thread([this, script] {
      const int fd = ::accept(listen_, nullptr, nullptr);
      if (fd >= 0) {
        script(fd);
        ::close(fd);
      }
    });
  }
  // join blocks until the thread's accept has returned and the script has finished, so every Peer
  // needs a client to connect, or its destructor waits.
  ~Peer() {
    thread_.join();
    ::close(listen_);
  }
  std::string connectText() const { return "cn_iptcp:127.0.0.1[" + std::to_string(port_) + "]"; }

  // MSG_WAITALL gathers the whole 4-byte prefix and then the body; a short read, including a
  // closed connection, yields an empty string.
  static std::string readMessage(int fd) {
    char prefix[4];
    if (::recv(fd, prefix, 4, MSG_WAITALL) != 4) return "";
    std::string m(getU32(prefix), '\0');
    if (::recv(fd, m.data(), m.size(), MSG_WAITALL) != static_cast<ssize_t>(m.size())) return "";
    return m;
  }
  // MSG_NOSIGNAL keeps a send to a client that has already gone from raising SIGPIPE in the test
  // process.
  static void writeMessage(int fd, const std::string& message) {
    const std::string frame = tcpFrame(message);
    ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
  }

 private:
  int listen_;
  std::uint16_t port_ = 0;
  std::thread thread_;
};

std::string reply(const std::string& status, const std::string& payload) {
  std::string m = makeHeader(17, Reply);
  appendItem(m, status);
  appendItem(m, payload);
  return m;
}

// The five fixed items come before the text, which makes the text the sixth item, so the callbacks
// below read six items to reach it.
std::string output(const std::string& text) {
  std::string m = makeHeader(0, Output);
  for (const char* item : {"Ferrix", "1", "W", "|TCP|", "0"}) appendItem(m, item);
  appendItem(m, text);
  return m;
}

}  // namespace

// The cases are an empty text, an unknown scheme, a missing port, a non-numeric port, an empty
// host and trailing text; each must fail, leave an error text and stay disconnected.
TEST(MLink, ConnectTextsThatAreNotUnderstoodFail) {
  MMsg m(65537);
  MLink link(nullptr, &m);
  for (const char* text : {"", "cn_loop:x", "cn_iptcp:host", "cn_iptcp:host[12a]", "cn_iptcp:[1973]",
                           "cn_iptcp:host[1973]:Ferrix"}) {
    EXPECT_EQ(link.Connect(text, nullptr), 0) << text;
    EXPECT_FALSE(link.ErrorText.empty());
    EXPECT_EQ(link.Connected, 0);
  }
  EXPECT_EQ(link.Connect(nullptr, nullptr), 0);
}

TEST(MLink, SendAnswersServerOutputBeforeTheReply) {
  std::vector<std::string> seen;
  // The peer answers the request with two outputs and waits for an acknowledgement after each
  // before it sends the reply.
  Peer peer([&](int fd) {
    seen.push_back(Peer::readMessage(fd));  // request
    Peer::writeMessage(fd, output("first"));
    seen.push_back(Peer::readMessage(fd));  // ack
    Peer::writeMessage(fd, output("second"));
    seen.push_back(Peer::readMessage(fd));  // ack
    Peer::writeMessage(fd, reply("1", "payload"));
  });
  MMsg m(65537);
  MLink link(nullptr, &m);
  std::vector<std::string> texts;
  link.OnMessage = [&](MLink* l) {
    short n = 0;
    char item[32768];
    // Each retrieve overwrites item, so after six of them n and item hold the sixth item, the
    // output's text.
    for (int i = 0; i < 6; ++i) m.RetrieveDataFromMessage(&n, item, 32767);
    texts.emplace_back(item, static_cast<std::size_t>(n));
    // Rebuilding m as a header with code 21 and type 6 makes it the acknowledgement the peer reads
    // back, with no items.
    m.InitMessage();
    m.Buffer[kPosCode] = 21;
    m.Buffer[kPosType] = 6;
    return 1;
  };
  ASSERT_EQ(link.Connect(peer.connectText().c_str(), nullptr), 1) << link.ErrorText;
  m.InitMessage();
  m.Buffer[kPosCode] = 17;
  m.Buffer[kPosType] = 1;
  m.Buffer[kPosKind] = 2;
  m.AppendDataToMessage("Ferrix", 6);
  m.AppendDataToMessage("TSTART", 6);
  // 0xFFFFFFFF asks for the longest wait; Send returns only once the reply has arrived, with m
  // holding that reply.
  ASSERT_GT(link.Send(&m, 0xFFFFFFFFul), 0) << link.ErrorText;

  EXPECT_EQ(texts, (std::vector<std::string>{"first", "second"}));
  short n = 0;
  char status[8];
  ASSERT_EQ(m.RetrieveDataFromMessage(&n, status, 8), 1);
  EXPECT_EQ(std::string(status, n), "1");
  link.Disconnect();

  ASSERT_EQ(seen.size(), 3u);
  ItemReader request(seen[0]);
  EXPECT_EQ(request.next(), "Ferrix");
  EXPECT_EQ(request.next(), "TSTART");
  EXPECT_EQ(seen[0][kPosKind], 2);
  for (int i : {1, 2}) {
    // Both acknowledgements reach the wire as bare headers carrying exactly the code and type that
    // OnMessage set.
    EXPECT_EQ(seen[i].size(), kHeaderSize);
    EXPECT_EQ(seen[i][kPosCode], 21);
    EXPECT_EQ(seen[i][kPosType], 6);
  }
}

TEST(MLink, MessagesSplitOrJoinedOnTheWireArriveWhole) {
  Peer peer([](int fd) {
    // A reply trickling in byte by byte.
    Peer::readMessage(fd);
    // Sending one byte at a time makes the link put together a message from many partial reads.
    const std::string first = tcpFrame(reply("1", "eins"));
    for (char c : first) {
      ::send(fd, &c, 1, MSG_NOSIGNAL);
      std::this_thread::yield();
    }
    // Output and a reply in one segment: the reply waits in the link until the output's
    // acknowledgement is sent.
    Peer::readMessage(fd);
    const std::string joined = tcpFrame(output("Zeile")) + tcpFrame(reply("1", "zwei"));
    ::send(fd, joined.data(), joined.size(), MSG_NOSIGNAL);
    Peer::readMessage(fd);  // the acknowledgement
  });
  MMsg message(65537);
  MLink link(nullptr, &message);
  int outputs = 0;
  // The callback counts outputs and answers each one with an Acknowledge header; only the joined
  // segment contains an output, so it runs once.
  link.OnMessage = [&](MLink*) {
    ++outputs;
    message.InitMessage();
    message.Buffer[kPosType] = static_cast<char>(Acknowledge);
    return 1;
  };
  ASSERT_EQ(link.Connect(peer.connectText().c_str(), nullptr), 1);
  for (const char* expected : {"eins", "zwei"}) {
    message.InitMessage();
    message.AppendDataToMessage("Ferrix", 6);
    ASSERT_GT(link.Send(&message, 0xFFFFFFFFul), 0) << link.ErrorText;
    short length = 0;
    char item[16];
    // The first retrieve takes the status, the second the payload, which must match the request in
    // this round.
    ASSERT_EQ(message.RetrieveDataFromMessage(&length, item, sizeof item), 1);
    ASSERT_EQ(message.RetrieveDataFromMessage(&length, item, sizeof item), 1);
    EXPECT_EQ(std::string(item, static_cast<std::size_t>(length)), expected);
  }
  EXPECT_EQ(outputs, 1);
  link.Disconnect();
}

// What the server sends while no request runs is taken without waiting: nothing, a message,
// then the link's end.
TEST(MLink, UnsolicitedMessagesAndTheServersEndAreSeenWithoutWaiting) {
  std::atomic<bool> spoken{false};
  Peer peer([&](int fd) {
    while (!spoken) std::this_thread::yield();
    Peer::writeMessage(fd, reply("0", "bye"));
  });
  MMsg message(65537);
  MLink link(nullptr, &message);
  ASSERT_EQ(link.Connect(peer.connectText().c_str(), nullptr), 1);
  // Nothing is pending, so Unsolicited returns 0 at once and the link stays connected.
  EXPECT_EQ(link.Unsolicited(&message), 0);
  EXPECT_EQ(link.Connected, 1);
  spoken = true;
  ASSERT_TRUE(kesto::testing::waitUntil([&] { return link.Unsolicited(&message) != 0; }));
  // The whole message, header included, is placed in the MMsg, so Used equals the reply's full
  // length.
  EXPECT_EQ(message.Used, static_cast<long>(reply("0", "bye").size()));
  // The peer's script returns after its write and its thread closes the socket, which the next
  // Unsolicited reports as a closed link.
  ASSERT_TRUE(kesto::testing::waitUntil([&] { return link.Unsolicited(&message) != 0; }));
  EXPECT_EQ(link.Connected, 0);
  EXPECT_EQ(link.ErrorText, "Connection closed by the server");
}

TEST(MLink, OversizedOrMissingRepliesFailTheSend) {
  struct Case {
    const char* name;
    std::function<void(int)> script;
  } cases[] = {
      {"oversized",
       [](int fd) {
         Peer::readMessage(fd);
         char prefix[4];
         // 70000 is beyond the 65537 a message may have, so the link must refuse the frame without
         // reading its body.
         putU32(prefix, 70000);
         ::send(fd, prefix, 4, MSG_NOSIGNAL);
       }},
      {"too short",
       [](int fd) {
         Peer::readMessage(fd);
         // Ten bytes are fewer than the 56-byte header, so this message is refused as too short.
         Peer::writeMessage(fd, std::string(10, '\0'));
       }},
      {"closed", [](int fd) { Peer::readMessage(fd); }},
  };
  // Each iteration's Peer is destroyed at the end of the loop body, after the link has connected,
  // so its join does not block.
  for (auto& c : cases) {
    Peer peer(c.script);
    MMsg m(65537);
    MLink link(nullptr, &m);
    ASSERT_EQ(link.Connect(peer.connectText().c_str(), nullptr), 1);
    m.InitMessage();
    EXPECT_LE(link.Send(&m, 0xFFFFFFFFul), 0) << c.name;
    EXPECT_EQ(link.Connected, 0) << c.name;
    EXPECT_FALSE(link.ErrorText.empty()) << c.name;
  }
}

TEST(MLink, RefusedConnectionReportsItsCause) {
  int port;
  {
    Peer peer([](int) {});
    port = std::stoi(peer.connectText().substr(19));
    MMsg m(65537);
    MLink link(nullptr, &m);
    // Connecting lets the peer's thread accept and finish; leaving the block closes the listener,
    // so the port then refuses connections.
    link.Connect(peer.connectText().c_str(), nullptr);  // let the peer finish
  }
  MMsg m(65537);
  MLink link(nullptr, &m);
  const std::string text = "cn_iptcp:127.0.0.1[" + std::to_string(port) + "]";
  EXPECT_EQ(link.Connect(text.c_str(), nullptr), 0);
  EXPECT_NE(link.ErrorText.find("Cannot connect"), std::string::npos);
  // A link that never connected must not report a successful send.
  EXPECT_LE(link.Send(&m, 0xFFFFFFFFul), 0);
}

// A peer that never answers the connection (its queue of connections is full, as on a lost
// network the answer never comes): Connect gives up after its timeout and says so; without
// a timeout it would wait as long as the system retries.
TEST(MLink, ConnectToAPeerThatNeverAnswersEndsWithinTheTimeout) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // With a backlog of 0 and no accept, a few pending connections fill the queue; the 8
  // non-blocking connects below make sure of that.
  ASSERT_EQ(::listen(listener, 0), 0);
  socklen_t len = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  // Fill the queue, which is never accepted from: further connections get no answer.
  std::vector<int> filling;
  for (int i = 0; i < 8; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    filling.push_back(fd);
  }
  MMsg m(65537);
  MLink link(nullptr, &m);
  link.ConnectTimeout = 4000;
  std::chrono::milliseconds clock{0};
  int waits = 0;
  // A real 200 ms poll decides whether the connection completed after all; otherwise the hook
  // spends its whole allowance on the fake clock and reports a timeout.
  link.WaitConnected = [&](int fd, std::chrono::milliseconds most) {
    ++waits;
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, 200) > 0) return 1;  // settled: this one was taken after all
    clock += most;
    return -1;
  };
  const std::string text = "cn_iptcp:127.0.0.1[" + std::to_string(ntohs(addr.sin_port)) + "]";
  EXPECT_EQ(link.Connect(text.c_str(), nullptr), 0);
  // One wait taking the full 4000 ms shows that Connect hands the whole ConnectTimeout to a single
  // wait.
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(clock, std::chrono::milliseconds(4000));
  EXPECT_NE(link.ErrorText.find("no answer within 4000 ms"), std::string::npos) << link.ErrorText;
  EXPECT_EQ(link.Connected, 0);
  for (const int fd : filling) ::close(fd);
  ::close(listener);
}

namespace {

// The link's waits on a fake clock: what the peer has sent is taken at once; when it has
// sent nothing the whole wait passes on the clock.
struct FakeWaits {
  std::chrono::milliseconds clock{0};
  // A zero-timeout poll takes data that has already arrived at once; otherwise the whole allowance
  // passes on the clock and -1 reports that the time ran out.
  int operator()(int fd, std::chrono::milliseconds most) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0) return 1;
    clock += most;
    return -1;
  }
};

bool readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0;
}

std::string payloadOf(MMsg& m) {
  // Rewinding to the end of the header lets the reply be read again from its first item, the
  // status, which is skipped.
  m.ReadPos = kHeaderSize;
  short n = 0;
  char item[64];
  m.RetrieveDataFromMessage(&n, item, sizeof item);
  if (m.RetrieveDataFromMessage(&n, item, sizeof item) != 1) return "<none>";
  return std::string(item, static_cast<std::size_t>(n));
}

void startRequest(MMsg& m, const char* body) {
  m.InitMessage();
  m.Buffer[kPosCode] = 17;
  m.Buffer[kPosType] = Request;
  m.AppendDataToMessage("Ferrix", 6);
  m.AppendDataToMessage(body, static_cast<short>(std::strlen(body)));
}

// A peer that answers each request once the test lets it, with the answers given.
struct SlowPeer {
  std::atomic<int> allowed{0};
  std::vector<std::string> requests;
  std::vector<std::string> acknowledgements;
};

}  // namespace

// A server that says nothing within the timeout: the link says so and stays connected,
// waiting on brings the reply, and nothing is sent again.
TEST(MLink, SilenceWithinTheTimeoutKeepsTheLinkAndWaitingOnBringsTheReply) {
  SlowPeer state;
  int clientFd = -1;
  Peer peer([&](int fd) {
    state.requests.push_back(Peer::readMessage(fd));
    while (state.allowed < 1) std::this_thread::yield();
    // A bare Alive header comes before the reply; Await below must pass over it and return the
    // reply.
    Peer::writeMessage(fd, std::string(makeHeader(0, Alive)));
    Peer::writeMessage(fd, reply("1", "late"));
    Peer::readMessage(fd);  // until the client goes
  });
  MMsg m(65537);
  MLink link(nullptr, &m);
  FakeWaits waits;
  // Records the client's socket so that the test can poll the same descriptor for the late reply.
  link.WaitReadable = [&](int fd, std::chrono::milliseconds most) {
    clientFd = fd;
    return waits(fd, most);
  };
  ASSERT_EQ(link.Connect(peer.connectText().c_str(), nullptr), 1);
  startRequest(m, "eins");
  // The fake clock spends the whole 5000 ms in one wait and returns, yet the request stays pending
  // and the link stays connected.
  EXPECT_EQ(link.Send(&m, 5000), MLink::kNoAnswer);
  EXPECT_EQ(waits.clock, std::chrono::milliseconds(5000));
  EXPECT_EQ(link.Connected, 1);
  EXPECT_TRUE(link.Awaiting());
  EXPECT_NE(link.ErrorText.find("No answer from the server within 5000 ms"), std::string::npos);
  EXPECT_EQ(link.Await(&m, 5000), MLink::kNoAnswer);
  EXPECT_EQ(waits.clock, std::chrono::milliseconds(10000));

  state.allowed = 1;
  // Waiting in real time until the bytes are there means the next zero-time poll in FakeWaits is
  // sure to see them.
  ASSERT_TRUE(kesto::testing::waitUntil([&] { return readable(clientFd); }));
  ASSERT_GT(link.Await(&m, 5000), 0) << link.ErrorText;
  EXPECT_EQ(payloadOf(m), "late");
  EXPECT_FALSE(link.Awaiting());
  link.Disconnect();
  // One request on the wire shows that waiting again never sends it a second time.
  EXPECT_EQ(state.requests.size(), 1u);
}

// A reply given up is dropped when it comes, with the output of its request, unseen; no
// request is sent before it came, and the next one gets its own reply.
TEST(MLink, AReplyGivenUpIsNeverTakenForALaterOne) {
  SlowPeer state;
  Peer peer([&](int fd) {
    state.requests.push_back(Peer::readMessage(fd));
    while (state.allowed < 1) std::this_thread::yield();
    Peer::writeMessage(fd, output("for nobody"));
    state.acknowledgements.push_back(Peer::readMessage(fd));
    Peer::writeMessage(fd, reply("1", "first"));
    state.requests.push_back(Peer::readMessage(fd));
    Peer::writeMessage(fd, reply("1", "second"));
    Peer::readMessage(fd);
  });
  MMsg m(65537);
  MLink link(nullptr, &m);
  int shown = 0;
  // Counts every call; since the only output belongs to the abandoned request, the count must stay
  // 0.
  link.OnMessage = [&](MLink*) {
    ++shown;
    return 1;
  };
  FakeWaits waits;
  // std::ref lets the link share this FakeWaits object rather than a copy.
  link.WaitReadable = std::ref(waits);
  ASSERT_EQ(link.Connect(peer.connectText().c_str(), nullptr), 1);
  startRequest(m, "eins");
  ASSERT_EQ(link.Send(&m, 3000), MLink::kNoAnswer);
  link.Abandon();
  EXPECT_EQ(link.Abandoned(), 1);
  EXPECT_FALSE(link.Awaiting());
  startRequest(m, "zwei");
  // While an abandoned reply is still due, no new request goes out and the link stays connected.
  EXPECT_EQ(link.Send(&m, 3000), MLink::kNotSent);
  EXPECT_EQ(link.Connected, 1);

  state.allowed = 1;
  // Each Unsolicited call reads what has arrived and drops the output and reply of the abandoned
  // request, returning 0, until Abandoned() clears.
  ASSERT_TRUE(kesto::testing::waitUntil([&] {
    EXPECT_EQ(link.Unsolicited(&m), 0);
    return link.Abandoned() == 0;
  }));
  startRequest(m, "zwei");
  // The peer answers only after it has read the request, so a zero-time poll could miss the reply;
  // the default wait is used instead.
  link.WaitReadable = nullptr;  // the peer answers now
  ASSERT_GT(link.Send(&m, 60000), 0) << link.ErrorText;
  EXPECT_EQ(payloadOf(m), "second");
  EXPECT_EQ(shown, 0);
  link.Disconnect();
  ASSERT_EQ(state.acknowledgements.size(), 1u);
  // The dropped output is still acknowledged on the wire, though OnMessage never saw it.
  EXPECT_EQ(state.acknowledgements[0][kPosType], Acknowledge);
  ASSERT_EQ(state.requests.size(), 2u);
  ItemReader second(state.requests[1]);
  second.next();
  EXPECT_EQ(second.next(), "zwei");
}

// Setting the mask to 0 must read back as 0 through Mask().
TEST(qntlog, KeepsTheMask) {
  qntlog::SetMask(0);
  EXPECT_EQ(qntlog::Mask(), 0);
}
