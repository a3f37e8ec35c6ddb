// Property reads (single, prefetched, batch-loaded) and writes of a proxy, and turning
// answer elements into values.
#include <kestoobject/ObjInstance.h>

#include <kestoobject/ErrorTexts.h>
#include <kestoobject/ListReaders.h>
#include <kestoobject/ModuleState.h>
#include <kestoobject/ServerLink.h>
#include <kestoobject/ServerStream.h>

#include <listvalue/Text.h>
#include <text/CodePage.h>
#include <text/Numbers.h>

#include <cstdint>
#include <vector>

namespace kesto::object {

namespace {

// The property name in UTF-8, used for error messages.
std::string nameOf(const PropertyInfo& property) { return text::utf16ToUtf8(property.Name); }

// Binary and list values travel as raw list bytes; every other conversion travels as wide text.
bool isRawConversion(int conversion) { return conversion == kConvBinary || conversion == kConvList; }

}  // namespace

// Reads the answer element at p into out: wide text for text conversions, decoded bytes for raw
// ones. A malformed element raises a client error; otherwise the result is true. The caller's
// pointer is not advanced.
bool ObjInstance::readAnswer(const std::uint8_t* p, const std::uint8_t* end, int conversion,
                             ServerText& out) {
  // Cleared, not replaced: a reused text keeps its storage.
  out.Raw = false;
  out.Text.clear();
  out.Bytes.clear();
  if (!isRawConversion(conversion)) {
    ListReadWide(p, end, out.Text);
    return true;
  }
  const std::size_t size = ListElementSize(p, end);
  if (size == 0) RaiseClientError(std::string(text(TextId::WrongListFormat)));
  // ListDecodeItem writes into a buffer of the element size plus kListNumberTextMax, and only the
  // length it reports is kept.
  std::vector<std::uint8_t> data(size + kListNumberTextMax);
  std::size_t length = 0;
  int type = 0;
  if (!ListDecodeItem(p, end, data.data(), data.size(), length, type))
    RaiseClientError(std::string(text(TextId::WrongListFormat)));
  out.Raw = true;
  out.Bytes.assign(reinterpret_cast<const char*>(data.data()), length);
  return true;
}

// Non-object types and list conversions go to ServerTextToValue. Object conversions other than
// kConvObject go to StreamValue. kConvObject reads a reference number from the text and finds or
// makes its proxy.
bool ObjInstance::toValue(const ServerText& answer, VARTYPE type, int conversion, automation::Variant& out) {
  if (type != VT_DISPATCH || conversion == kConvList) return ServerTextToValue(answer, type, conversion, out);
  if (conversion != kConvObject) return StreamValue(*owner_, answer, conversion, out);
  const long ref = text::wtoi(answer.Text);
  // Reference 0 means no object and gives a null dispatch rather than a failure.
  if (ref == 0) {
    out = automation::Variant(static_cast<IDispatch*>(nullptr));
    return true;
  }
  // The proxy that already stands for the reference, or a new one.
  IDispatch* made = owner_->ProxyForRef(ref);
  if (!made) return false;
  VARIANT v;
  v.vt = VT_DISPATCH;
  v.pdispVal = made;
  out = automation::Variant::attach(v);
  return true;
}

bool ObjInstance::GetProperty(DISPID id, DISPPARAMS& params, VARIANT* result) {
  // Dispid 0 returns the proxy's own reference number: VT_I2 when it fits in 16 bits, VT_I4
  // otherwise. For example, ref 40000 gives VT_I4.
  if (id == 0) {
    VariantClear(result);
    if (ref_ >= INT16_MIN && ref_ <= INT16_MAX) {
      result->vt = VT_I2;
      result->iVal = static_cast<SHORT>(ref_);
    } else {
      result->vt = VT_I4;
      result->lVal = static_cast<LONG>(ref_);
    }
    return true;
  }
  const PropertyInfo* property = description_->Property(id);
  // A dispid that is not a property is tried as a method call, so property-get syntax also reaches
  // methods.
  if (!property) return CallMethod(id, params, result);
  if (!InCurrentSession()) return fail("Get Property", true);
  // A class proxy has no instance to read from.
  if (isClassProxy_) return fail("Get Property on Static Object", false);
  if (property->Prefetch) return readPrefetched(*property, result);
  return readSingle(*property, result);
}

// Reads one property with its own request, after queued sets are flushed so the read sees them.
bool ObjInstance::readSingle(const PropertyInfo& property, VARIANT* result) {
  // A read takes no allocation of its own: the request is built in the link's encode
  // buffer, the answer is read in place and its text lands in the link's wide buffer.
  // Only the value handed to the caller is new.
  const auto failed = [&] { return fail("Get Property: " + nameOf(property), true); };
  if (owner_->FlushPendingSets() < 0) return failed();
  ServerLink& link = owner_->Channel();
  const auto payload = link.GetPropertyValue(ref_, property.Name);
  if (!payload) return failed();
  // Borrowed swaps the link's wide buffer into the answer text and swaps it back on every exit,
  // including a failure or an exception raised by readAnswer.
  struct Borrowed {
    ServerLink& link;
    ServerText text;
    explicit Borrowed(ServerLink& l) : link(l) { text.Text.swap(link.WideBuffer()); }
    ~Borrowed() { text.Text.swap(link.WideBuffer()); }
  } answer(link);
  readAnswer(payload->data(), payload->data() + payload->size(), property.Conversion, answer.text);
  automation::Variant value;
  if (!toValue(answer.text, property.Type, property.Conversion, value)) return failed();
  VariantClear(result);
  *result = value.detach();
  return true;
}

bool ObjInstance::readPrefetched(const PropertyInfo& property, VARIANT* result) {
  // The whole prefetch set is loaded on the first read after a call or write has cleared
  // prefetchLoaded_.
  if (!prefetchLoaded_ && !loadPrefetched()) return false;
  const auto it = prefetched_.find(property.DispId);
  if (it == prefetched_.end()) {
    moduleState().LastErrorText = "Invalid dispid";
    return fail("Get Property: " + nameOf(property), true);
  }
  PrefetchedValue& record = it->second;
  const VARIANT& held = record.Value.raw();
  // VT_I2 -1 is the marker loadPrefetched puts into non-batched records. Such a property is read
  // on its own the first time, and the result is kept in its record.
  const bool notRead = held.vt == VT_I2 && held.iVal == -1;
  if (!property.Batched && notRead) {
    automation::Variant fresh;
    if (!readSingle(property, fresh.put())) return false;
    record.Value = std::move(fresh);
  }
  VariantClear(result);
  // The caller gets a copy, and the record keeps its own value.
  return SUCCEEDED(VariantCopy(result, record.Value.get()));
}

// Loads every prefetched record. Non-batched records get the VT_I2 -1 marker. Batched records are
// fetched in blocks of "G" requests. A reply may stop with "R", and the records after that point
// are sent again in the next round.
bool ObjInstance::loadPrefetched() {
  // Sets are flushed only when some are queued.
  if (owner_->PendingCount() > 0 && owner_->FlushPendingSets() < 0) return fail("Get Property", true);
  std::vector<PrefetchedValue*> waiting;
  for (auto& [id, record] : prefetched_) {
    if (record.Property->Batched) {
      waiting.push_back(&record);
    } else {
      record.Value = automation::Variant(std::int16_t{-1});
      record.Loaded = true;
      record.Text.reset();
    }
  }
  ServerLink& link = owner_->Channel();
  std::vector<std::uint8_t> answers;
  while (!waiting.empty()) {
    const std::string message = "Get Property: " + nameOf(*waiting.front()->Property);
    ListBuilder block;
    for (const PrefetchedValue* record : waiting) {
      ListBuilder get;
      get.narrow("G").number(ref_).wide(record->Property->Name);
      block.list(get);
    }
    // The answers buffer is reused in every round.
    if (link.SendPropertySets(block.bytes(), answers) < 0) return fail(message, true);
    const std::uint8_t* p = answers.data();
    const std::uint8_t* const end = p + answers.size();
    std::size_t answered = 0;
    for (; answered < waiting.size(); ++answered) {
      PrefetchedValue& record = *waiting[answered];
      const std::string recordMessage = "Get Property: " + nameOf(*record.Property);
      const auto element = ListPeekItem(p, end);
      if (!element || element->undefined) RaiseClientError(std::string(text(TextId::WrongListFormat)));
      p = element->next;
      const std::uint8_t* q = element->data;
      const std::uint8_t* const qEnd = q + element->length;
      std::string letter;
      q = ListReadNarrow(q, qEnd, letter);
      if (letter == "R") break;  // the server stopped here; the rest goes again
      if (letter != "G") {
        moduleState().LastErrorText = std::string(ServerLink::kUnknownResponse);
        return fail(recordMessage, true);
      }
      int status = 0;
      q = ListReadInteger(q, qEnd, status);
      // A status below 1 is a server error, and its optional text becomes the last error.
      if (status < 1) {
        std::u16string reason;
        if (q < qEnd) ListReadWide(q, qEnd, reason);
        moduleState().LastErrorText = text::utf16ToUtf8(reason);
        return fail(recordMessage, true);
      }
      ServerText answer;
      readAnswer(q, qEnd, record.Property->Conversion, answer);
      // An answer equal to the one last converted keeps the existing value, so an object reference
      // is not turned into a proxy a second time.
      const bool same = record.Loaded && record.Text && record.Text->Raw == answer.Raw &&
                        record.Text->Text == answer.Text && record.Text->Bytes == answer.Bytes;
      if (same) continue;
      automation::Variant value;
      if (!toValue(answer, record.Property->Type, record.Property->Conversion, value))
        return fail(recordMessage, true);
      record.Text = std::move(answer);
      record.Loaded = true;
      record.Value = std::move(value);
    }
    if (answered == 0) {
      // An "R" before any answer would repeat for ever.
      moduleState().LastErrorText = std::string(ServerLink::kUnknownResponse);
      return fail(message, true);
    }
    // Answered records leave the list. For example, an "R" at position 2 sends records 2 onward
    // again.
    waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(answered));
  }
  prefetchLoaded_ = true;
  return true;
}

