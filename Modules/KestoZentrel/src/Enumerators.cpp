/*
 * Builds two COM-style enumerators, one over the fixed colour attribute table and one over a
 * shared list of routine labels, both created through the two factory functions at the end. Each
 * shares one reference-counted `Enumerator` base, which starts the count at 1, so a new enumerator
 * comes back already owned by the caller. The colour enumerator hands out copies in caller-owned
 * COM memory, while the label enumerator hands out pointers into the `RoutineLabelList` it keeps
 * alive. `RoutineLabelList::add` stores its own copy of each text, and the label item points at
 * that copy's characters.
 */
#include "Enumerators.h"

#include "ColourAttributes.h"

#include <kestocom/KestoCOM.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace kesto::zentrel {

void RoutineLabelList::add(std::u16string_view text, std::int32_t lineIndex) {
  const std::u16string& copy = texts_.emplace_back(text);
  items_.push_back({copy.data(), copy.data() + copy.size(), lineIndex});
}

namespace {

// One reference count and QueryInterface for an enumerator interface.
template <class Interface>
class Enumerator : public Interface {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid != IUnknown::iid && riid != Interface::iid) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  // The decremented value is kept in `left` because `refs_` must not be read after `delete this`.
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~Enumerator() = default;

 private:
  std::atomic<ULONG> refs_{1};
};

class ColourAttributeEnumerator final : public Enumerator<IEnumColourAttributes> {
 public:
  static constexpr std::uint32_t kEnd = kColourAttributeCount;

  // The count is always the whole table, whatever the position or origin.
  HRESULT Count(std::uint32_t* count) override { return count ? (*count = kEnd, S_OK) : E_POINTER; }
  // The index is measured from `origin_`, so after `MoveToEnd` the end reads as index 0.
  HRESULT GetIndex(std::uint32_t* index) override {
    return index ? (*index = current_ - origin_, S_OK) : E_POINTER;
  }
  HRESULT SetIndex(std::uint32_t index) override {
    // `Reset` clears `origin_` first, so an index of `kEnd` or more ends at the end with S_FALSE.
    Reset();
    return Skip(index);
  }
  // Moving past the last record stops there with S_FALSE; the step count is never walked.
  HRESULT Skip(std::uint32_t n) override {
    if (n == 0) return S_OK;
    // Reaching the end exactly also returns S_FALSE; comparing against the room left avoids adding
    // `n` to `current_`, which could overflow.
    if (n >= kEnd - current_) {
      current_ = kEnd;
      return S_FALSE;
    }
    current_ += n;
    return S_OK;
  }
  // Each item is a separate COM allocation that the caller frees; S_FALSE means the table ran out
  // before `n` items.
  HRESULT Next(std::uint32_t n, ColourAttributeItem** items, std::uint32_t* fetched) override {
    if (fetched) *fetched = 0;
    if (n > 0 && !items) return E_POINTER;
    std::uint32_t got = 0;
    for (; got < n && current_ < kEnd; ++got) {
      auto* item = static_cast<ColourAttributeItem*>(COM_MemAlloc(sizeof(ColourAttributeItem)));
      if (!item) {
        // Nothing of a failed call stays with the caller.
        for (std::uint32_t i = 0; i < got; ++i) COM_MemFree(items[i]), items[i] = nullptr;
        // Rewinds the position so that a failed call leaves it where it began.
        current_ -= got;
        return E_OUTOFMEMORY;
      }
      std::memset(item, 0, sizeof *item);
      const ColourAttribute& row = colourAttributes()[current_++];
      item->id = static_cast<std::uint16_t>(row.id);
      // At most 256 characters are copied into the zeroed item, so a shorter name keeps a
      // terminating zero.
      const std::size_t length = std::min<std::size_t>(std::char_traits<char16_t>::length(row.name), 256);
      std::memcpy(item->name, row.name, length * sizeof(char16_t));
      item->foreground = row.foreground;
      item->background = row.background;
      items[got] = item;
    }
    if (fetched) *fetched = got;
    return got < n ? S_FALSE : S_OK;
  }
  HRESULT MoveToEnd() override {
    current_ = origin_ = kEnd;
    return S_OK;
  }
  HRESULT Reset() override {
    current_ = origin_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumColourAttributes** copy) override {
    if (!copy) return E_POINTER;
    // The copy keeps the position and origin but gets its own count of 1 from the base.
    auto* made = new (std::nothrow) ColourAttributeEnumerator(*this);
    *copy = made;
    return made ? S_OK : E_OUTOFMEMORY;
  }

  ColourAttributeEnumerator() = default;

 private:
  ColourAttributeEnumerator(const ColourAttributeEnumerator& other)
      : Enumerator(), current_(other.current_), origin_(other.origin_) {}
  std::uint32_t current_ = 0;
  std::uint32_t origin_ = 0;
};

class RoutineLabelEnumerator final : public Enumerator<IEnumRoutineLabels> {
 public:
  // The shared list keeps alive every label pointer that `Next` hands out, and clones share the
  // same list.
  explicit RoutineLabelEnumerator(std::shared_ptr<const RoutineLabelList> labels)
      : labels_(std::move(labels)) {}

  HRESULT Count(std::uint32_t* count) override { return count ? (*count = size(), S_OK) : E_POINTER; }
  // S_FALSE exactly when fewer than n labels were delivered.
  HRESULT Next(std::uint32_t n, const RoutineLabelItem** items, std::uint32_t* fetched) override {
    // `items` is needed even when `n` is 0, and `fetched` only when more than one label is asked
    // for.
    if (!items || (n > 1 && !fetched)) return E_POINTER;
    std::uint32_t got = 0;
    for (; got < n && index_ < size(); ++got) items[got] = &labels_->items()[index_++];
    if (fetched) *fetched = got;
    return got < n ? S_FALSE : S_OK;
  }
  // The target is clamped to the end before adding, and `SetIndex` decides the result: with 5
  // labels at index 3, Skip(2) sets index 5 and returns S_FALSE.
  HRESULT Skip(std::uint32_t n) override { return SetIndex(n > size() - index_ ? size() : index_ + n); }
  HRESULT MoveToEnd() override {
    index_ = size();
    return S_OK;
  }
  HRESULT Reset() override {
    index_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumRoutineLabels** copy) override {
    if (!copy) return E_POINTER;
    *copy = newRoutineLabelEnumerator(labels_);
    return *copy ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT GetIndex(std::uint32_t* index) override { return index ? (*index = index_, S_OK) : E_POINTER; }
  // S_OK when the index was set, S_FALSE when it was clamped to the end.
  HRESULT SetIndex(std::uint32_t index) override {
    if (index < size()) {
      index_ = index;
      return S_OK;
    }
    index_ = size();
    return S_FALSE;
  }

 private:
  std::uint32_t size() const { return static_cast<std::uint32_t>(labels_->items().size()); }
  std::shared_ptr<const RoutineLabelList> labels_;
  std::uint32_t index_ = 0;
};

}  // namespace

IEnumColourAttributes* newColourAttributeEnumerator() {
  return new (std::nothrow) ColourAttributeEnumerator();
}

IEnumRoutineLabels* newRoutineLabelEnumerator(std::shared_ptr<const RoutineLabelList> labels) {
  // A null list and a failed allocation both give nullptr.
  if (!labels) return nullptr;
  return new (std::nothrow) RoutineLabelEnumerator(std::move(labels));
}

}  // namespace kesto::zentrel
