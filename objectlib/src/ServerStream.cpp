// The stream engine: the local buffer and the stream methods on the server.
#include <kestoobject/ServerStream.h>

#include <kestoobject/ListReaders.h>
#include <kestoobject/ModuleState.h>
#include <kestoobject/ServerLink.h>

#include <text/CodePage.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace kesto::object {

using automation::Bstr;
using automation::ComPtr;
using automation::Variant;

namespace {

constexpr std::string_view kNotEnoughMemory = "Not enough memory";
constexpr std::string_view kInvalidPicture = "Invalid picture";
constexpr std::size_t kFileErrorMax = 80;

// fclose's result is discarded here, so write errors must be caught by an explicit fflush before
// the file is closed.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void raiseFileError(int error) {
  std::string message = std::strerror(error);
  // The system error text is cut to kFileErrorMax characters before it is raised.
  if (message.size() > kFileErrorMax) message.resize(kFileErrorMax);
  RaiseError(0, std::move(message));
}

File openFile(const std::string& path, const char* mode) {
  File file(std::fopen(path.c_str(), mode));
  if (!file) raiseFileError(errno);
  return file;
}

std::string_view asText(Bytes bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// A reply element read as 8-bit text (UTF-16 narrowed to ANSI); nothing reads as "".
std::string narrowResult(const std::vector<std::uint8_t>& element) {
  std::string out;
  if (!element.empty()) ListReadNarrow(element.data(), element.data() + element.size(), out);
  return out;
}

std::u16string wideResult(const std::vector<std::uint8_t>& element) {
  std::u16string out;
  if (!element.empty()) ListReadWide(element.data(), element.data() + element.size(), out);
  return out;
}

int integerResult(const std::vector<std::uint8_t>& element) {
  int value = 0;
  if (!element.empty()) ListReadInteger(element.data(), element.data() + element.size(), value);
  return value;
}

}  // namespace

ServerStream* ServerStream::native(IUnknown* object) {
  NativeObject* found = nativeObject(object);
  if (!found || found->nativeKind() != Kind::Stream) return nullptr;
  return static_cast<ServerStream*>(found);
}

ServerStream::ServerStream(bool binary, Factory* owner, long ref)
    : ref_(ref), binary_(binary), owner_(owner), session_(owner ? owner->Session() : 0) {}

ServerStream::~ServerStream() = default;

std::vector<std::uint8_t> ServerStream::call(std::string_view method, bool readsResult,
                                             const ListBuilder& arguments) {
  // Every server call first checks that the owner's session is still the one this stream was
  // created in. The body is the server reference, the method name, "1" or "0" for whether a result
  // is wanted, and the argument list.
  if (!owner_->CheckSession(session_)) RaiseLastError();
  ListBuilder body;
  body.number(ref_).narrow(method).narrow(readsResult ? "1" : "0").list(arguments);
  Bytes payload;
  if (owner_->Channel().CallMethod(ServerLink::kInstanceMethod, body, payload) < 0) RaiseLastError();
  const std::uint8_t* end = payload.data() + payload.size();
  // Only the first list element of the reply is returned. An empty reply gives an empty vector,
  // which the result helpers read as "" or 0.
  const std::size_t size = payload.empty() ? 0 : ListElementSize(payload.data(), end);
  // A reply that is not empty but has no readable first element is a list format error.
  if (!payload.empty() && size == 0) RaiseClientError(std::string(text(TextId::WrongListFormat)));
  return {payload.data(), payload.data() + size};
}

void ServerStream::flushPending() {
  // Sets still pending on the owner are sent before the stream method, and a failure of either
  // step raises the last error.
  if (!owner_->CheckSession(session_) || owner_->FlushPendingSets() < 0) RaiseLastError();
}

void ServerStream::replaceBuffer(std::vector<std::uint8_t> bytes) { buffer_ = std::move(bytes); }

void ServerStream::ReadFromServer() {
  if (!HasServerSide()) return;
  // The local buffer is emptied before anything is read, so if Rewind fails the stream reads as
  // empty and no old content remains.
  buffer_.clear();
  if (!Rewind()) return;
  std::vector<std::uint8_t> content;
  for (;;) {
    ListBuilder count;
    count.number(static_cast<long>(kPieceBytes));
    // Each piece asks for kPieceBytes bytes. An empty piece means the server has nothing more.
    const std::string piece = narrowResult(call("Read", true, count));
    if (piece.empty()) break;
    // A server that never ends the stream must not take all memory.
    if (content.size() + piece.size() > kMaxContentBytes) RaiseError(0, std::string(kNotEnoughMemory));
    content.insert(content.end(), piece.begin(), piece.end());
  }
  // The buffer is replaced only after the whole content has been read, so an error raised midway
  // leaves it empty.
  replaceBuffer(std::move(content));
}