// Converts the value and hands it to the owner's set queue together with the property's
// DeferredWrite flag, which decides whether it is sent now or at a later flush.
bool ObjInstance::PutProperty(DISPID id, const VARIANT& given) {
  // Dispid 0 is the reference number and cannot be written.
  if (id == 0) return fail("SetProperty DispID = 0", false);
  if (isClassProxy_) return fail("SetProperty on Static", false);
  const PropertyInfo* property = description_->Property(id);
  if (!property) return fail("SetProperty: Property does not exists", false);
  const std::string message = "Set Property: " + nameOf(*property);
  // Any write makes the prefetched set stale.
  prefetchLoaded_ = false;
  if (!InCurrentSession()) return fail(message, true);

  if (RefuseForeignValue(given)) return fail(message, true);
  automation::Variant value(given);
  if (property->Type == VT_DATE && !ValueAsDate(given, value)) return fail(message, true);
  ServerText serverText;
  if (!ValueToServerText(value.raw(), property->Conversion, serverText, ReferenceText))
    return fail(message, true);
  // Text values are sent as UTF-16LE bytes and raw values as they are; utf16 stays empty for raw
  // values.
  const std::string utf16 = serverText.Raw ? std::string() : listvalue::utf16leBytes(serverText.Text);
  const std::string& bytes = serverText.Raw ? serverText.Bytes : utf16;
  const int sent = owner_->QueuePropertySet(
      ref_, property->Name, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
      serverText.Raw, property->DeferredWrite);
  if (sent < 0) return fail(message, true);
  return true;
}

}  // namespace kesto::object
