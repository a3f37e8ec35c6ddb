// The connection handle record: settings, transport, framing, statements and options.
#pragma once

#include "ClientText.h"
#include "Deadline.h"
#include "Errors.h"
#include "PreparedStore.h"
#include "ReplyReader.h"
#include "RequestWriter.h"
#include "Transport.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kesto::odbc {

struct Environment;
struct Statement;

enum ConnectionFlag : std::uint32_t { Connected = 1, ReadOnly = 2, Autocommit = 4 };
enum class TransportKind : std::uint32_t { Tcp = 0, SharedMemory = 1 };

// A connect that failed, kept for a moment: a client that at once tries the same connection
// string again on the same thread (pyodbc falls back from SQLDriverConnectW to
// SQLDriverConnect after any failure, and the driver manager loads the driver anew for it)
// gets the same answer once instead of a second connection, a second refusal and a second
// wait: a refused or timed-out login is answered within its bound once for the whole attempt.
class FailedLogin {
 public:
  static constexpr std::chrono::milliseconds kRetryWindow{1000};

  struct Answer {
    int code = 0;  // 0: not a repetition
    std::string text;
  };
  void remember(const std::u16string& connectionString, Answer answer, Clock::time_point now);
  // The answer of the attempt that failed when this one repeats it at once; either way the
  // attempt is forgotten.
  Answer repeatedBy(const std::u16string& connectionString, Clock::time_point now);

  // The one of the calling thread: another thread's first attempt is never answered by it.
  static FailedLogin& ofThread();

 private:
  // Nothing to destroy: a thread_local of a library that the driver manager loads and unloads
  // must leave nothing to run at thread exit. The connection string is kept as its hash and
  // length, the answer's text up to a bound.
  std::size_t stringHash_ = 0;
  std::size_t stringLength_ = 0;
  int code_ = 0;  // 0: nothing held
  std::array<char, 512> text_{};
  std::size_t textLength_ = 0;
  Clock::time_point at_{};
};

struct Connection : HandleBase {
  static constexpr std::size_t kStatementSlots = 1024;
  static constexpr std::size_t kMaxStatements = kStatementSlots - 1;

  explicit Connection(Environment* env);
  ~Connection();

  std::uint32_t flags = Autocommit;
  std::vector<std::pair<std::uint16_t, SQLULEN>> statementOptions;
  std::u16string dsn, user, password, nameSpace, serverVersion, driver, host, port, clientId;
  TransportKind transportKind = TransportKind::Tcp;
  std::unique_ptr<Transport> transport;
  RequestWriter writer;
  ReplyReader reader;
  std::uint32_t sequence = 0;
  Environment* environment = nullptr;
  std::array<Statement*, kStatementSlots> statements{};
  std::uint32_t statementIdCounter = 0;
  std::uint16_t unicode = 0;
  // The client's narrow text; the connection string's or data source's "CodePage" decides
  // (codePageChosen), else the locale.
  NarrowText narrowText = localeNarrowText();
  bool codePageChosen = false;
  // A CodePage value the driver does not serve: connecting fails with it named.
  std::u16string unknownCodePage;
  // Keys of the last connection string the driver does not know ("uid" for "UID"): named in
  // the error when connecting fails, in a warning when it succeeds.
  std::vector<std::u16string> unknownKeys;
  std::uint16_t protocolWord = 1;
  std::uint16_t loginWord = 1;
  std::uint16_t delimitedIdentifiers = 0;
  bool queryTimeoutEnabled = true;
  bool staticCursors = false;
  bool blobSupport = true;
  std::uint32_t loginTimeoutSeconds = 10;
  std::size_t statementCount = 0;
  std::uint32_t isolationLevel = 1;
  std::uint16_t cursorNameCounter = 0;
  PreparedStore preparedStore;
  // Idle readers that statements borrow for their lifetime.
  std::vector<std::unique_ptr<ReplyReader>> readerPool;
  // The last connect failed because the login timeout ran out.
  bool loginTimedOut = false;
  // Options set before the connection existed on the server, sent after login.
  bool autocommitPending = false;
  bool isolationPending = false;
  bool accessModePending = false;

  bool connected() const { return flags & Connected; }
  Timeout loginTimeout() const { return Timeout::of(loginTimeoutSeconds); }

  // Settings.
  void parseConnectionString(std::u16string_view text);
  void readDataSourceSettings();
  // The key CodePage of the connection string or data source: "" leaves the choice open.
  void chooseCodePage(const std::u16string& value);

  // Transport, login and the DSN switches; 0, 1 (unknown keys passed over) or -1 with the
  // code stored.
  SQLRETURN connect();

  // Statement registry.
  void registerStatement(Statement* statement);
  void unregisterStatement(Statement* statement);
  SQLRETURN applyStatementOption(std::uint16_t option, SQLULEN value);

