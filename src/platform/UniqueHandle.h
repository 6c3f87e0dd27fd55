#pragma once
// Sole ownership of one operating-system handle (a key, a session, a converter,
// ...): closed once when the owner goes away, movable, never copied.
//
// `Traits` names the handle kind:
//   using Handle = ...;                   // the handle type
//   static Handle Invalid() noexcept;     // the value that owns nothing
//   static void Close(Handle) noexcept;   // called only for a valid handle
// The adapters define one traits type per kind next to the code that uses it
// (platform/win32/Win32Handles.h for Windows handles).
#include <utility>

namespace dezor {

template <typename Traits>
class UniqueHandle {
 public:
  using Handle = typename Traits::Handle;

  UniqueHandle() noexcept = default;
  explicit UniqueHandle(Handle handle) noexcept : handle_(handle) {}
  ~UniqueHandle() { reset(); }

  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  explicit operator bool() const noexcept { return handle_ != Traits::Invalid(); }
  Handle get() const noexcept { return handle_; }

  // Closes the handle held so far and gives the address for a call that returns a
  // new handle through an out parameter.
  Handle* Out() noexcept {
    reset();
    return &handle_;
  }

  // Gives up ownership without closing.
  Handle release() noexcept { return std::exchange(handle_, Traits::Invalid()); }

  // Closes the handle held so far and takes `handle`.
  void reset(Handle handle = Traits::Invalid()) noexcept {
    const Handle old = std::exchange(handle_, handle);
    if (old != Traits::Invalid()) Traits::Close(old);
  }

 private:
  Handle handle_ = Traits::Invalid();
};

}  // namespace dezor