void ServerStream::WriteToServer() {
  if (!HasServerSide() || buffer_.empty()) return;
  // More than the server keeps would be sent in vain: refused before the first piece.
  if (buffer_.size() > kMaxContentBytes) {
    const std::size_t size = buffer_.size();
    // Swapping with an empty vector gives the memory back, and the oversized content is dropped
    // before the error is raised.
    std::vector<std::uint8_t>().swap(buffer_);
    RaiseClientError("Stream content of " + std::to_string(size) + " bytes is larger than " +
                     std::to_string(kMaxContentBytes >> 20) + " MiB, the largest the server keeps");
  }
  if (!Rewind()) return;
  // The buffer is sent in kPieceBytes slices after a rewind. For example, two and a half pieces go
  // out as three writes, the last one half a piece long.
  for (std::size_t at = 0; at < buffer_.size(); at += kPieceBytes) {
    const std::size_t n = std::min(kPieceBytes, buffer_.size() - at);
    sendWrite(Bytes(buffer_.data() + at, n));
  }
}

void ServerStream::sendWrite(Bytes piece) {
  ListBuilder argument;
  argument.narrow(piece);
  call("Write", false, argument);
}

Variant ServerStream::GetData() {
  ReadFromServer();
  // A binary stream returns its raw bytes. A character stream converts them from the ANSI code
  // page to UTF-16.
  if (binary_) return Variant::bytes(asText(Bytes(buffer_.data(), buffer_.size())));
  try {
    return Variant(std::u16string_view(
        text::toWide(asText(Bytes(buffer_.data(), buffer_.size())), text::CodePage::Ansi)));
  } catch (const std::bad_alloc&) {
    // RaiseError does not return, so this branch ends the call through the raised error.
    RaiseError(0, std::string(kNotEnoughMemory));
  }
}

void ServerStream::PutData(const VARIANT& value) {
  const VARIANT* v = &value;
  // One level of VARIANT reference is unwrapped. After that only a BSTR, held directly or by
  // reference, is accepted; any other value returns without changing anything.
  if (v->vt == (VT_VARIANT | VT_BYREF) && v->pvarVal) v = v->pvarVal;
  BSTR text = nullptr;
  if (v->vt == VT_BSTR)
    text = v->bstrVal;
  else if (v->vt == (VT_BSTR | VT_BYREF) && v->pbstrVal)
    text = *v->pbstrVal;
  else
    return;
  const Bytes bytes = bstrBytes(text);
  if (binary_) {
    // A binary stream stores the BSTR's bytes unchanged. A character stream narrows the text to
    // ANSI, with a null BSTR read as empty.
    replaceBuffer({bytes.begin(), bytes.end()});
  } else {
    const std::string ansi =
        text::toNarrow(std::u16string_view(text ? text : u"", SysStringLen(text)), text::CodePage::Ansi);
    replaceBuffer({ansi.begin(), ansi.end()});
  }
  // The new content goes to the server at once, replacing what was there from the start.
  WriteToServer();
}

bool ServerStream::FileRead(const std::string& path) {
  File file = openFile(path, "rb");
  std::vector<std::uint8_t> content;
  std::uint8_t chunk[8192];
  for (;;) {
    // A zero count ends the loop both at end of file and on an error; ferror below tells the two
    // apart.
    const std::size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
    if (n == 0) break;
    // A file larger than kMaxContentBytes is refused as out of memory before any of it reaches the
    // server.
    if (content.size() + n > kMaxContentBytes) RaiseError(0, std::string(kNotEnoughMemory));
    content.insert(content.end(), chunk, chunk + n);
  }
  if (std::ferror(file.get())) raiseFileError(errno);
  // An empty file returns false and leaves the buffer and the server content as they were.
  if (content.empty()) return false;
  replaceBuffer(std::move(content));
  WriteToServer();
  return true;
}

bool ServerStream::FileWrite(const std::string& path) {
  ReadFromServer();
  // Decided before the file is opened: no content must not destroy an existing file.
  if (buffer_.empty()) return false;
  File file = openFile(path, "wb");
  // fflush is checked too, because the closer ignores what fclose returns.
  if (std::fwrite(buffer_.data(), 1, buffer_.size(), file.get()) != buffer_.size() ||
      std::fflush(file.get()) != 0)
    raiseFileError(errno);
  return true;
}

Bstr ServerStream::Read(int size) {
  // Without a server side, or for a size of 0 or less, the result is an empty string and nothing
  // is sent.
  if (!HasServerSide() || size <= 0) return Bstr(std::u16string_view());
  ListBuilder count;
  count.number(size);
  const std::vector<std::uint8_t> element = call("Read", true, count);
  // In binary mode the reply element is read as 8-bit text and its bytes are kept as they are; in
  // character mode it is read as UTF-16.
  if (binary_) return Bstr::fromBytes(narrowResult(element));
  return Bstr(wideResult(element));
}