  // Connection-level requests.
  SQLRETURN disconnect();
  SQLRETURN transact(int type);
  // 0 isolation (RU/RC), 1 autocommit (AN/AF), 2 access mode (RO/RW); no reply is read.
  SQLRETURN setTransactionOption(int option);
  std::string fetchServerErrorText(int errorCode);
  // The server's text for a code (OE) while the link is up, also before login; "" when none.
  std::string serverErrorText(int errorCode);

  // Numbers and begins a request in the writer.
  void beginRequest(std::string_view requestCode, std::uint32_t statementId = 0);
  // Sends the request begun last; for requests without a reply.
  int send(Timeout timeout);
  // Sends it and receives its reply: the return code, a transport code, 452 or 413.
  // A link that can no longer be trusted (452, 413, a transport failure) is dropped.
  int exchange(Timeout timeout);
  // The same, receiving into a statement's reader.
  int exchange(Timeout timeout, ReplyReader& into);
  // Receives the reply to the request sent last.
  int receive(Timeout timeout, ReplyReader& into, bool raw = false);
  // A request built beside the one in the connection's writer (a long-value chunk): raw
  // 4-byte handle and data, answered into the connection's own reader. 461 when sending fails.
  int sideExchange(std::string_view requestCode, std::uint32_t statementId, std::uint32_t handle,
                   const std::uint8_t* data, std::size_t length, Timeout timeout);
  std::unique_ptr<ReplyReader> borrowReader();
  void returnReader(std::unique_ptr<ReplyReader> r);
  // Closes the transport and clears the connected flag, without a request.
  void dropLink();

  // The statement whose request is out and whose reply is awaited (0 = none). SQLCancel,
  // called on another thread meanwhile, sends CC for it beside the waiting thread.
  std::atomic<std::uint32_t> busyStatement{0};
  // CC for a running statement from another thread, on a writer of its own; false when
  // there is no TCP link.
  bool sendCancel(std::uint32_t statementId);
  // SQLCancel asked to stop the statement since its last request began.
  bool cancelRequested(std::uint32_t statementId) const { return cancelledStatement_.load() == statementId; }

  // The next batch of a statement's rows, asked for while it converts the batch it holds;
  // any other request first reads that reply into the statement's spare reader.
  void sendAhead(Statement& statement, std::string_view requestCode);
  void settleAhead();

  // A request of a parameter array whose reply is still to come while the next one goes
  // out: holdReply() keeps the request sent last as it; receiveHeld() reads its reply, which
  // comes before that of any request sent after it. The reply may still be awaited when
  // the application gets control back (values given at execution): a request of another
  // statement first has the owner read it (settleHeld).
  void holdReply(Statement& owner);
  bool holdsReply() const { return heldSequence_ != 0; }
  int receiveHeld(Timeout timeout, ReplyReader& into);
  // The owner of a held reply reads it, when the request going out is another statement's.
  void settleHeldOf(std::uint32_t statementId);
  // A statement going away reads its held reply first.
  void forgetHeld(const Statement& owner);

 private:
  SQLRETURN connectLink();
  int login(const Deadline& deadline);
  // Held while bytes go out and while the transport is replaced, so that a cancel from
  // another thread neither interleaves with a request nor uses a transport being dropped.
  std::mutex linkMutex_;
  // The server answered the handshake of the login under way.
  bool handshakeAnswered_ = false;
  std::uint32_t pendingSequence_ = 0;
  std::uint32_t pendingStatement_ = 0;
  // The reply of a request whose wait timed out, still to come and to be passed over
  // (0 = none); its statement was told to stop.
  std::uint32_t staleSequence_ = 0;
  std::uint32_t staleStatement_ = 0;
  // Reads and drops the stale reply; false when it does not come (the link is then dropped).
  bool passOverStaleReply(Timeout timeout, ReplyReader& into);
  // CC on any link, from the thread that owns the link.
  bool writeCancel(std::uint32_t statementId);
  // The statement SQLCancel told to stop (0 = none): the error its reply brings is the cancel.
  std::atomic<std::uint32_t> cancelledStatement_{0};
  // The statement whose fetch is ahead, unread (null = none), and that request's numbers.
  Statement* aheadOwner_ = nullptr;
  std::uint32_t aheadSequence_ = 0;
  std::uint32_t aheadStatement_ = 0;
  std::uint32_t heldSequence_ = 0;
  std::uint32_t heldStatement_ = 0;
  Statement* heldOwner_ = nullptr;
  // The link is gone: the reply ahead never comes.
  void loseAhead();
  // What the server said when it ended the link (Transport::lastWord), kept for the
  // failures that follow until the next connect; and its reading when a send failed.
  std::string closedBecause_;
  void readLastWord();
};

// Error of a transport, framing or decoding step: the link is no longer in step.
bool breaksLink(int code);

}  // namespace kesto::odbc
