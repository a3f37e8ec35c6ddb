/*
 * Carries the object requests of this library to the server over one message link. Each request
 * fills the shared message with a header, the namespace item and the body item, then sends it. If
 * the server stays silent, the user is asked again and again whether to keep waiting. The reply's
 * status item and payload item are then parsed, and a failing status's error list is turned into
 * texts by further requests that reuse the same message. Connect must come first: the first
 * request after it counts as part of connecting. Lost-link text, the greeting flag and the busy
 * flag are kept between calls.
 */
#include <kestoobject/ServerLink.h>

#include <kestoobject/ErrorTexts.h>
#include <kestoobject/ListReaders.h>
#include <kestoobject/ModuleState.h>

#include <mlink/Frame.h>
#include <services/Locale.h>
#include <services/MessageBox.h>
#include <services/Timers.h>
#include <text/CodePage.h>
#include <text/Numbers.h>

#include <algorithm>
#include <utility>

namespace kesto::object {

namespace {

// Every request carries this all-ones value in its process field.
constexpr std::uint32_t kProcessPseudoHandle = 0xFFFFFFFF;
// Buffer offset of the status item's 16-bit length. The status bytes start two bytes later, at
// kPosStatus.
constexpr std::size_t kPosStatusLength = 56;
constexpr std::size_t kPosStatus = 58;

// Local 8-bit text is widened first and then encoded as UTF-8.
std::string ansiToUtf8(std::string_view ansi) { return text::utf16ToUtf8(text::toWide(ansi)); }

// The text with its "%d" replaced by the whole seconds of the wait (at least 1).
std::string formatSeconds(std::string_view text, std::chrono::milliseconds wait) {
  const auto at = text.find("%d");
  // Rounds to the nearest second and never goes below 1. For example, 1499 ms gives 1, 1500 ms
  // gives 2 and 200 ms gives 1. The text is expected to contain "%d".
  const long long seconds = std::max<long long>((wait.count() + 500) / 1000, 1);
  return std::string(text.substr(0, at)) + std::to_string(seconds) + std::string(text.substr(at + 2));
}

}  // namespace

ServerLink::ServerLink()
    : encode_(std::make_unique<std::uint8_t[]>(kBufferSize)),
      decode_(std::make_unique<std::uint8_t[]>(kBufferSize)),
      message_(std::make_unique<MMsg>(kMessageCapacity)),
      link_(std::make_unique<MLink>(this, message_.get())) {
  // The link's incoming messages go to this object, which the link holds as its owner.
  link_->OnMessage = [this](MLink* link) { return OnLinkMessage(link); };
  // The waits for the server go by the process's clock, which tests replace.
  link_->WaitReadable = [](int fd, std::chrono::milliseconds most) {
    return services::timers().clock().waitReadable(fd, most);
  };
  link_->SetThreading(1);
  link_->SetErrorTrap(1);
  // Reserves room for a whole buffer's worth of wide characters up front.
  wide_.reserve(kBufferSize / sizeof(char16_t));
}

ServerLink::~ServerLink() {
  // Disconnects only a live link, then drops the output target's reference if one was set.
  if (link_->Connected) link_->Disconnect();
  if (outputTarget_) outputTarget_->Release();
}

int ServerLink::Connect(std::string_view connectText) {
  // Resets the lost-link state so a message from an earlier connection is not shown for this one.
  lostText_.clear();
  lostBoxShown_ = false;
  // An empty connect text returns 0 without trying and without setting an error.
  if (connectText.empty()) return 0;
  const std::string text(connectText);
  const std::chrono::milliseconds wait = services::serverAnswerWait();
  // The wait is clamped to fit an unsigned 32-bit value below the all-ones value.
  link_->ConnectTimeout = static_cast<unsigned long>(std::min<long long>(wait.count(), 0xFFFFFFFEll));
  const int connected = link_->Connect(text.c_str(), nullptr);
  // The link's own words name the address.
  if (!connected && link_->ErrorText.find("no answer within") != std::string::npos)
    Fail(kErrorClient, formatSeconds(kNoAnswerToConnect, wait) + ": " + link_->ErrorText);
  // Marks the next Send as the greeting of this connection.
  greeting_ = connected != 0;
  return connected;
}

void ServerLink::FreeConnection() {
  // Also forgets the lost-link text, so NotConnected falls back to its plain message afterward.
  link_->FreeConnection(nullptr);
  lostText_.clear();
  lostBoxShown_ = false;
}

int ServerLink::NotConnected() {
  auto& state = moduleState();
  // After a loss, the box appears only once. Later calls only set the error text and return 0
  // quietly. Without a recorded loss, every call shows the box.
  if (!lostText_.empty()) {
    state.LastErrorText = lostText_;
    if (lostBoxShown_) return 0;
    lostBoxShown_ = true;
  } else {
    state.LastErrorText = std::string(text(TextId::NotConnected));
  }
  services::messageBox(kSendFailed, text(TextId::Title), MB_ICONSTOP | MB_TASKMODAL);
  return 0;
}

int ServerLink::LinkBroke() {
  // Prefers the link's own error text and falls back to kSendFailed when the link gives none.
  lostText_ = "\n" + std::string(text(TextId::NotConnected)) + "\n" +
              (link_->ErrorText.empty() ? std::string(kSendFailed) : link_->ErrorText);
  // The link library may still count a link whose peer is gone as connected.
  if (link_->Connected) link_->Disconnect();
  moduleState().LastErrorText = lostText_;
  // Returns 0 so callers can pass it straight on as a failed request.
  return 0;
}

bool ServerLink::IsFarewell() const {
  const MMsg& m = *message_;
  // A farewell is a reply with code 0 that carries trailing text, in a message at least one header
  // long.
  return m.Used >= static_cast<long>(mlink::kHeaderSize) && m.Buffer[mlink::kPosCode] == 0 &&
         static_cast<std::uint8_t>(m.Buffer[mlink::kPosType]) == mlink::Reply &&
         mlink::getU16(m.Buffer + mlink::kPosTrailing) != 0;
}

int ServerLink::PlaceGivenAway() {
  lostText_ = std::string(text(TextId::NotConnected)) + ": " + ansiToUtf8(ReadTrailingText());
  // Newlines become spaces so the server's farewell reads as one line after the prefix.
  std::replace(lostText_.begin(), lostText_.end(), '\n', ' ');
  link_->Disconnect();
  moduleState().LastErrorText = lostText_;
  return 0;
}

bool ServerLink::LostWhileIdle() {
  // A result of 0 means nothing arrived while idle. A positive result is a message, and a negative
  // one is a broken link.
  const int got = link_->Unsolicited(message_.get());
  if (got == 0) return false;
  if (got > 0 && IsFarewell())
    PlaceGivenAway();
  else
    LinkBroke();
  return true;
}

bool ServerLink::IsConnected() const { return link_->Connected != 0; }

// Overwrites both the text and the code and clears nothing else.
void ServerLink::Fail(std::uint16_t code, std::string_view text) {
  auto& state = moduleState();
  state.LastErrorText = std::string(text);
  state.LastErrorCode = code;
}

// Writes the header and both items and sends. 1 when the reply stands in the message,
// 0 when it could not be built (last error set), -1 when Send failed.
int ServerLink::Send(std::uint8_t code, std::uint8_t kind, Bytes body) {
  // Because busy_ is set for the whole send-and-wait, a nested call is refused here instead of
  // reusing the message.
  if (busy_) {
    // An output handler calling back into the Factory would overwrite this request.
    Fail(kErrorClient, kRequestInProgress);
    return 0;
  }
  MMsg& m = *message_;
  m.InitMessage();
  m.Buffer[mlink::kPosKind] = static_cast<char>(kind);
  m.Buffer[mlink::kPosCode] = static_cast<char>(code);
  m.Buffer[mlink::kPosType] = static_cast<char>(mlink::Request);
  mlink::putU32(m.Buffer + mlink::kPosProcess, kProcessPseudoHandle);
  // Sizes are checked before the casts to short. An item over kMaxItem, or one the message cannot
  // hold, fails as too large and nothing is sent.
  if (namespace_.size() > mlink::kMaxItem || body.size() > mlink::kMaxItem ||
      !m.AppendDataToMessage(namespace_.data(), static_cast<short>(namespace_.size())) ||
      !m.AppendDataToMessage(reinterpret_cast<const char*>(body.data()), static_cast<short>(body.size()))) {
    Fail(kErrorClient, kRequestTooLarge);
    return 0;
  }
  // The link waits without limit only while the server shows it is at work: silence for
  // the answer wait asks the user, who waits on or gives the request up (never sent again).
  const std::chrono::milliseconds wait = services::serverAnswerWait();
  const auto waitMs = static_cast<unsigned long>(std::min<long long>(wait.count(), 0xFFFFFFFEll));
  // From here on, every return path clears busy_ first.
  busy_ = true;
  long sent = link_->Send(&m, waitMs);
  // Counts the total silence shown to the user. With a 30 s wait, the first question says 30 and
  // the second says 60.
  std::chrono::milliseconds waited = wait;
  // The first request of a connection is part of connecting: a server that does not answer
  // it is not reached, and the connection ends without a question (it is made anew, so
  // nothing is sent twice).
  const bool greeting = std::exchange(greeting_, false);
  if (sent == MLink::kNoAnswer && greeting) {
    link_->Disconnect();
    busy_ = false;
    Fail(kErrorClient, formatSeconds(kNoAnswerToConnect, waited));
    return kGaveUp;
  }
  while (sent == MLink::kNoAnswer) {
    if (!WaitOn(waited)) {
      // After Cancel, the link is told to abandon the request. EarlierUnanswered then refuses new
      // requests while the link still counts it.
      link_->Abandon();
      busy_ = false;
      Fail(kErrorClient, formatSeconds(kGivenUp, waited));
      return kGaveUp;
    }
    // Retry keeps waiting for the same reply; the request is not sent again.
    sent = link_->Await(&m, waitMs);
    waited += wait;
  }
  busy_ = false;
  // kNotSent reports that the link would not send because an earlier request was still unanswered.
  if (sent == MLink::kNotSent) {
    Fail(kErrorClient, kEarlierUnanswered);
    return kGaveUp;
  }
  return sent > 0 ? 1 : -1;
}

bool ServerLink::WaitOn(std::chrono::milliseconds waited) {
  // Only the Retry button returns true. Cancel is the default button, so a plain Enter gives the
  // request up.
  return services::messageBox(formatSeconds(kNoAnswerQuestion, waited), text(TextId::Title),
                              MB_RETRYCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2 | MB_TASKMODAL) == IDRETRY;
}

bool ServerLink::EarlierUnanswered() {
  if (link_->Abandoned() == 0) return false;
  Fail(kErrorClient, kEarlierUnanswered);
  return true;
}

int ServerLink::Request(std::uint8_t code, Bytes body) {
  // The text is cleared first, so a 0 result with empty text means the error was set elsewhere,
  // for example through Fail's code only.
  auto& state = moduleState();
  state.LastErrorText.clear();
  if (!IsConnected()) return NotConnected();
  // Checks run in a fixed order: a live link, then any loss while idle, then an abandoned request.
  // Each returns 0 before anything is sent.
  if (LostWhileIdle() || EarlierUnanswered()) return 0;
  const int sent = Send(code, mlink::ObjectRequest, body);
  if (sent == 0 || sent == kGaveUp) return 0;
  if (sent < 0) return LinkBroke();
  const MMsg& m = *message_;
  // A reply with no trailing text is success, so the result is 1.
  if (mlink::getU16(m.Buffer + mlink::kPosTrailing) == 0) return 1;
  // The farewell crossed the request, which the server did not read.
  if (IsFarewell()) return PlaceGivenAway();
  // Other trailing text is a server message: it is kept raw in trailingText_ and reported as the
  // last error, and the result is 0.
  trailingText_ = ReadTrailingText();
  state.LastErrorText = ansiToUtf8(trailingText_);
  return 0;
}

// The trailing message follows the status item: a u16 length and 8-bit characters.
std::string ServerLink::ReadTrailingText() const {
  const MMsg& m = *message_;
  const auto used = static_cast<std::size_t>(m.Used);
  // A message too short to hold the status length has no trailing text.
  if (used < kPosStatus) return {};
  const auto statusLength = static_cast<std::int16_t>(mlink::getU16(m.Buffer + kPosStatusLength));
  // A negative status length counts as 0. With a status length of 10, the text's length sits at 68
  // and its characters start at 70.
  const std::size_t at = kPosStatus + static_cast<std::size_t>(std::max<std::int16_t>(statusLength, 0));
  if (at + 2 > used) return {};
  // The length is clipped to the bytes actually in the message and then to kTrailingTextMax.
  const std::size_t n = std::min<std::size_t>(mlink::getU16(m.Buffer + at), used - at - 2);
  return std::string(m.Buffer + at + 2, std::min(n, kTrailingTextMax));
}

int ServerLink::Request(std::uint8_t code, const ListBuilder& body) {
  // A builder that overflowed is reported as too large without sending anything.
  if (!body.ok()) {
    moduleState().LastErrorText.clear();
    Fail(kErrorClient, kRequestTooLarge);
    return 0;
  }
  return Request(code, body.bytes());
}

bool ServerLink::ParseReply(Reply& reply) const {
  const MMsg& m = *message_;
  const auto used = static_cast<std::size_t>(m.Used);
  if (used < kPosStatus) return false;
  reply.statusLength = static_cast<std::int16_t>(mlink::getU16(m.Buffer + kPosStatusLength));
  // A negative status length returns true with no status or payload; CheckedPayload then treats it
  // as an unknown answer.
  if (reply.statusLength < 0) return true;
  // The payload item follows the status bytes. With a status length of 3, its length sits at 61
  // and its data starts at 63.
  const std::size_t at = kPosStatus + static_cast<std::size_t>(reply.statusLength);
  if (at + 2 > used) return false;
  const std::size_t length = mlink::getU16(m.Buffer + at);
  // A payload that would run past the message's used bytes makes the reply unreadable.
  if (at + 2 + length > used) return false;
  const auto* base = reinterpret_cast<const std::uint8_t*>(m.Buffer);
  reply.status = base + kPosStatus;
  reply.payload = Bytes(base + at + 2, length);
  return true;
}

int ServerLink::StatusValue(const Reply& reply) const {
  // Reads the status bytes as an integer. Only a value above 0 counts as success in
  // CheckedPayload.
  return text::atoi(std::string_view(reinterpret_cast<const char*>(reply.status),
                                     static_cast<std::size_t>(reply.statusLength)));
}

std::optional<Bytes> ServerLink::Exchange(std::uint8_t code, Bytes body) {
  // Every failure inside Request has already set the last error, so it only has to return no
  // payload.
  if (Request(code, body) != 1) return std::nullopt;
  return CheckedPayload();
}

std::optional<Bytes> ServerLink::CheckedPayload() {
  Reply reply;
  if (!ParseReply(reply)) {
    Fail(kErrorClient, kUnknownResponse);
    return std::nullopt;
  }
  if (reply.statusLength < 0) {
    HandleErrorList(nullptr, -1);
    return std::nullopt;
  }
  // A status value above 0 yields the payload. For a shorter status, for example length 1, the
  // list starts after that one character and has length 0.
  if (StatusValue(reply) > 0) return reply.payload;
  // Two leading characters, then the error list.
  const long listLength = std::max<long>(reply.statusLength - 2, 0);
  HandleErrorList(reply.status + std::min<long>(2, reply.statusLength), listLength);
  return std::nullopt;
}

std::optional<Bytes> ServerLink::Exchange(std::uint8_t code, const ListBuilder& body) {
  if (!body.ok()) {
    // Goes through Request only so that the too-large error is set the same way as there.
    Request(code, body);
    return std::nullopt;
  }
  return Exchange(code, body.bytes());
}

void ServerLink::HandleErrorList(const std::uint8_t* list, long length) {
  auto& state = moduleState();
  if (length < 0) {
    // The code is left as it is; only the text says the answer could not be read.
    state.LastErrorText = std::string(kUnknownResponse);
    return;
  }
  // Request 23 reuses the message buffer the list lies in: work on the stored copy.
  state.ServerErrors.assign(list, list + length);
  // The loop works on a local copy rather than on state.ServerErrors itself.
  const std::vector<std::uint8_t> errors = state.ServerErrors;
  std::string joined;
  const std::uint8_t* p = errors.data();
  const std::uint8_t* end = p + errors.size();
  bool first = true;
  // Stops at the first item that cannot be read. Earlier texts are kept, and a failed lookup adds
  // an empty line.
  while (p < end) {
    const auto item = ListPeekItem(p, end);
    if (!item) break;
    if (!first) joined += "\n";
    first = false;
    // An item without a data pointer is passed from its own start.
    joined += ErrorText(Bytes(item->data ? item->data : p, item->length));
    p = item->next;
  }
  // Set after the loop because each ErrorText request clears the last error text. The code becomes
  // kErrorServer even if a lookup set another.
  state.LastErrorText = std::move(joined);
  state.LastErrorCode = kErrorServer;
}

std::string ServerLink::ErrorText(Bytes errorItem) {
  ListBuilder body;
  // Sends the error item, an empty narrow element and the locale's language abbreviation as three
  // narrow elements.
  body.narrow(errorItem).narrow(std::string_view()).narrow(services::localeFacts().languageAbbreviation);
  if (Request(kErrorText, body) != 1) return {};
  // The answer is one element in the status item.
  const MMsg& m = *message_;
  const auto used = static_cast<std::size_t>(m.Used);
  if (used < kPosStatus) return {};
  const auto statusLength = static_cast<std::int16_t>(mlink::getU16(m.Buffer + kPosStatusLength));
  // An empty or negative status, or one running past the used bytes, gives no text.
  if (statusLength <= 0 || kPosStatus + static_cast<std::size_t>(statusLength) > used) return {};
  const auto* start = reinterpret_cast<const std::uint8_t*>(m.Buffer) + kPosStatus;
  std::string answer;
  // Reading errors are caught so that a broken answer gives an empty text instead of a raised
  // error.
  try {
    ListReadNarrow(start, start + statusLength, answer);
  } catch (const std::exception&) {
    return {};
  }
  // Drops one trailing NUL character the server may send with the text.
  if (!answer.empty() && answer.back() == '\0') answer.pop_back();
  return ansiToUtf8(answer);
}

std::optional<Bytes> ServerLink::DescribeClass(std::u16string_view className, std::string_view key) {
  // Builds the body in its own storage, not in the shared encode buffer.
  ListBuilder body;
  body.wide(className).narrow(key);
  return Exchange(kDescribeClass, body);
}

std::optional<Bytes> ServerLink::GetPropertyValue(long ref, std::u16string_view name) {
  ListBuilder body(EncodeBuffer());
  body.number(ref).wide(name);
  return Exchange(kGetProperty, body);
}

int ServerLink::SendPropertySets(Bytes block, std::vector<std::uint8_t>& out) {
  const auto payload = Exchange(kPropertySets, block);
  if (!payload) return -1;
  // The payload is copied into out before the next request reuses the message.
  out.assign(payload->begin(), payload->end());
  return 1;
}

int ServerLink::ReleaseRef(long ref) {
  ListBuilder body(EncodeBuffer());
  body.number(ref);
  // 1 when the server accepted the release; -1 otherwise, with the last error set.
  return Exchange(kReleaseRef, body) ? 1 : -1;
}

int ServerLink::ClassNameOfRef(long ref, std::u16string& className) {
  ListBuilder body(EncodeBuffer());
  body.number(ref);
  const auto payload = Exchange(kClassOfRef, body);
  if (!payload) return -1;
  // The payload is read as one wide text element.
  ListReadWide(payload->data(), payload->data() + payload->size(), className);
  return 1;
}

int ServerLink::OpenObject(std::u16string_view className, const ListBuilder& inner, std::uint8_t code,
                           long& ref, std::u16string& actualClass) {
  ListBuilder body;
  body.wide(className).list(inner);
  const auto payload = Exchange(code, body);
  if (!payload) return -1;
  const std::uint8_t* end = payload->data() + payload->size();
  int value = 0;
  // The payload starts with the new object's reference number; a 0 there means no object was
  // opened.
  const std::uint8_t* p = ListReadInteger(payload->data(), end, value);
  if (value == 0) return -1;
  ref = value;
  // Cleared first, so an answer without a class name leaves it empty.
  actualClass.clear();
  if (p && p < end) ListReadWide(p, end, actualClass);
  return 1;
}

int ServerLink::CallMethod(std::uint8_t code, const ListBuilder& body, Bytes& payload) {
  const auto reply = Exchange(code, body);
  if (!reply) return -1;
  // Returns 1 and hands the reply payload to the caller through payload.
  payload = *reply;
  return 1;
}

int ServerLink::CheckMethodStatus(Bytes payload) {
  MMsg& m = *message_;
  auto* scratch = reinterpret_cast<std::uint8_t*>(m.Scratch);
  std::size_t length = 0;
  int type = 0;
  // Decodes the payload's first item into the message's scratch area, which is at most Capacity
  // bytes.
  const std::uint8_t* next = ListDecodeItem(payload.data(), payload.data() + payload.size(), scratch,
                                            static_cast<std::size_t>(m.Capacity), length, type);
  if (!next) {
    Fail(kErrorClient, text(TextId::WrongListFormat));
    return 0;
  }
  const std::string_view status(reinterpret_cast<const char*>(scratch), length);
  // A status of exactly 1 means the method succeeded.
  if (text::atoi(status) == 1) return 1;
  // Like the reply status: two characters, then the error list.
  const std::vector<std::uint8_t> copy(scratch, scratch + length);
  HandleErrorList(copy.data() + std::min<std::size_t>(2, length),
                  static_cast<long>(length > 2 ? length - 2 : 0));
  return 0;
}

}  // namespace kesto::object