bool ServerStream::Write(Bytes value) {
  if (!HasServerSide()) return false;
  // An empty value counts as written without any call to the server.
  if (value.empty()) return true;
  // A value up to kSingleWriteMax goes in one write; a longer one is sliced like WriteToServer.
  if (value.size() <= kSingleWriteMax) {
    sendWrite(value);
    return true;
  }
  // Too long for one message: the pieces append in order, as WriteToServer sends them.
  for (std::size_t at = 0; at < value.size(); at += kPieceBytes)
    sendWrite(value.subspan(at, std::min(kPieceBytes, value.size() - at)));
  return true;
}

bool ServerStream::Rewind() {
  if (!HasServerSide()) return false;
  flushPending();
  ListBuilder nothing;
  // Rewind is sent with one empty narrow text as its only argument.
  nothing.narrow(std::string_view());
  call("Rewind", false, nothing);
  return true;
}

void ServerStream::Clear() {
  if (!HasServerSide()) return;
  flushPending();
  // Only the server content is cleared; the local buffer keeps what it held.
  call("Clear", false, ListBuilder());
}

std::vector<std::uint8_t> ServerStream::attributeCall(std::string_view method, bool readsResult,
                                                      std::initializer_list<std::string_view> texts) {
  // Pending sets are flushed before every attribute call. Each text becomes one narrow list entry,
  // in the order given.
  flushPending();
  ListBuilder arguments;
  for (std::string_view t : texts) arguments.narrow(t);
  return call(method, readsResult, arguments);
}

Bstr ServerStream::GetAttribute(std::string_view name, std::string_view defaultValue) {
  // Without a server side, GetAttribute and NextAttribute return an empty string, and the tests
  // below return false.
  if (!HasServerSide()) return Bstr(std::u16string_view());
  return Bstr(wideResult(attributeCall("GetAttribute", true, {name, defaultValue})));
}

void ServerStream::SetAttribute(std::string_view name, std::string_view value) {
  if (HasServerSide()) attributeCall("SetAttribute", false, {name, value});
}

bool ServerStream::IsDefinedAttribute(std::string_view name) {
  // Any nonzero integer in the reply counts as true; an empty reply reads as 0.
  return HasServerSide() && integerResult(attributeCall("IsDefinedAttribute", true, {name})) != 0;
}

Bstr ServerStream::NextAttribute(std::string_view name) {
  if (!HasServerSide()) return Bstr(std::u16string_view());
  return Bstr(wideResult(attributeCall("NextAttribute", true, {name})));
}

bool ServerStream::DeleteAttribute(std::string_view name) {
  return HasServerSide() && integerResult(attributeCall("DeleteAttribute", true, {name})) != 0;
}

ComPtr<IPictureDisp> ServerStream::GetPicture() {
  ReadFromServer();
  // An empty stream gives a null picture rather than an error.
  if (buffer_.empty()) return nullptr;
  ComPtr<IStream> memory;
  // The memory stream owns its HGLOBAL and frees it when released.
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, memory.put())))
    RaiseError(0, std::string(kNotEnoughMemory));
  ULONG written = 0;
  LARGE_INTEGER start{};
  // The stream is moved back to its start after writing, so OleLoadPicture reads from the first
  // byte.
  if (FAILED(memory->Write(buffer_.data(), static_cast<ULONG>(buffer_.size()), &written)) ||
      FAILED(memory->Seek(start, STREAM_SEEK_SET, nullptr)))
    RaiseError(0, std::string(kNotEnoughMemory));
  ComPtr<IPicture> picture;
  if (FAILED(OleLoadPicture(memory.get(), static_cast<LONG>(buffer_.size()), FALSE, IID_IPicture,
                            picture.putVoid())))
    RaiseError(0, std::string(kInvalidPicture));
  return picture.as<IPictureDisp>();
}

void ServerStream::SetPicture(IUnknown* given) {
  // A null picture empties only the local buffer; nothing is written to the server.
  if (!given) {
    replaceBuffer({});
    return;
  }
  ComPtr<IPicture> picture;
  if (FAILED(given->QueryInterface(IID_IPicture, picture.putVoid())) || !picture)
    RaiseError(0, std::string(kInvalidPicture));
  ComPtr<IStream> memory;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, memory.put())))
    RaiseError(0, std::string(kNotEnoughMemory));
  LONG size = 0;
  // SaveAsFile reports the byte count. That count is checked against the size of the global block
  // before that many bytes are copied out of it.
  if (FAILED(picture->SaveAsFile(memory.get(), TRUE, &size)) || size < 0)
    RaiseError(0, std::string(kInvalidPicture));
  HGLOBAL block = nullptr;
  if (FAILED(GetHGlobalFromStream(memory.get(), &block)) || GlobalSize(block) < std::size_t(size))
    RaiseError(0, std::string(kInvalidPicture));
  const auto* data = static_cast<const std::uint8_t*>(GlobalLock(block));
  std::vector<std::uint8_t> bytes(data, data + size);
  GlobalUnlock(block);
  replaceBuffer(std::move(bytes));
  WriteToServer();
}

}  // namespace kesto::object
