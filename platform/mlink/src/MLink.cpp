/*
 * Implements the message buffer and the TCP link. MMsg holds a header and u16-length items in a
 * fixed buffer; appending writes at Used and retrieving reads from ReadPos, both through the
 * framing helpers. MLink connects a socket, sends each message as a u32-length frame, and reads
 * into a receive buffer that keeps partial frames across timeouts. Send, Await and Unsolicited
 * share awaiting_ and abandoned_: awaiting_ marks a reply still due, abandoned_ counts replies
 * given up whose late arrival must be dropped, and Disconnect clears both along with the buffered
 * bytes.
 */
#include "mlink/MLink.h"

#include "mlink/Frame.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

using namespace kesto::mlink;

namespace {

// Shared by every link in the process; it is read on each trace and set by qntlog::SetMask.
std::atomic<long> g_mask{0};

// Waits until a connection under way has settled: 1 settled, 0 failed, -1 not within
// `most` (a negative `most` waits without limit).
int pollWritable(int fd, std::chrono::milliseconds most) {
  for (;;) {
    pollfd p{fd, POLLOUT, 0};
    const int ready = ::poll(
        &p, 1, most.count() < 0 ? -1 : static_cast<int>(std::min<long long>(most.count(), 0x7FFFFFFF)));
    if (ready > 0) return 1;
    if (ready == 0) return -1;
    if (errno != EINTR) return 0;
  }
}

void trace(const char* direction, const char* buffer, long length) {
  if (g_mask.load() == 0) return;
  std::fprintf(stderr, "mlink %s %ld bytes code %u type %u kind %u\n", direction, length,
               static_cast<unsigned>(static_cast<unsigned char>(buffer[kPosCode])),
               static_cast<unsigned>(static_cast<unsigned char>(buffer[kPosType])),
               static_cast<unsigned>(static_cast<unsigned char>(buffer[kPosKind])));
}

}  // namespace

void qntlog::SetMask(long mask) { g_mask = mask; }

long qntlog::Mask() { return g_mask; }

MMsg::MMsg(long capacity)
    : Buffer(nullptr),
      Scratch(nullptr),
      Capacity(capacity < static_cast<long>(kHeaderSize) ? static_cast<long>(kHeaderSize) : capacity),
      Used(0),
      ReadPos(0) {
  Buffer = new char[static_cast<std::size_t>(Capacity)]();
  Scratch = new char[static_cast<std::size_t>(Capacity)]();
  InitMessage();
}

MMsg::~MMsg() {
  delete[] Buffer;
  delete[] Scratch;
}

void MMsg::InitMessage() {
  // Only the header is zeroed; old item bytes stay in place but lie beyond Used.
  std::memset(Buffer, 0, kHeaderSize);
  Used = kHeaderSize;
  ReadPos = kHeaderSize;
}

int MMsg::AppendDataToMessage(const char* data, short length) {
  // The short is read as unsigned, so a length of -1 means 65535 bytes. A null pointer is accepted
  // only with a length of 0.
  const auto n = static_cast<std::uint16_t>(length);
  if (n != 0 && data == nullptr) return 0;
  std::size_t used = static_cast<std::size_t>(Used);
  if (!appendItem(std::span<char>(Buffer, static_cast<std::size_t>(Capacity)), used,
                  std::string_view(data ? data : "", n)))
    return 0;
  Used = static_cast<long>(used);
  return 1;
}

int MMsg::RetrieveDataFromMessage(short* length, char* buffer, short max) {
  ItemReader reader(std::string_view(Buffer, static_cast<std::size_t>(Used)),
                    static_cast<std::size_t>(ReadPos));
  const auto item = reader.next();
  if (!item) {
    if (length) *length = 0;
    return 0;
  }
  // max is unsigned 16-bit as well. An item longer than max is cut, and ReadPos still moves past
  // the whole item, so the rest is lost.
  const std::size_t limit = static_cast<std::uint16_t>(max);
  const std::size_t n = item->size() < limit ? item->size() : limit;
  if (n != 0 && buffer != nullptr) std::memcpy(buffer, item->data(), n);
  // With no buffer the item is skipped and the length reported is 0.
  if (length) *length = static_cast<short>(buffer ? n : 0);
  ReadPos = static_cast<long>(reader.offset());
  return 1;
}

