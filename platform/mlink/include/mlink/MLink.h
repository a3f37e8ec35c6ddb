// The message link: MMsg (a message buffer with data items), MLink (a connection that
// sends a request and waits for its reply, answering server output on the way) and
// qntlog (the trace mask). The framing is in <mlink/Frame.h>.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

// Owner of a link; the library derives its link holder from it.
class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;
};

// Connection handle of the original interface; not used by this link.
class MConnect;
struct addrinfo;

class MMsg {
 public:
  explicit MMsg(long capacity);
  virtual ~MMsg();
  MMsg(const MMsg&) = delete;
  MMsg& operator=(const MMsg&) = delete;

  // Zeroes the header, drops all items and resets the read position.
  void InitMessage();
  // Appends one item; the length is taken as unsigned 16-bit. 1 on success, 0 (nothing
  // written) when the item does not fit the capacity.
  int AppendDataToMessage(const char* data, short length);
  // Takes the next item of the message: copies at most `max` bytes (unsigned 16-bit) to
  // `buffer` and sets *length to the count copied; the rest of a longer item is skipped.
  // 1 on success, 0 when no item is left or the message is malformed.
  int RetrieveDataFromMessage(short* length, char* buffer, short max);

  char* Buffer;   // the message: header, then items
  char* Scratch;  // a second buffer of the same capacity for the caller's own use
  long Capacity;
  long Used;     // bytes of Buffer in use
  long ReadPos;  // where RetrieveDataFromMessage takes the next item
};

class MLink {
 public:
  MLink(CCmdTarget* owner, MMsg* message);
  virtual ~MLink();
  MLink(const MLink&) = delete;
  MLink& operator=(const MLink&) = delete;

  void SetThreading(int on);
  void SetErrorTrap(short on);
  // "cn_iptcp:HOST[PORT]"; nonzero when connected, else 0 and ErrorText set. A server that
  // does not take the connection within ConnectTimeout milliseconds (a lost network, a peer
  // that never answers) fails it; 0xFFFFFFFF or more waits as long as the system does.
  int Connect(const char* connect, const char* second);
  unsigned long ConnectTimeout = 0xFFFFFFFFul;
  // Sends the used part of the message and waits for the reply, which then stands in
  // the message. Server output met on the way is put into the message, handed to
  // OnMessage, and what the callback left in the message (the acknowledgement) is sent.
  // > 0 on success; 0 on a transport error (ErrorText set, link disconnected);
  // kNoAnswer when the server said nothing for `timeout` milliseconds: the link stays
  // connected and still awaits the reply, which Await waits on and Abandon gives up.
  // Every message of the server (output, alive) starts the timeout anew. A timeout of
  // 0xFFFFFFFF or more waits without limit. A request sent while a reply is awaited gives
  // that reply up. While a reply given up has not come, nothing is sent (kNotSent): the
  // server, still at that request, would take the new one for the acknowledgement of its
  // output; Unsolicited takes the late reply when it comes.
  long Send(MMsg* message, unsigned long timeout);
  static constexpr long kNoAnswer = -1;
  static constexpr long kNotSent = -2;
  // Waits on for the awaited reply; results as Send. 0 when no reply is awaited.
  long Await(MMsg* message, unsigned long timeout);
  // Gives up the awaited reply: it is read and dropped when it comes, never taken as the
  // reply of a later request; output that comes with it is acknowledged unseen.
  void Abandon();
  bool Awaiting() const { return awaiting_; }
  // Replies given up and not come yet.
  int Abandoned() const { return abandoned_; }
  // What the server sent while no request ran, without waiting for it: 0 nothing; 1 a
  // message, which then stands in `message`; -1 the server ended the link (ErrorText set,
  // link disconnected).
  int Unsolicited(MMsg* message);
  void Disconnect();
  void FreeConnection(MConnect* connection = nullptr);

  int Connected;
  CCmdTarget* Owner;
  std::function<int(MLink*)> OnMessage;
  std::string ErrorText;
  // How the link waits for the server's bytes: 1 readable, 0 failed, -1 nothing came
  // within `most` (never asked to wait without limit). Empty: poll in real time. Tests put
  // a fake clock behind it.
  std::function<int(int fd, std::chrono::milliseconds most)> WaitReadable;
  // How Connect waits for a connection under way: 1 settled (taken or refused), 0 failed,
  // -1 not within `most`. Empty: poll in real time.
  std::function<int(int fd, std::chrono::milliseconds most)> WaitConnected;

 private:
  // A length prefix and the largest message.
  static constexpr std::size_t kReceiveCapacity = 4 + 65537;

  bool fail(const std::string& text);
  int connectWithin(int fd, const addrinfo& address);
  // 1 a message stands in `message`; 0 failed (link disconnected); -1 nothing within the
  // timeout (nothing taken, link kept).
  int receive(MMsg* message, unsigned long timeout);
  // 1 when the receive buffer holds `wanted` bytes, 0 closed or failed, -1 timed out.
  int fill(std::size_t wanted, unsigned long timeout);
  int waitReadable(unsigned long timeout);
  // Reads until the awaited reply stands in the message: answers output, skips alive
  // messages and drops the replies given up before it.
  long awaitReply(MMsg* message, unsigned long timeout);
  bool acknowledge(MMsg* message, bool deliver);

  MMsg* message_;
  int fd_;
  // Bytes received and not taken yet: rx_[rxStart_, rxEnd_).
  std::unique_ptr<char[]> rx_;
  std::size_t rxStart_ = 0;
  std::size_t rxEnd_ = 0;
  bool awaiting_ = false;
  int abandoned_ = 0;
};

class qntlog {
 public:
  // Nonzero: the link writes a one-line trace of every message to stderr.
  static void SetMask(long mask);
  static long Mask();
};
