// An editor keeps one allocator for its life and hands it to every call: what a call takes
// from it is given back by the time the call returns, whatever the source holds, and the
// component library's own allocator then holds no more than one call's needs.
#include "HostHarness.h"

#include <kestocom/LanguageService.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <unordered_map>

namespace kesto::zentrel {
namespace {

using testing::Host;
using testing::Ref;

// A host's allocator that counts what it has handed out and not had back.
class CountingAllocator final : public IAllocator {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (riid != IUnknown::iid && riid != IAllocator::iid) return *object = nullptr, E_NOINTERFACE;
    *object = static_cast<IAllocator*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }  // lives on the test's stack
  HRESULT Init(std::uint32_t, std::uint32_t, std::uint32_t) override { return S_OK; }
  void* Allocate(std::size_t bytes) override {
    void* block = std::malloc(bytes ? bytes : 1);
    if (block) {
      held_[block] = bytes;
      bytes_ += bytes;
      peak_ = std::max(peak_, bytes_);
    }
    return block;
  }
  void Free(void* block) override {
    if (!block) return;
    const auto it = held_.find(block);
    if (it == held_.end()) {
      ++strange_;
      return;
    }
    bytes_ -= it->second;
    held_.erase(it);
    std::free(block);
  }
  HRESULT Reserved4() override { return E_NOTIMPL; }
  HRESULT Statistics(std::uint32_t*, std::uint32_t*, std::uint32_t*, std::uint32_t*) override { return S_OK; }
  ~CountingAllocator() {
    for (const auto& [block, bytes] : held_) std::free(block);
  }

  std::size_t blocks() const { return held_.size(); }
  std::size_t bytes() const { return bytes_; }
  std::size_t peak() const { return peak_; }
  int strange() const { return strange_; }

