// IStream over a global memory block that grows as it is written.
#include <automation/ComObject.h>
#include <automation/Stream.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

using kesto::automation::ComObject;

// Private identifier: answered only by our streams, so a foreign stream is never cast.
constexpr IID kIID_MemoryStream{0x6b1d2f60, 0x3c41, 0x4e0a, {0x9a, 0x27, 0x51, 0x0c, 0x8e, 0x44, 0x12, 0x7d}};

// The block, shared by a stream and its clones; freed with the last of them when asked.
struct SharedBlock {
  SharedBlock(HGLOBAL b, bool owns) : block(b), owns(owns) {}
  ~SharedBlock() {
    if (owns) GlobalFree(block);
  }
  HGLOBAL block;
  bool owns;
};

class MemoryStream final : public ComObject<MemoryStream, IStream> {
 public:
  MemoryStream(std::shared_ptr<SharedBlock> shared, std::uint64_t position)
      : shared_(std::move(shared)), position_(position) {}

  HGLOBAL block() const { return shared_->block; }

  // Reads what lies between the position and the block's current size. With 10 bytes and position
  // 8, a 5-byte request copies 2 and returns S_FALSE. A position at or past the end copies
  // nothing.
  HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    const std::size_t size = GlobalSize(block());
    const std::size_t available = position_ < size ? size - position_ : 0;
    const std::size_t n = std::min<std::size_t>(count, available);
    if (n) std::memcpy(buffer, static_cast<const std::uint8_t*>(GlobalLock(block())) + position_, n);
    if (n) GlobalUnlock(block());
    position_ += n;
    if (read) *read = static_cast<ULONG>(n);
    return n == count ? S_OK : S_FALSE;
  }

  HRESULT Write(const void* buffer, ULONG count, ULONG* written) override {
    if (written) *written = 0;
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    if (count == 0) return S_OK;
    // Writing past the end first grows the block to position + count. If growing fails, nothing is
    // copied and the position stays where it was.
    const std::uint64_t end = position_ + count;
    if (end > GlobalSize(block()) && !GlobalReAlloc(block(), end, GMEM_MOVEABLE)) return STG_E_MEDIUMFULL;
    std::memcpy(static_cast<std::uint8_t*>(GlobalLock(block())) + position_, buffer, count);
    GlobalUnlock(block());
    position_ = end;
    if (written) *written = count;
    return S_OK;
  }

  // Seeking beyond the end is allowed; only a negative target is refused. For example,
  // STREAM_SEEK_END with -10 on a 100-byte block lands at 90.
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
    std::int64_t base = 0;
    switch (origin) {
      case STREAM_SEEK_SET:
        base = 0;
        break;
      case STREAM_SEEK_CUR:
        base = static_cast<std::int64_t>(position_);
        break;
      case STREAM_SEEK_END:
        base = static_cast<std::int64_t>(GlobalSize(block()));
        break;
      default:
        return STG_E_INVALIDFUNCTION;
    }
    const std::int64_t target = base + move.QuadPart;
    if (target < 0) return STG_E_INVALIDFUNCTION;
    position_ = static_cast<std::uint64_t>(target);
    if (newPosition) newPosition->QuadPart = position_;
    return S_OK;
  }

  // Resizes the block without moving the position, which may then lie past the end.
  HRESULT SetSize(ULARGE_INTEGER size) override {
    return GlobalReAlloc(block(), size.QuadPart, GMEM_MOVEABLE) ? S_OK : STG_E_MEDIUMFULL;
  }

  // Only the size is reported. Every other field stays zeroed, and the flag argument is unused.
  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    *stat = STATSTG{};
    stat->cbSize.QuadPart = GlobalSize(block());
    return S_OK;
  }

  // The clone shares this SharedBlock, so each stream sees the other's writes while keeping its
  // own position.
  HRESULT Clone(IStream** copy) override {
    if (!copy) return STG_E_INVALIDPOINTER;
    *copy = MemoryStream::create(shared_, position_).detach();
    return S_OK;
  }

 protected:
  // The private IID returns the object itself, which lets GetHGlobalFromStream recover the block.
  // ISequentialStream is also answered here.
  void* queryExtra(REFIID riid) override {
    if (riid == kIID_MemoryStream) return this;
    return riid == IID_ISequentialStream ? static_cast<ISequentialStream*>(this) : nullptr;
  }

 private:
  std::shared_ptr<SharedBlock> shared_;
  std::uint64_t position_;
};

}  // namespace

// A null block is replaced by a new, empty moveable block. deleteOnRelease decides whether the
// last stream on the block frees it. A failed allocation of the stream object comes back as
// E_OUTOFMEMORY.
HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream) {
  if (!stream) return E_POINTER;
  *stream = nullptr;
  try {
    if (!block) {
      block = GlobalAlloc(GMEM_MOVEABLE, 0);
      if (!block) return E_OUTOFMEMORY;
    }
    *stream =
        MemoryStream::create(std::make_shared<SharedBlock>(block, deleteOnRelease != FALSE), 0).detach();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* block) {
  if (!stream || !block) return E_INVALIDARG;
  *block = nullptr;
  void* ours = nullptr;
  // Only streams made here answer the private IID. Any other IStream gets E_INVALIDARG, with
  // *block left null.
  if (FAILED(stream->QueryInterface(kIID_MemoryStream, &ours))) return E_INVALIDARG;
  auto* memory = static_cast<MemoryStream*>(ours);
  *block = memory->block();
  // Drops the reference that the QueryInterface above added.
  memory->Release();
  return S_OK;
}
