// Storing results by a wanted type and building the arguments of the exported handles.
#include "ExportedValues.h"

#include "ExportedSupport.h"

#include <kestoobject/ObjInstance.h>

#include <automation/VariantTypes.h>

#include <algorithm>
#include <cstring>

namespace kesto::object::exported {

using automation::ExportedAs;
using automation::Variant;

namespace {

// Set on a type code passed to readArguments when the argument is a pointer to the value rather
// than the value itself.
constexpr BYTE kByRefFlag = 0x40;
// Type code that readArguments reads as a narrow ANSI string and widens; it is rejected when
// passed by reference.
constexpr BYTE kAnsiText = 14;

template <class T>
void put(void* out, T value) {
  // memcpy writes exactly sizeof(T) bytes through the untyped pointer without casting it to T*.
  std::memcpy(out, &value, sizeof value);
}

// The object an object result stands for: a new handle for a proxy, the native object
// (one reference) for another object of the library, null for anything else.
void* objectResult(IDispatch* object, d_Database* db) {
  if (ObjInstance* proxy = ObjInstance::native(object)) {
    // The new d_Object takes this added reference, so the variant that held object keeps its own.
    proxy->AddRef();
    return new d_Object(db, static_cast<NativeObject*>(proxy));
  }
  if (NativeObject* native = nativeObject(object)) {
    object->AddRef();
    return native;
  }
  return nullptr;
}

}  // namespace

// Converts value to the wanted type and writes it to out in the form the type table names. A null
// out or a type missing from the table writes nothing, and a failed conversion raises a type
// mismatch. Flag writes an int 1 or 0, AnsiText assigns a std::string, and Interface and Object
// give the caller a reference of its own.
void storeValue(Variant& value, VARTYPE wanted, void* out, d_Database* db) {
  const automation::VariantType* type = automation::variantType(wanted);
  if (!out || !type) return;
  Variant v;
  const auto as = [&]() -> const VARIANT& {
    if (FAILED(VariantChangeType(v.get(), value.get(), 0, wanted))) raiseTypeMismatch();
    return v.raw();
  };
  switch (type->exported) {
    case ExportedAs::Nothing:
      break;
    case ExportedAs::Variant:
      *static_cast<VARIANT*>(out) = value.detach();
      break;
    case ExportedAs::Int16:
      put(out, as().iVal);
      break;
    case ExportedAs::Int32:
      put(out, static_cast<std::int32_t>(as().lVal));
      break;
    case ExportedAs::Float:
      put(out, as().fltVal);
      break;
    case ExportedAs::Double:
      put(out, as().dblVal);
      break;
    case ExportedAs::Currency:
      put(out, as().cyVal);
      break;
    case ExportedAs::Flag:
      put(out, as().boolVal != VARIANT_FALSE ? 1 : 0);
      break;
    case ExportedAs::Byte:
      put(out, as().bVal);
      break;
    case ExportedAs::AnsiText: {
      const VARIANT& r = as();
      *static_cast<std::string*>(out) =
          toAnsi(std::u16string_view(r.bstrVal ? r.bstrVal : u"", SysStringLen(r.bstrVal)));
      break;
    }
    case ExportedAs::Interface: {
      IUnknown* unknown = as().punkVal;
      if (unknown) unknown->AddRef();
      put(out, unknown);
      break;
    }
    case ExportedAs::Object:
      put(out, objectResult(as().pdispVal, db));
      break;
  }
}

Variant propertyValue(VARTYPE type, void* value) {
  // For VT_I2 and VT_I4 the pointer itself carries the number; the floating, date and currency
  // types read their bytes from where it points, and a null pointer gives 0.
  const auto number = reinterpret_cast<std::intptr_t>(value);
  const auto eightBytes = [value] {
    double d = 0;
    if (value) std::memcpy(&d, value, sizeof d);
    return d;
  };
  switch (type) {
    case VT_I2:
      return Variant(static_cast<std::int16_t>(number));
    case VT_I4:
      return Variant(static_cast<std::int32_t>(number));
    case VT_DISPATCH:
      return Variant(static_cast<IDispatch*>(value));
    case VT_BSTR:
      return Variant(std::u16string_view(fromAnsi(static_cast<const char*>(value))));
    case VT_BOOL:
      // VT_BOOL points to an int; a null pointer means false.
      return Variant(value && *static_cast<const int*>(value) != 0);
    case VT_R4:
      // VT_R4 is also read as an 8-byte double and then narrowed.
      return Variant(static_cast<float>(eightBytes()));
    case VT_R8:
      return Variant(eightBytes());
    case VT_DATE:
      return Variant::date(eightBytes());
    case VT_CY: {
      CY cy{};
      if (value) std::memcpy(&cy, value, sizeof cy);
      return Variant(cy);
    }
    case VT_ERROR:
      return Variant::error(0);
    default:
      raiseTypeMismatch();  // no value of that type can be built
  }
}

// types is a zero-terminated byte string, one code per variadic argument. Variadic promotion is
// why 16-bit, byte and bool values are read as int and VT_R4 as double. Example: codes 3 then 0x48
// read an int as VT_I4, then a pointer wrapped as a VT_BSTR by reference.
std::vector<Variant> readArguments(const BYTE* types, va_list arguments) {
  std::vector<Variant> values;
  for (const BYTE* t = types; t && *t; ++t) {
    const VARTYPE vt = static_cast<VARTYPE>(*t & ~kByRefFlag);
    if (*t & kByRefFlag) {
      void* target = va_arg(arguments, void*);
      if (!target || vt == kAnsiText) raiseTypeMismatch();
      if (vt == VT_BOOL) {
        // Any nonzero flag is normalised to VARIANT_TRUE before the callee sees it through the
        // reference.
        auto* flag = static_cast<VARIANT_BOOL*>(target);
        *flag = *flag ? VARIANT_TRUE : VARIANT_FALSE;
      }
      VARIANT ref;
      VariantInit(&ref);
      ref.vt = static_cast<VARTYPE>(vt | VT_BYREF);
      ref.byref = target;
      values.push_back(Variant::attach(ref));
      continue;
    }
    switch (vt) {
      case VT_I2:
        values.emplace_back(static_cast<std::int16_t>(va_arg(arguments, int)));
        break;
      case VT_I4:
        values.emplace_back(static_cast<std::int32_t>(va_arg(arguments, int)));
        break;
      case VT_R4:
      case VT_R8:
        values.emplace_back(va_arg(arguments, double));
        break;
      case VT_DATE:
        values.push_back(Variant::date(va_arg(arguments, double)));
        break;
      case VT_CY: {
        const CY* cy = va_arg(arguments, const CY*);
        if (!cy) raiseTypeMismatch();
        values.emplace_back(*cy);
        break;
      }
      case VT_BSTR:
        values.emplace_back(va_arg(arguments, const OLECHAR*));
        break;
      case kAnsiText:
        values.emplace_back(std::u16string_view(fromAnsi(va_arg(arguments, const char*))));
        break;
      case VT_DISPATCH:
        values.emplace_back(va_arg(arguments, IDispatch*));
        break;
      case VT_UNKNOWN:
        values.emplace_back(va_arg(arguments, IUnknown*));
        break;
      case VT_ERROR:
        values.push_back(Variant::error(va_arg(arguments, int)));
        break;
      case VT_BOOL:
        values.emplace_back(va_arg(arguments, int) != 0);
        break;
      case VT_UI1:
        values.emplace_back(static_cast<std::uint8_t>(va_arg(arguments, int)));
        break;
      case VT_VARIANT: {
        const VARIANT* given = va_arg(arguments, const VARIANT*);
        // A null VARIANT pointer stands for an omitted optional argument.
        values.push_back(given ? Variant(*given) : Variant::missing());
        break;
      }
      default:
        raiseTypeMismatch();
    }
  }
  return values;
}

void callMethod(ObjInstance& proxy, d_Database* db, DISPID id, VARTYPE returnType, void* out,
                std::vector<Variant>& arguments) {
  // Dispatch order: the last argument first. The values stay owned by `arguments`.
  std::vector<VARIANT> reversed;
  // The VARIANTs are shallow copies, so arguments must outlive the call and reversed is never
  // cleared.
  reversed.reserve(arguments.size());
  for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) reversed.push_back(*it->get());
  DISPPARAMS params{};
  params.rgvarg = reversed.data();
  params.cArgs = static_cast<UINT>(reversed.size());
  Variant result;
  // No result slot is passed for VT_EMPTY, and out is then not written.
  if (!proxy.CallMethod(id, params, returnType == VT_EMPTY ? nullptr : result.put())) RaiseLastError();
  if (returnType != VT_EMPTY) storeValue(result, returnType, out, db);
}

}  // namespace kesto::object::exported
