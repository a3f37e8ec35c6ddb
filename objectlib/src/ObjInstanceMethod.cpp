// Method calls of a proxy: argument block, deferred calls, return value and by-reference
// results.
#include <kestoobject/ObjInstance.h>

#include <kestoobject/ErrorTexts.h>
#include <kestoobject/ListReaders.h>
#include <kestoobject/ModuleState.h>
#include <kestoobject/ServerLink.h>

#include <text/CodePage.h>

namespace kesto::object {

namespace {

// True when the variant points at the caller's own storage instead of holding a value; writeBack
// writes only into such arguments.
bool isByRef(const VARIANT& v) { return (v.vt & VT_BYREF) != 0; }

}  // namespace

// Sends one method call to the server and decodes the reply. It fails through fail when the
// session is not current, the dispid is unknown, more arguments are given than declared, a
// conversion fails or the link reports an error. A malformed reply raises a client error instead.
// Fewer arguments than declared are allowed, and only the given ones are sent.
bool ObjInstance::CallMethod(DISPID id, DISPPARAMS& params, VARIANT* result) {
  // A call may change server state, so this proxy's prefetched values are marked stale and are
  // reloaded on the next prefetched read.
  prefetchLoaded_ = false;
  if (!InCurrentSession()) return fail("Invoke Method", true);
  const MethodInfo* method = description_->Method(id);
  if (!method) {
    moduleState().LastErrorText = "Invalid dispid";
    return fail("Invoke Method", true);
  }
  const std::string message = "Invoke Method: " + text::utf16ToUtf8(method->ServerName);
  const UINT count = params.cArgs;
  // Only surplus arguments are refused, so Arguments[i] below always stays in range.
  if (count > method->Arguments.size()) {
    moduleState().LastErrorText = std::string(text(TextId::WrongArgumentCount));
    return fail(message, true);
  }

  // The dispatch array holds the arguments last-first.
  ListBuilder arguments;
  for (UINT i = 0; i < count; ++i) {
    const ArgumentInfo& declared = method->Arguments[i];
    // Example: with three arguments, i = 0 reads rgvarg[2], which is the caller's first argument.
    const VARIANT& given = params.rgvarg[count - 1 - i];
    if (RefuseForeignValue(given)) return fail(message, true);
    automation::Variant value(given);
    // Date arguments are first turned into an automation date, so strings and numbers are accepted
    // for them.
    if (declared.Type == VT_DATE && !ValueAsDate(given, value)) return fail(message, true);
    ServerText serverText;
    if (!ValueToServerText(value.raw(), declared.Conversion, serverText, ReferenceText))
      return fail(message, true);
    AppendServerText(arguments, serverText, owner_->UnicodeServer());
  }

  // A deferred call is only queued. Nothing is sent, no result is written and by-reference
  // arguments keep their values.
  if (method->DeferredCall) return queueDeferredCall(*method, arguments) || fail(message, true);

  // Prefetched values of every live proxy are dropped, because the method may change any object on
  // the server.
  for (ServerProxy* proxy : owner_->LiveProxies()) proxy->clearPrefetch();
  // Queued property sets go out first so that the method sees them.
  if (owner_->FlushPendingSets() < 0) return fail(message, true);
  ListBuilder body;
  if (isClassProxy_)
    body.wide(className_);
  else
    body.number(ref_);
  // The "1"/"0" flag tells the server whether a return value is wanted.
  body.wide(method->ServerName).narrow(method->hasReturn() ? "1" : "0").list(arguments);
  ServerLink& link = owner_->Channel();
  Bytes payload;
  const auto code = isClassProxy_ ? ServerLink::kClassMethod : ServerLink::kInstanceMethod;
  if (link.CallMethod(code, body, payload) < 0) return fail(message, true);

  // The payload is the link's; keep it across the requests a returned object may need.
  const std::vector<std::uint8_t> reply(payload.begin(), payload.end());
  const std::uint8_t* p = reply.data();
  const std::uint8_t* const end = p + reply.size();
  // The first reply element is the return value; its size is needed to reach the by-reference
  // results that follow it.
  const std::size_t returnSize = ListElementSize(p, end);
  if (returnSize == 0) RaiseClientError(std::string(text(TextId::WrongListFormat)));

  // A status method gives the caller VT_I2 1 on success; any other status fails the call.
  if (method->returnsStatus()) {
    if (link.CheckMethodStatus({p, returnSize}) != 1) return fail(message, true);
    if (result) {
      VariantClear(result);
      result->vt = VT_I2;
      result->iVal = 1;
    }
  } else if (result && method->hasReturn()) {
    ServerText answer;
    readAnswer(p, end, method->ReturnConversion, answer);
    automation::Variant value;
    if (!toValue(answer, method->ReturnType, method->ReturnConversion, value)) return fail(message, true);
    VariantClear(result);
    *result = value.detach();
  }
  // The bytes after the return element hold the by-reference results, if there are any.
  writeBack(*method, params, p + returnSize, end);
  return true;
}

// Builds the same call as CallMethod, marked "C" for a class or "M" for an instance, with the
// return flag always "0", and queues it. It returns true when QueueRecord reports a non-negative
// value.
bool ObjInstance::queueDeferredCall(const MethodInfo& method, const ListBuilder& arguments) {
  ListBuilder record;
  if (isClassProxy_)
    record.narrow("C").wide(className_);
  else
    record.narrow("M").number(ref_);
  record.wide(method.ServerName).narrow("0").list(arguments);
  return owner_->QueueRecord(record, true) >= 0;
}

// Copies the server's results into the caller's by-reference arguments in declared order. An
// argument that is not both declared ByRef and passed as VT_BYREF still uses up its result
// element. Copying stops when either the results or the arguments run out.
void ObjInstance::writeBack(const MethodInfo& method, DISPPARAMS& params, const std::uint8_t* p,
                            const std::uint8_t* end) {
  if (p >= end) return;  // no by-reference results at all
  const auto results = ListPeekItem(p, end);
  if (!results || results->undefined) RaiseClientError(std::string(text(TextId::WrongListFormat)));
  const std::uint8_t* q = results->data;
  const std::uint8_t* const qEnd = q + results->length;
  const UINT count = params.cArgs;
  for (UINT i = 0; i < count && q < qEnd; ++i) {
    const std::size_t size = ListElementSize(q, qEnd);
    if (size == 0) RaiseClientError(std::string(text(TextId::WrongListFormat)));
    VARIANT& given = params.rgvarg[count - 1 - i];
    const ArgumentInfo& declared = method.Arguments[i];
    if (declared.ByRef && isByRef(given)) {
      ServerText answer;
      readAnswer(q, qEnd, declared.Conversion, answer);
      // A false result from ServerTextToByRef is not checked, so such an argument keeps its old
      // value.
      ServerTextToByRef(answer, declared.Conversion, given);
    }
    q += size;
  }
}

}  // namespace kesto::object
