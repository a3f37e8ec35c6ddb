// The VARIANT types this system knows, each written once: the size of the value it holds
// and how the exported handles of the object library give such a value to their caller.
// Clearing and copying accept these types alone or by reference; a type missing here is
// refused everywhere.
#pragma once

#include <automation/VariantData.h>

#include <cstddef>
#include <cstdint>

namespace kesto::automation {

// What an exported handle stores through its caller's pointer for a value asked for as the
// type (d_Object::GetProperty).
enum class ExportedAs : std::uint8_t {
  Nothing,    // no value is stored, and no error raised
  Int16,      // short
  Int32,      // 32-bit int
  Float,      // float
  Double,     // double
  Currency,   // CY
  Flag,       // int, 0 or 1
  Byte,       // unsigned char
  AnsiText,   // std::string in the ANSI code page
  Interface,  // IUnknown*, a new reference
  Object,     // a handle for the object
  Variant,    // the VARIANT itself
};

struct VariantType {
  VARTYPE vt;
  std::size_t bytes;  // of the value it holds; 0: none, and a reference to it is not read
  ExportedAs exported;
};

inline constexpr VariantType kVariantTypes[] = {
    {VT_EMPTY, 0, ExportedAs::Nothing},
    {VT_NULL, 0, ExportedAs::Nothing},
    {VT_I2, 2, ExportedAs::Int16},
    {VT_I4, 4, ExportedAs::Int32},
    {VT_R4, 4, ExportedAs::Float},
    {VT_R8, 8, ExportedAs::Double},
    {VT_CY, 8, ExportedAs::Currency},
    {VT_DATE, 8, ExportedAs::Double},
    {VT_BSTR, sizeof(BSTR), ExportedAs::AnsiText},
    {VT_DISPATCH, sizeof(IDispatch*), ExportedAs::Object},
    {VT_ERROR, 4, ExportedAs::Int32},
    {VT_BOOL, 2, ExportedAs::Flag},
    {VT_VARIANT, 0, ExportedAs::Variant},  // only by reference, which is followed
    {VT_UNKNOWN, sizeof(IUnknown*), ExportedAs::Interface},
    {VT_I1, 1, ExportedAs::Nothing},
    {VT_UI1, 1, ExportedAs::Byte},
    {VT_UI2, 2, ExportedAs::Nothing},
    {VT_UI4, 4, ExportedAs::Nothing},
    {VT_I8, 8, ExportedAs::Nothing},
    {VT_UI8, 8, ExportedAs::Nothing},
    {VT_INT, 4, ExportedAs::Nothing},
    {VT_UINT, 4, ExportedAs::Nothing},
};

// The entry of vt, a base type without flags; null for any other value.
constexpr const VariantType* variantType(VARTYPE vt) {
  for (const VariantType& t : kVariantTypes)
    if (t.vt == vt) return &t;
  return nullptr;
}

// The value `given` holds, read through references (a variant by reference too, nested up to
// a bound that only a loop passes). `value` borrows what it points at: it owns nothing and is
// not cleared. E_INVALIDARG for a null reference or a loop, DISP_E_BADVARTYPE for a type
// missing above (or one whose reference holds nothing to read).
HRESULT readThrough(const VARIANT& given, VARIANT& value);

}  // namespace kesto::automation