MLink::MLink(CCmdTarget* owner, MMsg* message)
    : Connected(0), Owner(owner), message_(message), fd_(-1), rx_(new char[kReceiveCapacity]) {}

MLink::~MLink() { Disconnect(); }

void MLink::SetThreading(int) {}

void MLink::SetErrorTrap(short) {}

bool MLink::fail(const std::string& text) {
  ErrorText = text;
  Disconnect();
  return false;
}

// Connects the non-blocking socket: 0 connected, an errno value when refused or failed, -1
// when the peer did not answer within ConnectTimeout.
int MLink::connectWithin(int fd, const addrinfo& address) {
  if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return 0;
  if (errno != EINPROGRESS) return errno;
  int ready = 1;
  // An unlimited ConnectTimeout ignores WaitConnected and polls without a limit.
  if (ConnectTimeout < 0xFFFFFFFFul) {
    const std::chrono::milliseconds most(ConnectTimeout);
    ready = WaitConnected ? WaitConnected(fd, most) : pollWritable(fd, most);
  } else {
    ready = pollWritable(fd, std::chrono::milliseconds(-1));
  }
  if (ready < 0) return -1;
  int error = 0;
  socklen_t length = sizeof error;
  // SO_ERROR holds the outcome of the pending connect once the socket is writable. A failed wait
  // with no error recorded becomes EIO.
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
  if (ready == 0 && error == 0) return EIO;
  return error;
}

int MLink::Connect(const char* connect, const char* second) {
  Disconnect();
  ErrorText.clear();
  const std::string text = connect ? connect : "";
  static constexpr std::string_view scheme = "cn_iptcp:";
  const auto open = text.find('[');
  const auto close = text.find(']');
  // For example, cn_iptcp:db[7000] gives host db and port 7000. A text with anything after ], or
  // with ] before [, is refused.
  if (text.compare(0, scheme.size(), scheme) != 0 || open == std::string::npos ||
      close == std::string::npos || close < open || close + 1 != text.size()) {
    ErrorText = "Unknown connect text: " + text;
    return 0;
  }
  const std::string host = text.substr(scheme.size(), open - scheme.size());
  const std::string port = text.substr(open + 1, close - open - 1);
  // The port must be one to five digits; the second connect text is not used.
  if (host.empty() || port.empty() || port.find_first_not_of("0123456789") != std::string::npos ||
      port.size() > 5) {
    ErrorText = "Unknown connect text: " + text;
    return 0;
  }

  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (const int rc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0) {
    ErrorText = "Cannot resolve " + host + ": " + ::gai_strerror(rc);
    return 0;
  }
  std::string why = "no address";
  // Each resolved address is tried in turn until one connects, and why keeps the last failure for
  // the message.
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) {
      why = std::strerror(errno);
      continue;
    }
    if (const int error = connectWithin(fd, *a); error != 0) {
      why = error > 0 ? std::strerror(error) : "no answer within " + std::to_string(ConnectTimeout) + " ms";
      ::close(fd);
      continue;
    }
    // The waits of a request are done by polling; the reads and writes themselves block.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    fd_ = fd;
    break;
  }
  ::freeaddrinfo(found);
  if (fd_ < 0) {
    ErrorText = "Cannot connect to " + host + "[" + port + "]: " + why;
    return 0;
  }
  Connected = 1;
  return 1;
}

