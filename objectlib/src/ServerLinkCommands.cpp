// Command texts and server output of the server link.
#include <kestoobject/ServerLink.h>

#include <kestoobject/ErrorTexts.h>
#include <kestoobject/ModuleState.h>

#include <automation/Bstr.h>
#include <mlink/Frame.h>
#include <services/MessageBox.h>
#include <text/CodePage.h>
#include <text/Numbers.h>

namespace kesto::object {

namespace {

constexpr std::uint32_t kThreadPseudoHandle = 0xFFFFFFFE;
constexpr std::size_t kOutputBufferSize = 32 * 1024;
constexpr short kOutputItemMax[mlink::kOutputItems] = {255, 255, 7, 255, 7, 32767};

void showSendFailed() {
  services::messageBox(ServerLink::kSendFailed, text(TextId::Title), MB_ICONSTOP | MB_TASKMODAL);
}

}  // namespace

// Returns 1 when the server took the command without error text and 0 in every other case, so
// callers test for exactly 1. The error text of the module state is cleared first, so a caller
// never reads text left by an earlier command.
int ServerLink::Command(std::string_view commandText, bool boxWhenSendFails) {
  auto& state = moduleState();
  state.LastErrorText.clear();
  // Sending over a link that is down cannot succeed; one box is enough.
  if (!IsConnected()) return NotConnected();
  // A link lost while idle, or an earlier command still unanswered, makes this return 0 without
  // sending anything.
  if (LostWhileIdle() || EarlierUnanswered()) return 0;
  const int sent = Send(kClassMethod, mlink::CommandText,
                        Bytes(reinterpret_cast<const std::uint8_t*>(commandText.data()), commandText.size()));
  // A send result of 0 or kGaveUp ends the command quietly; only a negative result counts as a
  // broken link.
  if (sent == 0 || sent == kGaveUp) return 0;
  if (sent < 0) {
    LinkBroke();
    if (boxWhenSendFails) {
      // The flag records that the lost-link box was shown, and it is set before the box appears.
      lostBoxShown_ = true;
      showSendFailed();
    }
    return 0;
  }
  const MMsg& m = *message_;
  // A farewell message ends the command with whatever PlaceGivenAway returns, instead of 1.
  if (IsFarewell()) return PlaceGivenAway();
  // A nonzero trailing field marks a reply that carries server error text. The text is cut to
  // kTrailingTextMax bytes, stored as UTF-8 in LastErrorText, and the command returns 0.
  if (mlink::getU16(m.Buffer + mlink::kPosTrailing) != 0) {
    Reply reply;
    trailingText_.clear();
    // If the reply does not parse or has a negative status length, the trailing text stays empty
    // and LastErrorText is cleared.
    if (ParseReply(reply) && reply.statusLength >= 0) {
      const auto n = std::min(reply.payload.size(), kTrailingTextMax);
      trailingText_.assign(reinterpret_cast<const char*>(reply.payload.data()), n);
    }
    state.LastErrorText = text::utf16ToUtf8(text::toWide(trailingText_));
    return 0;
  }
  return 1;
}

int ServerLink::CommandValue(std::string_view commandText, int& value) {
  // The send-failure box is always allowed here. After a successful command, the same message must
  // still parse as a reply with a non-negative status length; otherwise the call fails with
  // kUnknownResponse.
  if (Command(commandText, true) != 1) return 0;
  Reply reply;
  if (!ParseReply(reply) || reply.statusLength < 0) {
    Fail(kErrorClient, kUnknownResponse);
    return 0;
  }
  value = StatusValue(reply);
  return 1;
}

int ServerLink::CommandChecked(std::string_view commandText, bool boxWhenSendFails) {
  // Both steps must succeed. CheckedPayload runs only after Command returned 1.
  return Command(commandText, boxWhenSendFails) == 1 && CheckedPayload() ? 1 : 0;
}

int ServerLink::QueryMultibyte(std::uint32_t& unicodeServer) {
  int value = 0;
  if (CommandValue("=$ZBITGET($ZVERSION(0),1)", value) != 1) return 0;
  // Any value other than 1, including 0 or a larger number, gives 0.
  unicodeServer = value == 1 ? 1 : 0;
  return 1;
}

// Only the start of a transaction shows no box when the send fails; rollback and commit do show
// one.
int ServerLink::TransactionStart() { return CommandChecked("TSTART", false); }
int ServerLink::TransactionRollBack() { return CommandChecked("TROLLBACK", true); }
int ServerLink::TransactionCommit() { return CommandChecked("TCOMMIT", true); }
int ServerLink::PurgeQueries() {
  // A server that has not answered what was given up would only keep the disconnect
  // waiting; the purge runs at a later disconnect.
  if (link_->Abandoned() > 0 && (LostWhileIdle() || link_->Abandoned() > 0)) return 0;
  return Command(kPurgeText, true);
}

int ServerLink::TransactionLevel(std::int16_t& level) {
  int value = 0;
  if (CommandValue("=$TL", value) != 1) return 0;
  // The server's level is narrowed to 16 bits, so values outside the short range wrap.
  level = static_cast<std::int16_t>(value);
  return 1;
}

void ServerLink::SetOutputObject(IDispatch* target) {
  // AddRef comes before Release, so passing the object that is already set cannot free it between
  // the two calls.
  if (target) target->AddRef();
  if (outputTarget_) outputTarget_->Release();
  outputTarget_ = target;
  // The member id is reset on every call, so an id found for the old target is never used with a
  // new one.
  textMember_ = 0;
  if (target) {
    OLECHAR name[] = u"Text";
    LPOLESTR names[] = {name};
    if (FAILED(target->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &textMember_)))
      textMember_ = DISPID_UNKNOWN;
  }
}