 private:
  std::unordered_map<void*, std::size_t> held_;
  std::size_t bytes_ = 0, peak_ = 0;
  int strange_ = 0;  // blocks given back that it never gave
};

// Routines of every kind of line: plain commands, blocks over lines, an open block comment,
// macro lines, a long expression and errors.
const std::u16string kRoutines[] = {
    u"START ; entry\n S X=1 W X\n Q",
    u"Foo(a,b) PUBLIC {\n if a {\n  S X=$P(A,\",\",2) /* open\n still */ W X\n } else { Q 1 }\n}",
    u"#define M(%a) %a+1 ##continue\n 2\n S Y=$$$M(3),Z=##class(A.B).C()\n &html<<b>>\n W )(",
    u" S X=" + std::u16string(2000, u'1') + u"+1*2_3\n . D  F I=1:1:10 S A(I)=I\n I X?1N.A W \"a\"\"b\"",
};

Ref<ISourceScanner> sourceOf(const std::u16string& text) {
  Ref<ISourceScanner> s;
  COM_CreateTextSource(u"memory", text.data(), text.size(), &s.p);
  return s;
}

// Every entry that takes the caller's allocator, over every routine: `after` is asked after
// each call with the call's name.
class HostMemory : public Host {
 protected:
  template <class After>
  void callEveryEntry(IAllocator* allocator, IAllocator* states, int rounds, After after);
};

template <class After>
void HostMemory::callEveryEntry(IAllocator* allocator, IAllocator* states, int rounds, After after) {
  for (const CLSID& clsid : {CLSID_KestoZentrel, CLSID_KestoZentrel_MAC}) {
    Ref<ILanguageService> service;
    create(clsid, service);
    Ref<ILineColourizer> colourizer;
    ASSERT_EQ(service->QueryInterface(ILineColourizer::iid, colourizer.out()), S_OK);
    for (int round = 0; round < rounds; ++round)
      for (const auto& text : kRoutines) {
        auto source = sourceOf(text);
        std::int32_t count = 0, start = 0, done = 0;
        source->LineCount(&count);
        EXPECT_EQ(service->ParseLines(allocator, source.p, 0), S_OK);
        after("ParseLines");
        EXPECT_EQ(colourizer->ColourLines(allocator, states, source.p, 0, 1, count, &start, &done), S_OK);
        after("ColourLines");
        // Recoloured from the states the source now holds, from the middle on.
        EXPECT_EQ(colourizer->ColourLines(allocator, states, source.p, 0, count / 2 + 1, 1, &start, &done),
                  S_OK);
        after("ColourLines from stored states");
        auto expression = sourceOf(u"1+$P(A,\",\",2)*(X_\"a\")");
        EXPECT_EQ(service->ParseExpression(allocator, expression.p, 0), S_OK);
        after("ParseExpression");
        if (HasFailure()) return;
      }
  }
}

TEST_F(HostMemory, CallsGiveBackWhatTheyTakeFromTheCallersAllocator) {
  CountingAllocator allocator, states;
  callEveryEntry(&allocator, &states, 250, [&](const char* call) {
    EXPECT_EQ(allocator.blocks(), 0u) << call;
    EXPECT_EQ(states.blocks(), 0u) << call << " (states)";
  });
  EXPECT_EQ(allocator.strange() + states.strange(), 0);
}

// The component library's allocator, kept across calls as an editor keeps it: after every
// call nothing is in use, and it holds no more blocks than after the first round.
TEST_F(HostMemory, TheLibrarysAllocatorHoldsNoMoreAcrossCalls) {
  Ref<IAllocator> allocator{testing::newAllocator()};
  ASSERT_EQ(allocator->Init(3, 0, 10000000), S_OK);
  std::uint32_t held = 0;
  int calls = 0;
  callEveryEntry(allocator.p, allocator.p, 250, [&](const char* call) {
    std::uint32_t inUse = 0, peak = 0, blocks = 0, chunks = 0;
    allocator->Statistics(&inUse, &peak, &blocks, &chunks);
    EXPECT_EQ(inUse, 0u) << call;
    EXPECT_EQ(blocks, 0u) << call;
    if (++calls == 4 * static_cast<int>(std::size(kRoutines))) held = chunks;
    if (calls > 4 * static_cast<int>(std::size(kRoutines))) {
      EXPECT_LE(chunks, held) << call;
    }
  });
}

// One long line of many operators, items or commands: what parsing it takes from the
// allocator does not grow with its length (the line's own tokens are the source's).
TEST_F(HostMemory, ALongLineTakesNoMoreThanItsLargestPart) {
  const struct {
    const char16_t* head;
    const char16_t* repeated;
    const char16_t* tail;
  } lines[] = {
      {u" S X=1", u"+1", u""},           {u" S X=\"a\"", u"_\"ab\"", u""}, {u" S X=1", u"+$P(A,1)", u""},
      {u" S X=1", u"+(1*2)", u""},       {u" S A=1", u",A=1", u""},        {u" W 1", u" W 1", u""},
      {u" S X=$LB(1", u",1", u")"},      {u" D X(1", u",.A", u")"},        {u" S X=$S(1:2", u",1:2", u")"},
      {u" I X?1N", u"!(X?1N)", u" W 1"}, {u" W 1", u",!,?2,\"a\"", u""},
  };
  for (const CLSID& clsid : {CLSID_KestoZentrel, CLSID_KestoZentrel_MAC}) {
    Ref<ILanguageService> service;
    create(clsid, service);
    for (const auto& line : lines) {
      std::u16string text = line.head;
      while (text.size() < 100000) text += line.repeated;
      text += line.tail;
      CountingAllocator allocator;
      auto source = sourceOf(text + u"\n S Y=2");
      EXPECT_EQ(service->ParseLines(&allocator, source.p, 0), S_OK);
      EXPECT_LT(allocator.peak(), 16u * 1024) << std::string(text.begin(), text.begin() + 20);
    }
  }
}

}  // namespace
}  // namespace kesto::zentrel