namespace {

// Sends the length prefix and the message with one system call where the socket takes
// it all (a second segment per message would cost a round of the peer's wake-ups).
bool sendFrame(int fd, const char* prefix, const char* data, std::size_t n) {
  iovec parts[2] = {{const_cast<char*>(prefix), 4}, {const_cast<char*>(data), n}};
  iovec* part = parts;
  int count = 2;
  while (count > 0) {
    msghdr header{};
    header.msg_iov = part;
    header.msg_iovlen = static_cast<std::size_t>(count);
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE.
    const ssize_t sent = ::sendmsg(fd, &header, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    auto left = static_cast<std::size_t>(sent);
    // Drops the parts sent in full and moves into the part sent only in part. If 2 of the 4 prefix
    // bytes went, the prefix part shrinks to its last 2 bytes and both parts are sent again.
    while (count > 0 && left >= part->iov_len) {
      left -= part->iov_len;
      ++part;
      --count;
    }
    if (count > 0) {
      part->iov_base = static_cast<char*>(part->iov_base) + left;
      part->iov_len -= left;
    }
  }
  return true;
}

// Waits until fd is readable in real time: 1 ready, 0 failed, -1 timed out.
int pollReadable(int fd, std::chrono::milliseconds most) {
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    // Never called with an unlimited timeout, because waitReadable returns before that, so no -1
    // case is needed here.
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(most.count(), 0x7FFFFFFF)));
    if (ready > 0) return 1;
    if (ready == 0) return -1;
    if (errno != EINTR) return 0;
  }
}

bool sendMessage(int fd, const MMsg& m) {
  char prefix[4];
  putU32(prefix, static_cast<std::uint32_t>(m.Used));
  trace("send", m.Buffer, m.Used);
  return sendFrame(fd, prefix, m.Buffer, static_cast<std::size_t>(m.Used));
}

}  // namespace

// A timeout of 0xFFFFFFFF or more waits without limit: the read itself blocks then.
int MLink::waitReadable(unsigned long timeout) {
  if (timeout >= 0xFFFFFFFFul) return 1;
  const std::chrono::milliseconds most(timeout);
  return WaitReadable ? WaitReadable(fd_, most) : pollReadable(fd_, most);
}

