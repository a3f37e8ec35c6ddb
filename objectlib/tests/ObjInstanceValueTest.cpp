/*
 * Checks the conversions between automation VARIANTs and the text the server exchanges. Dates and
 * times become a day count with an optional comma and seconds of the day, plain values become
 * text, and binary and list values become raw bytes. ValueToServerText fills a ServerText whose
 * Raw flag says whether Bytes or Text carries the value. ServerTextToValue and ServerTextToByRef
 * read a value back, the latter into a caller's variable. Refusals land in the module state's
 * LastErrorText, so the tests that check it reset that state before and after.
 */
#include <kestoobject/ObjInstanceValue.h>

#include <kestoobject/ModuleState.h>
#include <kestoobject/Syslist.h>

#include <text/CodePage.h>

#include <gtest/gtest.h>

namespace kesto::object {
namespace {

using automation::Variant;

// A DATE counts days, so one second is 1/86400 of a day; 1.0 + kSecond must come out as day 21549
// with 1 second.
constexpr double kSecond = 1.0 / 86400.0;

// Text is the day number, then a comma and the seconds past midnight when there are any. 10/24 of
// a day is 10 × 3600 = 36000 s, and 86399.6 s rounds to 86400, which carries into day 21550 with
// no seconds. For -1.25 the day is -1 (21547, two below day 1.0), and the quarter day, 21600 s,
// counts forward from it.
TEST(ObjInstanceValueTest, DatesToServerText) {
  const struct {
    DATE date;
    std::u16string text;
  } cases[] = {
      {0.0, u""},
      {1.0, u"21549"},
      {1.0 + kSecond, u"21549,1"},  // one second is not lost
      {1.0 + 2 * kSecond, u"21549,2"},
      {1.0 + 10.0 / 24.0, u"21549,36000"},  // 10:00:00 must not become 09:59:59
      {1.0 + 86399.6 * kSecond, u"21550"},  // rounds into the next day
      {-1.25, u"21547,21600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(DateToServerText(c.date), c.text);
  }
}

// A text without a comma holds the day count alone, and day 1.0 is 21549, so 66914 reads as 66914
// − 21548 = 45366. Times alone are seconds of the day, half a day being 43200 s; time 0.0 gives
// empty text.
TEST(ObjInstanceValueTest, DatesFromServerText) {
  EXPECT_DOUBLE_EQ(DateFromServerText(u""), 0.0);
  EXPECT_DOUBLE_EQ(DateFromServerText(u"21549,36000"), 1.0 + 10.0 / 24.0);
  EXPECT_DOUBLE_EQ(DateFromServerText(u"21547,21600"), -1.25);
  EXPECT_DOUBLE_EQ(DateFromServerText(u"66914"), 45366.0);  // 2024-03-15
  EXPECT_EQ(TimeToServerText(0.5), u"43200");
  EXPECT_EQ(TimeToServerText(0.0), u"");
  EXPECT_DOUBLE_EQ(TimeFromServerText(u"43200"), 0.5);
}

TEST(ObjInstanceValueTest, ValuesToServerText) {
  // These are a VT_I4 reference to a local and a VT_VARIANT reference to a Variant that inner
  // still owns; the cases below must see through both, to 7 and -3.
  LONG byRefLong = 7;
  VARIANT refLong{};
  refLong.vt = VT_I4 | VT_BYREF;
  refLong.plVal = &byRefLong;
  Variant inner(std::int16_t{-3});
  VARIANT refVariant{};
  refVariant.vt = VT_VARIANT | VT_BYREF;
  refVariant.pvarVal = inner.get();

  // raw says which field of ServerText holds the result: Bytes are compared as they are, and Text
  // is compared after conversion to UTF-8. Doubles come out with six decimals and true comes out
  // as 1.
  const struct {
    const char* what;
    VARIANT value;
    int conversion;
    bool raw;
    std::string expected;  // UTF-8 text or the raw bytes
  } cases[] = {
      {"short", Variant(std::int16_t{-5}).detach(), kConvInteger, false, "-5"},
      {"long", Variant(std::int32_t{123456}).detach(), kConvInteger, false, "123456"},
      {"double", Variant(12.5).detach(), kConvDouble, false, "12.500000"},
      {"boolean", Variant(true).detach(), kConvBoolean, false, "1"},
      {"date", Variant::date(1.0).detach(), kConvDate, false, "21549"},
      {"time", Variant::date(0.5).detach(), kConvTimeOrStatus, false, "43200"},
      {"text", Variant(u"Grün").detach(), kConvText, false, "Grün"},
      {"binary", Variant::bytes(std::string("\x01\x02\x03", 3)).detach(), kConvBinary, true,
       std::string("\x01\x02\x03", 3)},
      {"number given for binary", Variant(std::int32_t{5}).detach(), kConvBinary, true, "5"},
      {"long by reference", refLong, kConvInteger, false, "7"},
      {"variant by reference", refVariant, kConvInteger, false, "-3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ServerText out;
    ASSERT_TRUE(ValueToServerText(c.value, c.conversion, out, nullptr));
    EXPECT_EQ(out.Raw, c.raw);
    EXPECT_EQ(c.raw ? out.Bytes : kesto::text::utf16ToUtf8(out.Text), c.expected);
    // Only the detached values belong to the case table and are cleared here; the by-reference
    // ones point at byRefLong and inner, which the test still holds.
    if (!(c.value.vt & VT_BYREF)) {
      VARIANT owned = c.value;
      VariantClear(&owned);
    }
  }
}

TEST(ObjInstanceValueTest, TypesWithoutServerFormAreRefused) {
  ResetModuleState();
  ServerText out;
  // An unsigned byte is VT_UI1, VARTYPE 17, and has no server form; the refusal returns false and
  // names that number.
  EXPECT_FALSE(ValueToServerText(Variant(std::uint8_t{1}).raw(), kConvInteger, out, nullptr));
  EXPECT_EQ(moduleState().LastErrorText,
            "Variant of Variant ByRef Data type 17  is not currently supported ");
  ResetModuleState();
}

TEST(ObjInstanceValueTest, UnreadableReferencesAreRefused) {
  // loop refers to itself and nowhere carries a null pointer; each must be refused, with an error
  // text set.
  VARIANT loop{};
  loop.vt = VT_VARIANT | VT_BYREF;
  loop.pvarVal = &loop;
  VARIANT nowhere{};
  nowhere.vt = VT_I4 | VT_BYREF;
  for (const VARIANT* given : {&loop, &nowhere}) {
    ResetModuleState();
    ServerText out;
    EXPECT_FALSE(ValueToServerText(*given, kConvInteger, out, nullptr));
    EXPECT_FALSE(moduleState().LastErrorText.empty());
  }
  ResetModuleState();
}

TEST(ObjInstanceValueTest, ListObjectsTravelAsTheirBytes) {
  auto list = CSyslist::createEmpty();
  list->add(Variant(u"a"));
  ServerText out;
  // A list passed by its IDispatch travels as raw bytes, and reading those bytes back as
  // VT_DISPATCH builds a new list with the one item.
  ASSERT_TRUE(ValueToServerText(Variant(static_cast<IDispatch*>(list.get())).raw(), kConvList, out, nullptr));
  EXPECT_TRUE(out.Raw);
  EXPECT_EQ(out.Bytes, std::string("\x04\x02\x61\x00", 4));

  Variant back;
  ASSERT_TRUE(ServerTextToValue(out, VT_DISPATCH, kConvList, back));
  CSyslist* copy = CSyslist::native(back.dispatch());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->count(), 1);
}

TEST(ObjInstanceValueTest, ValuesFromServerText) {
  // The test fails if a conversion is refused, so each check below also asserts success; text that
  // is no currency amount still succeeds and gives 0.
  const auto read = [](std::u16string text, VARTYPE type, int conversion) {
    ServerText in;
    in.Text = std::move(text);
    Variant out;
    EXPECT_TRUE(ServerTextToValue(in, type, conversion, out));
    return out;
  };
  EXPECT_EQ(read(u"42", VT_I4, kConvInteger).toInt32(), 42);
  EXPECT_DOUBLE_EQ(read(u"12.5", VT_R8, kConvDouble).toDouble(), 12.5);
  EXPECT_FALSE(read(u"0", VT_BOOL, kConvBoolean).toBool());
  EXPECT_TRUE(read(u"1", VT_BOOL, kConvBoolean).toBool());
  EXPECT_DOUBLE_EQ(read(u"21549", VT_DATE, kConvDate).toDate(), 1.0);
  EXPECT_EQ(read(u"Zement", VT_BSTR, kConvText).toString(), u"Zement");
  EXPECT_EQ(read(u"kein Geld", VT_CY, kConvCurrency).toCurrency().int64, 0);
}

TEST(ObjInstanceValueTest, ByReferenceResultsFollowTheVariablesType) {
  ServerText answer;
  answer.Text = u"21549,36000";
  DATE date = 0;
  VARIANT target{};
  target.vt = VT_DATE | VT_BYREF;
  target.pdate = &date;
  ASSERT_TRUE(ServerTextToByRef(answer, kConvDate, target));
  EXPECT_DOUBLE_EQ(date, 1.0 + 10.0 / 24.0);

  // The BSTR that the reference points at is replaced by the answer text.
  answer.Text = u"neu";
  BSTR text = SysAllocString(u"alt");
  target.vt = VT_BSTR | VT_BYREF;
  target.pbstrVal = &text;
  ASSERT_TRUE(ServerTextToByRef(answer, kConvText, target));
  EXPECT_EQ(std::u16string(text), u"neu");
  SysFreeString(text);

  Variant empty;
  target.vt = VT_VARIANT | VT_BYREF;
  target.pvarVal = empty.get();
  // Resetting just before the call makes the empty LastErrorText show that this call set no error,
  // though it returns false.
  ResetModuleState();
  EXPECT_FALSE(ServerTextToByRef(answer, kConvText, target));  // skipped, not an error
  EXPECT_EQ(moduleState().LastErrorText, "");
}

}  // namespace
}  // namespace kesto::object