void ServerLink::DeliverOutput(std::u16string_view output) {
  // A sink takes precedence over the dispatch target; when a sink is set, the target is never
  // called.
  if (sink_) {
    sink_->OutputCallback(output);
    return;
  }
  if (!outputTarget_ || textMember_ == DISPID_UNKNOWN) return;
  automation::Bstr value(output);
  VARIANT arg;
  VariantInit(&arg);
  arg.vt = VT_BSTR;
  arg.bstrVal = value.get();
  // Property puts through IDispatch need the one named argument DISPID_PROPERTYPUT. The HRESULT of
  // Invoke is ignored.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&arg, &named, 1, 1};
  outputTarget_->Invoke(textMember_, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr,
                        nullptr, nullptr);
}

int ServerLink::OnLinkMessage(MLink* link) {
  MMsg& m = *message_;
  // Only output messages are read, and only when someone receives them. Every message, of any
  // type, is still answered below.
  if ((outputTarget_ || sink_) && static_cast<std::uint8_t>(m.Buffer[mlink::kPosType]) == mlink::Output) {
    outputBuffer_.resize(kOutputBufferSize);
    short length = 0;
    bool complete = true;
    // The six items are read in order, each limited by its entry in kOutputItemMax. Reading stops
    // at the first item that fails, and the output is delivered only if all six succeed, with the
    // length left by the last read.
    for (short max : kOutputItemMax)
      complete = complete && m.RetrieveDataFromMessage(&length, outputBuffer_.data(), max) != 0;
    if (complete) {
      try {
        DeliverOutput(
            text::toWide(std::string_view(outputBuffer_.data(), static_cast<unsigned short>(length))));
      } catch (...) {
        // The server waits for the acknowledgement whatever the handler did.
      }
    }
  }
  // The same message buffer is rebuilt as the acknowledgement. Its link id is this object's
  // address cut to 32 bits.
  m.InitMessage();
  m.Buffer[mlink::kPosCode] = static_cast<char>(mlink::kAcknowledgeCode);
  m.Buffer[mlink::kPosType] = static_cast<char>(mlink::Acknowledge);
  mlink::putU32(m.Buffer + mlink::kPosProcess, kThreadPseudoHandle);
  mlink::putU32(m.Buffer + mlink::kPosLinkId,
                static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(this)));
  mlink::putU16(m.Buffer + mlink::kPosTrailing, 0);
  (void)link;
  return 1;
}

}  // namespace kesto::object