// Reads until the receive buffer holds at least `wanted` bytes; whatever else the socket
// has ready comes along, so that a message usually takes one system call.
int MLink::fill(std::size_t wanted, unsigned long timeout) {
  // Compacts only when the wanted bytes would not fit after rxStart_. Since kReceiveCapacity holds
  // the prefix and the largest message, a whole frame always fits once it is moved to the start.
  if (rxStart_ > 0 && rxStart_ + wanted > kReceiveCapacity) {
    std::memmove(rx_.get(), rx_.get() + rxStart_, rxEnd_ - rxStart_);
    rxEnd_ -= rxStart_;
    rxStart_ = 0;
  }
  while (rxEnd_ - rxStart_ < wanted) {
    const int ready = waitReadable(timeout);
    if (ready <= 0) return ready;
    // recv takes all the room left, so bytes of the next message may come along and stay buffered.
    const ssize_t got = ::recv(fd_, rx_.get() + rxEnd_, kReceiveCapacity - rxEnd_, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return 0;
    rxEnd_ += static_cast<std::size_t>(got);
  }
  return 1;
}

int MLink::receive(MMsg* message, unsigned long timeout) {
  // A message that has begun to come is taken whole later; what came stays buffered.
  int rc = fill(4, timeout);
  if (rc < 0) return -1;
  if (rc == 0) {
    fail("Connection closed by the server");
    return 0;
  }
  const std::uint32_t n = getU32(rx_.get() + rxStart_);
  // The length is checked before waiting for the body. A length under the 56-byte header, over
  // 65537, or beyond the message's capacity ends the link.
  if (!validMessageLength(n) || n > static_cast<std::uint32_t>(message->Capacity)) {
    fail("Message of " + std::to_string(n) + " bytes from the server rejected");
    return 0;
  }
  // Each fill gets the full timeout again, so one message can take up to twice the timeout to
  // arrive.
  rc = fill(4 + std::size_t{n}, timeout);
  if (rc < 0) return -1;
  if (rc == 0) {
    fail("Connection closed by the server");
    return 0;
  }
  std::memcpy(message->Buffer, rx_.get() + rxStart_ + 4, n);
  rxStart_ += 4 + std::size_t{n};
  // An empty buffer is rewound so that later messages start at offset 0.
  if (rxStart_ == rxEnd_) rxStart_ = rxEnd_ = 0;
  message->Used = static_cast<long>(n);
  message->ReadPos = kHeaderSize;
  trace("recv", message->Buffer, message->Used);
  return 1;
}

bool MLink::acknowledge(MMsg* message, bool deliver) {
  // Server output: the callback leaves the acknowledgement in the message.
  if (deliver && OnMessage) {
    OnMessage(this);
  } else {
    message->InitMessage();
    // A bare acknowledgement: code 21, type 6, the zeroed header and no items.
    message->Buffer[kPosCode] = static_cast<char>(kAcknowledgeCode);
    message->Buffer[kPosType] = static_cast<char>(Acknowledge);
  }
  if (sendMessage(fd_, *message)) return true;
  fail("Cannot send to the server: " + std::string(std::strerror(errno)));
  return false;
}

long MLink::awaitReply(MMsg* message, unsigned long timeout) {
  for (;;) {
    const int rc = receive(message, timeout);
    // awaiting_ stays true, so Await can wait on for the same reply.
    if (rc < 0) {
      ErrorText = "No answer from the server within " + std::to_string(timeout) + " ms";
      return kNoAnswer;
    }
    if (rc == 0) return 0;
    const auto type = static_cast<std::uint8_t>(message->Buffer[kPosType]);
    // Alive loops to a fresh receive, which restarts the timeout.
    if (type == Alive) continue;
    if (type == Output) {
      // Output of a request given up is acknowledged but shown to nobody.
      if (!acknowledge(message, abandoned_ == 0)) return 0;
      continue;
    }
    // Replies come in the order of the requests; code 0 is the server's own farewell.
    if (abandoned_ > 0 && message->Buffer[kPosCode] != 0) {
      // For example, with two replies given up, the next two replies are dropped and the third is
      // the one awaited.
      --abandoned_;
      continue;
    }
    awaiting_ = false;
    return 1;
  }
}

long MLink::Send(MMsg* message, unsigned long timeout) {
  if (message == nullptr) message = message_;
  if (!Connected || fd_ < 0) {
    ErrorText = "Not connected";
    return 0;
  }
  // A reply still awaited is given up here. abandoned_ is then at least 1, so such a Send always
  // returns kNotSent.
  if (awaiting_) Abandon();
  if (abandoned_ > 0) {
    ErrorText = "The server has not answered a request that was given up; nothing was sent";
    return kNotSent;
  }
  if (!sendMessage(fd_, *message)) {
    fail("Cannot send to the server: " + std::string(std::strerror(errno)));
    return 0;
  }
  awaiting_ = true;
  return awaitReply(message, timeout);
}

long MLink::Await(MMsg* message, unsigned long timeout) {
  if (message == nullptr) message = message_;
  // Also returns 0 when nothing is awaited, with the same error text.
  if (!Connected || fd_ < 0 || !awaiting_) {
    ErrorText = "Not connected";
    return 0;
  }
  return awaitReply(message, timeout);
}

void MLink::Abandon() {
  if (!awaiting_) return;
  awaiting_ = false;
  ++abandoned_;
}

int MLink::Unsolicited(MMsg* message) {
  if (message == nullptr) message = message_;
  for (;;) {
    if (!Connected || fd_ < 0) return 0;
    // Only an empty buffer needs the zero-wait poll, because buffered bytes are already a message
    // that has begun.
    if (rxStart_ == rxEnd_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 0) <= 0) return 0;
    }
    // A server that speaks unasked sends a whole message before it ends the link.
    constexpr unsigned long kRestOfMessageMs = 1000;
    const int rc = receive(message, kRestOfMessageMs);
    // Unlike in Send, a timeout here ends the link, since a message that has begun must come
    // whole.
    if (rc < 0) fail("Timeout waiting for the server");
    if (rc <= 0) return -1;
    const auto type = static_cast<std::uint8_t>(message->Buffer[kPosType]);
    if (type == Alive) continue;
    if (abandoned_ > 0 && type == Output) {
      if (!acknowledge(message, false)) return -1;
      continue;
    }
    if (abandoned_ > 0 && type == Reply && message->Buffer[kPosCode] != 0) {
      --abandoned_;
      continue;
    }
    // Any other message is handed to the caller, output included, without being acknowledged here.
    return 1;
  }
}

void MLink::Disconnect() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  // Buffered bytes and the reply bookkeeping belong to the old socket, so a new Connect starts
  // clean.
  rxStart_ = rxEnd_ = 0;
  awaiting_ = false;
  abandoned_ = 0;
  Connected = 0;
}

void MLink::FreeConnection(MConnect*) { Disconnect(); }
