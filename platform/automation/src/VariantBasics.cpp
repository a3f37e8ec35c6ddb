#include <automation/Interfaces.h>
#include <automation/VariantTypes.h>

#include <cstring>

namespace {

// A known type alone (VT_VARIANT only by reference) or by reference; no arrays or vectors.
bool isKnownType(VARTYPE vt) {
  if (!kesto::automation::variantType(vt & VT_TYPEMASK)) return false;
  if (vt & VT_ARRAY) return false;  // arrays are not offered
  if (vt & VT_BYREF) return (vt & ~(VT_BYREF | VT_TYPEMASK)) == 0;
  return (vt & ~VT_TYPEMASK) == 0 && vt != VT_VARIANT;
}

// Nested VT_VARIANT|VT_BYREF chains longer than this are refused (they can only be loops).
constexpr int kMaxByRefDepth = 16;

}  // namespace

HRESULT kesto::automation::readThrough(const VARIANT& given, VARIANT& value) {
  const VARIANT* at = &given;
  for (int depth = 0; at->vt == (VT_BYREF | VT_VARIANT); ++depth) {
    if (!at->pvarVal || depth == kMaxByRefDepth) return E_INVALIDARG;
    at = at->pvarVal;
  }
  if (!isKnownType(at->vt)) return DISP_E_BADVARTYPE;
  if (!(at->vt & VT_BYREF)) {
    value = *at;
    return S_OK;
  }
  if (!at->byref) return E_INVALIDARG;
  // The value is read by its size into the start of the union, where every member lies.
  const auto base = static_cast<VARTYPE>(at->vt & ~VT_BYREF);
  const VariantType* type = variantType(base);
  if (!type || type->bytes == 0) return DISP_E_BADVARTYPE;
  VariantInit(&value);
  value.vt = base;
  std::memcpy(&value.llVal, at->byref, type->bytes);
  return S_OK;
}

void VariantInit(VARIANTARG* v) {
  if (!v) return;
  v->vt = VT_EMPTY;
  v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
  v->llVal = 0;
}

HRESULT VariantClear(VARIANTARG* v) {
  if (!v) return E_INVALIDARG;
  if (!isKnownType(v->vt)) return DISP_E_BADVARTYPE;
  switch (v->vt) {
    case VT_BSTR:
      SysFreeString(v->bstrVal);
      break;
    case VT_DISPATCH:
      if (v->pdispVal) v->pdispVal->Release();
      break;
    case VT_UNKNOWN:
      if (v->punkVal) v->punkVal->Release();
      break;
    default:
      break;  // by-ref values and scalars own nothing
  }
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (dest == src) return isKnownType(src->vt) ? S_OK : DISP_E_BADVARTYPE;
  if (!isKnownType(src->vt)) return DISP_E_BADVARTYPE;
  VARIANT copy = *src;
  if (src->vt == VT_BSTR && src->bstrVal) {
    copy.bstrVal =
        SysAllocStringByteLen(reinterpret_cast<const char*>(src->bstrVal), SysStringByteLen(src->bstrVal));
    if (!copy.bstrVal) return E_OUTOFMEMORY;
  }
  if (HRESULT hr = VariantClear(dest); FAILED(hr)) {
    if (copy.vt == VT_BSTR) SysFreeString(copy.bstrVal);
    return hr;
  }
  if (copy.vt == VT_DISPATCH && copy.pdispVal) copy.pdispVal->AddRef();
  if (copy.vt == VT_UNKNOWN && copy.punkVal) copy.punkVal->AddRef();
  *dest = copy;
  return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src) {
  if (!dest || !src) return E_INVALIDARG;
  // `value` borrows; VariantCopy makes the owned copy (and may free what dest held, which
  // is why the borrowed value was taken first).
  VARIANT value;
  if (HRESULT hr = kesto::automation::readThrough(*src, value); FAILED(hr)) return hr;
  VARIANT owned;
  VariantInit(&owned);
  if (HRESULT hr = VariantCopy(&owned, &value); FAILED(hr)) return hr;
  VariantClear(dest);
  *dest = owned;
  return S_OK;
}

void ClearExcepInfo(EXCEPINFO* info) {
  if (!info) return;
  SysFreeString(info->bstrSource);
  SysFreeString(info->bstrDescription);
  SysFreeString(info->bstrHelpFile);
  *info = EXCEPINFO{};
}
