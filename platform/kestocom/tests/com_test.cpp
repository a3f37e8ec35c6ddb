#include <kestocom/KestoCOM.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(LanguageNames, OnlyLangNamesParse) {
  std::int32_t eaten = -1;
  IComponentName* name = nullptr;
  EXPECT_EQ(COM_MkParseName(u"sql:X", &eaten, &name), MK_E_SYNTAX);
  EXPECT_EQ(name, nullptr);
  ASSERT_EQ(COM_MkParseName(u"LANG:nosuch", &eaten, &name), S_OK);
  EXPECT_EQ(eaten, 11);
  IUnknown* object = nullptr;
  EXPECT_EQ(name->Bind(u"", IUnknown::iid, reinterpret_cast<void**>(&object)), MK_E_NOOBJECT);
  name->Release();
}

TEST(Allocator, BlocksAreReusedAndCounted) {
  IAllocator* a = nullptr;
  ASSERT_EQ(
      COM_CreateInstance(CLSID_ComponentAllocator, nullptr, IAllocator::iid, reinterpret_cast<void**>(&a)),
      S_OK);
  void* p = a->Allocate(40);
  a->Free(p);
  EXPECT_EQ(a->Allocate(40), p);
  std::uint32_t inUse = 0, peak = 0, blocks = 0, chunks = 0;
  a->Statistics(&inUse, &peak, &blocks, &chunks);
  EXPECT_EQ(blocks, 1u);
  a->Release();
}

// The rest of a routine that begins inside a block comment: the first line is read inside
// it once the source is told so, and only before it is read on.
TEST(TextSource, FirstLineMayBeginInsideABlockComment) {
  const std::u16string text = u" a */ S X=1\n S Y=2";
  ISourceScanner* source = nullptr;
  ASSERT_EQ(COM_CreateTextSource(u"t", text.data(), text.size(), &source), S_OK);
  ITextSourceInfo* info = nullptr;
  ASSERT_EQ(source->QueryInterface(ITextSourceInfo::iid, reinterpret_cast<void**>(&info)), S_OK);
  std::uint32_t state = 0, kind = 0;
  source->PositionState(&state);
  EXPECT_EQ(state, 1u);
  ASSERT_EQ(info->OpenCommentAtStart(1), S_OK);
  source->PositionState(&state);
  EXPECT_EQ(state, 2u);  // begins inside a comment
  source->TokenKind(&kind);
  EXPECT_EQ(kind, 22u);  // the blank after "*/", as at a line's start
  const std::uint16_t* words = nullptr;
  std::int32_t count = 0;
  info->LineAttributes(1, &words, &count);
  ASSERT_EQ(count, 11);
  EXPECT_EQ(words[4] & 0x1FF, 7);  // "/" of the close: comment
  source->Advance(&kind);
  EXPECT_EQ(info->OpenCommentAtStart(0), E_UNEXPECTED);
  info->Release();
  source->Release();
}

// States with the open comment's mark are kept; a mark elsewhere than last is refused.
TEST(TextSource, KeepsStatesOfLinesInsideAComment) {
  const std::u16string text = u" /* a\n b\n */";
  ISourceScanner* source = nullptr;
  ASSERT_EQ(COM_CreateTextSource(u"t", text.data(), text.size(), &source), S_OK);
  const std::uint8_t inside[] = {2, 0, 5, kStateCommentOpen};
  const std::uint8_t misplaced[] = {2, 0, kStateCommentOpen, 5};
  const std::uint8_t* states[] = {inside, misplaced, inside};
  ASSERT_EQ(source->StoreLineStates(0, 3, states), S_OK);
  const std::uint8_t* state = nullptr;
  source->LineState(&state, 1);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(std::vector<std::uint8_t>(state, state + 4), std::vector<std::uint8_t>(inside, inside + 4));
  source->LineState(&state, 2);
  EXPECT_EQ(state, nullptr);
  source->Release();
}

// Blocks too large for the free lists leave the allocator when freed, not when it goes.
TEST(Allocator, LargeBlocksGoBackWhenFreed) {
  IAllocator* a = nullptr;
  ASSERT_EQ(
      COM_CreateInstance(CLSID_ComponentAllocator, nullptr, IAllocator::iid, reinterpret_cast<void**>(&a)),
      S_OK);
  a->Init(3, 0, 10000000);
  std::uint32_t inUse = 0, peak = 0, blocks = 0, chunks = 0;
  for (int i = 0; i < 100; ++i) {
    void* small = a->Allocate(40);
    void* large[] = {a->Allocate(2048), a->Allocate(1 << 20), a->Allocate(3 << 20)};
    for (void* p : large) ASSERT_NE(p, nullptr);
    std::memset(large[1], 1, 1 << 20);
    a->Free(large[1]);
    a->Free(large[0]);
    a->Free(large[2]);
    a->Free(small);
  }
  a->Statistics(&inUse, &peak, &blocks, &chunks);
  EXPECT_EQ(inUse, 0u);
  EXPECT_EQ(blocks, 0u);
  EXPECT_EQ(chunks, 1u);  // the chunk the small block came from
  a->Allocate(1 << 20);   // never freed: it goes with the allocator
  a->Release();
}

TEST(ClassObjects, UnregisteredClassIsReported) {
  IComponentFactory* f = nullptr;
  EXPECT_EQ(COM_GetClassFactory(CLSID{0x12345678, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}}, &f), REGDB_E_CLASSNOTREG);
}

}  // namespace
