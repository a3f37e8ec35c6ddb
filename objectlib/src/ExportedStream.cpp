// d_Stream: a handle on a binary or character stream object.
#include <kestoobject/KestoObject.h>

#include <kestoobject/ServerStream.h>

#include "ExportedSupport.h"

#include <utility>

using namespace kesto::object;

namespace {

// A null C string becomes an empty view, so the attribute methods below never hand null to the
// stream.
std::string_view orEmpty(const char* text) { return text ? std::string_view(text) : std::string_view(); }

// A path given as ANSI text, as the file system spells it.
std::string pathOf(const char* path) { return kesto::text::utf16ToUtf8(exported::fromAnsi(path)); }

}  // namespace

// Only a native object whose kind is Stream is adopted. Anything else, including null, leaves the
// handle empty, and then every method does nothing or returns 0 or null. No AddRef is made here,
// yet the destructor releases, so the handle takes over the reference passed in.
d_Stream::d_Stream(void* stream) {
  auto* found = static_cast<NativeObject*>(stream);
  if (found && found->nativeKind() == NativeObject::Kind::Stream)
    m_stream = static_cast<ServerStream*>(found);
}

d_Stream::d_Stream(const d_Stream& other) : m_stream(other.m_stream) {
  if (m_stream) m_stream->dispatch()->AddRef();
}

// Copy and swap: the copy takes a new reference, and its destructor releases the old one, so
// self-assignment is harmless.
d_Stream& d_Stream::operator=(const d_Stream& other) {
  d_Stream copy(other);
  std::swap(m_stream, copy.m_stream);
  return *this;
}

d_Stream::~d_Stream() {
  if (m_stream) {
    // The member is cleared before the release, so the handle no longer points at the object while
    // Release runs.
    IDispatch* object = std::exchange(m_stream, nullptr)->dispatch();
    exported::releaseQuietly(object);
  }
}

VARIANT d_Stream::GetBuffer() {
  if (!m_stream) {
    // Without a stream the caller gets a VT_EMPTY variant; otherwise the caller owns the detached
    // one.
    VARIANT empty;
    VariantInit(&empty);
    return empty;
  }
  return m_stream->GetData().detach();
}

void d_Stream::SetBuffer(const VARIANT& value) {
  if (m_stream) m_stream->PutData(value);
}

int d_Stream::ReadFromFile(const char* path) { return m_stream && m_stream->FileRead(pathOf(path)) ? 1 : 0; }

int d_Stream::WriteIntoFile(const char* path) {
  return m_stream && m_stream->FileWrite(pathOf(path)) ? 1 : 0;
}

void d_Stream::ReadFromServer() {
  if (m_stream) m_stream->ReadFromServer();
}

void d_Stream::WriteToServer() {
  if (m_stream) m_stream->WriteToServer();
}

BSTR d_Stream::ReadS(int size) { return m_stream ? m_stream->Read(size).detach() : nullptr; }

int d_Stream::WriteS(BYTE* data, int length) {
  // A negative length, or null data with a positive length, returns 0 without writing; null data
  // with length 0 writes an empty buffer.
  if (!m_stream || length < 0 || (!data && length > 0)) return 0;
  return m_stream->Write(Bytes(data, static_cast<std::size_t>(length))) ? 1 : 0;
}

int d_Stream::RewindS() { return m_stream && m_stream->Rewind() ? 1 : 0; }

void d_Stream::Clear() {
  if (m_stream) m_stream->Clear();
}

BSTR d_Stream::GetAttribute(const char* name, const char* defaultValue) {
  return m_stream ? m_stream->GetAttribute(orEmpty(name), orEmpty(defaultValue)).detach() : nullptr;
}

void d_Stream::SetAttribute(const char* name, const char* value) {
  if (m_stream) m_stream->SetAttribute(orEmpty(name), orEmpty(value));
}

int d_Stream::IsDefinedAttribute(const char* name) {
  return m_stream && m_stream->IsDefinedAttribute(orEmpty(name)) ? 1 : 0;
}

BSTR d_Stream::NextAttribute(const char* name) {
  return m_stream ? m_stream->NextAttribute(orEmpty(name)).detach() : nullptr;
}

int d_Stream::DeleteAttribute(const char* name) {
  return m_stream && m_stream->DeleteAttribute(orEmpty(name)) ? 1 : 0;
}
