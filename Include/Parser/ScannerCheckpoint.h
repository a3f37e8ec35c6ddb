// A checkpoint of the outside scanner object: save, restore and release of one handle.
#pragma once

#include <Parser/Exceptions.h>

#include <kestocom/ComponentInterfaces.h>

namespace kesto::zentrel {

// Holds at most one checkpoint on the scanner at a time; a handle of 0 means that none is held.
class ScannerCheckpoint {
 public:
  explicit ScannerCheckpoint(ISourceScanner* scanner) : scanner_(scanner) {}
  ScannerCheckpoint(const ScannerCheckpoint&) = delete;
  ScannerCheckpoint& operator=(const ScannerCheckpoint&) = delete;
  // Moving hands the handle over, so that holders can live in a vector.
  ScannerCheckpoint(ScannerCheckpoint&& other) noexcept : scanner_(other.scanner_), handle_(other.handle_) {
    // Zeroing the source's handle stops its destructor from releasing the checkpoint a second
    // time.
    other.handle_ = 0;
  }
  ScannerCheckpoint& operator=(ScannerCheckpoint&& other) noexcept {
    if (this != &other) {
      // The handle already held is released first, so it is not lost when the other one replaces
      // it.
      release();
      scanner_ = other.scanner_;
      handle_ = other.handle_;
      other.handle_ = 0;
    }
    return *this;
  }
  ~ScannerCheckpoint() { release(); }

  std::uint32_t save() {
    // A new save replaces an earlier checkpoint. The handle is zeroed before the throw, so the
    // destructor does not release it again.
    if (handle_) {
      HRESULT hr = scanner_->ReleaseCheckpoint(handle_);
      handle_ = 0;
      if (FAILED(hr)) throw CQNComException(hr, 66, kFile);
    }
    HRESULT hr = scanner_->SaveCheckpoint(&handle_);
    if (FAILED(hr)) throw CQNComException(hr, 76, kFile);
    return handle_;
  }
  void restore() {
    HRESULT hr = scanner_->RestoreCheckpoint(handle_);
    if (FAILED(hr)) throw CQNComException(hr, 92, kFile);
  }
  void release() noexcept {
    // The result is ignored so that release() can stay noexcept and run from the destructor.
    if (handle_) scanner_->ReleaseCheckpoint(handle_);
    handle_ = 0;
  }
  std::uint32_t handle() const { return handle_; }

 private:
  static constexpr const char* kFile = "Include\\Parser\\parseScannerCheckPoint";
  ISourceScanner* scanner_;
  std::uint32_t handle_ = 0;
};

}  // namespace kesto::zentrel
