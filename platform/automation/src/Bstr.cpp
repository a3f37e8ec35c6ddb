/*
 * Owns one BSTR and throws std::bad_alloc whenever an allocation comes back null. Text goes in as
 * UTF-16 or UTF-8, raw bytes go in by exact length, and the value can be read back as a character
 * view or as its bytes. put and reset free the held string before taking the next one.
 */
#include <automation/Bstr.h>

#include <text/CodePage.h>

#include <new>

namespace kesto::automation {

namespace {

// Allocation answers null only when memory runs out (an empty string is a real block).
BSTR checked(BSTR made) {
  if (!made) throw std::bad_alloc();
  return made;
}

}  // namespace

Bstr::Bstr(std::u16string_view text) {
  value_ = checked(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
}

Bstr Bstr::fromUtf8(std::string_view utf8) { return Bstr(text::utf8ToUtf16(utf8)); }

Bstr Bstr::fromBytes(std::string_view bytes) {
  return attach(checked(SysAllocStringByteLen(bytes.data(), static_cast<UINT>(bytes.size()))));
}

// Copying by byte length keeps odd-length byte strings whole, which a copy by character count
// would cut short. A null source gives an empty Bstr without allocating.
Bstr Bstr::copyOf(BSTR other) {
  if (!other) return Bstr();
  return attach(
      checked(SysAllocStringByteLen(reinterpret_cast<const char*>(other), SysStringByteLen(other))));
}

// Freeing first means a string written through the returned pointer replaces the old one without
// leaking it.
BSTR* Bstr::put() {
  reset();
  return &value_;
}

void Bstr::reset(BSTR owned) {
  SysFreeString(value_);
  value_ = owned;
}

std::u16string_view Bstr::view() const {
  return value_ ? std::u16string_view(value_, length()) : std::u16string_view();
}

std::string_view Bstr::bytes() const {
  return value_ ? std::string_view(reinterpret_cast<const char*>(value_), byteLength()) : std::string_view();
}

std::string Bstr::toUtf8() const { return text::utf16ToUtf8(view()); }

}  // namespace kesto::automation
