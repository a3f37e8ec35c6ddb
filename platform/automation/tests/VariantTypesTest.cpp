// Which VARIANT types clearing and copying accept, over every type and flag, and how much a
// copy through a reference reads.
#include <automation/Variant.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// The base types a VARIANT may hold, alone or by reference, each with the size of the value
// a reference to it points at (0: a reference to it is refused; VT_VARIANT is followed).
struct Known {
  VARTYPE vt;
  std::size_t bytes;
};
constexpr std::size_t kPointer = sizeof(void*);
constexpr Known kKnown[] = {
    {VT_EMPTY, 0},
    {VT_NULL, 0},
    {VT_I2, 2},
    {VT_I4, 4},
    {VT_R4, 4},
    {VT_R8, 8},
    {VT_CY, 8},
    {VT_DATE, 8},
    {VT_ERROR, 4},
    {VT_BOOL, 2},
    {VT_VARIANT, 0},
    {VT_I1, 1},
    {VT_UI1, 1},
    {VT_UI2, 2},
    {VT_UI4, 4},
    {VT_I8, 8},
    {VT_UI8, 8},
    {VT_INT, 4},
    {VT_UINT, 4},
    {VT_BSTR, kPointer},
    {VT_DISPATCH, kPointer},
    {VT_UNKNOWN, kPointer},
};

const Known* known(VARTYPE base) {
  const auto it =
      std::find_if(std::begin(kKnown), std::end(kKnown), [&](const Known& k) { return k.vt == base; });
  return it == std::end(kKnown) ? nullptr : &*it;
}

bool holdsPointer(VARTYPE base) { return base == VT_BSTR || base == VT_DISPATCH || base == VT_UNKNOWN; }

// Every type with every flag: vector, array, by-ref, and the reserved bit.
template <class Check>
void forEveryType(Check check) {
  for (const VARTYPE flags : {0x0000, 0x1000, 0x2000, 0x4000, 0x6000, 0x8000, 0xC000})
    for (VARTYPE base = 0; base <= VT_TYPEMASK; ++base)
      check(static_cast<VARTYPE>(base | flags), base, flags);
}

}  // namespace

TEST(VariantTypes, ClearAndCopyAcceptKnownTypesAloneOrByReference) {
  forEveryType([](VARTYPE vt, VARTYPE base, VARTYPE flags) {
    const bool accepted = known(base) && ((flags == 0 && base != VT_VARIANT) || flags == VT_BYREF);
    const HRESULT expected = accepted ? S_OK : DISP_E_BADVARTYPE;
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    VARIANT copy;
    VariantInit(&copy);
    EXPECT_EQ(VariantCopy(&copy, &v), expected) << std::hex << vt;
    EXPECT_EQ(VariantCopy(&v, &v), expected) << std::hex << vt;
    EXPECT_EQ(VariantClear(&copy), S_OK) << std::hex << vt;
    EXPECT_EQ(VariantClear(&v), expected) << std::hex << vt;
    if (!accepted) {
      EXPECT_EQ(v.vt, vt) << "a refused clear leaves the value";
    }
  });
}

TEST(VariantTypes, CopyThroughReferenceReadsTheValuesSize) {
  forEveryType([](VARTYPE vt, VARTYPE base, VARTYPE flags) {
    const Known* k = known(base);
    // What a reference points at: a pattern, or a null pointer for types that hold one.
    alignas(16) unsigned char target[16];
    for (std::size_t i = 0; i < sizeof target; ++i) target[i] = holdsPointer(base) ? 0 : 0x11 * (i + 1);
    VARIANT inner;
    VariantInit(&inner);
    inner.vt = VT_I4;
    inner.lVal = 42;
    VARIANT src;
    VariantInit(&src);
    src.vt = vt;
    if (flags == VT_BYREF) src.byref = base == VT_VARIANT ? static_cast<void*>(&inner) : target;
    VARIANT out;
    VariantInit(&out);
    const HRESULT hr = VariantCopyInd(&out, &src);
    if (!k || (flags != 0 && flags != VT_BYREF) || (flags == 0 && base == VT_VARIANT)) {
      EXPECT_EQ(hr, DISP_E_BADVARTYPE) << std::hex << vt;
      return;
    }
    if (flags == 0) {
      EXPECT_EQ(hr, S_OK) << std::hex << vt;
      EXPECT_EQ(out.vt, vt);
      return;
    }
    if (base == VT_VARIANT) {
      ASSERT_EQ(hr, S_OK);
      EXPECT_EQ(out.vt, VT_I4);
      EXPECT_EQ(out.lVal, 42);
      return;
    }
    if (k->bytes == 0) {
      EXPECT_EQ(hr, DISP_E_BADVARTYPE) << std::hex << vt;
      return;
    }
    ASSERT_EQ(hr, S_OK) << std::hex << vt;
    EXPECT_EQ(out.vt, base);
    unsigned char value[sizeof out.llVal];
    std::memcpy(value, &out.llVal, sizeof value);
    for (std::size_t i = 0; i < sizeof value; ++i)
      EXPECT_EQ(value[i], i < k->bytes ? target[i] : 0) << std::hex << vt << " byte " << i;
    VariantClear(&out);
  });
}
