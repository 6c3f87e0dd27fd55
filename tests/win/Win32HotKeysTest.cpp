/*
 * Runs hot key registration against the real system, using message-only windows as owners. A key
 * is registered through an attached window, and its identifier comes from a global atom that must
 * be gone after Release. Hot keys and global atoms are shared beyond this process, so the tests
 * release what they take; a leftover would disturb the next one.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/win32/Win32HotKeys.h"

namespace dezor::win32 {
namespace {

constexpr std::uint16_t kF9 = VK_F9;

// A message-only window that owns hot keys, as the main window does.
class OwnerWindow {
 public:
  OwnerWindow() {
    window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  }
  ~OwnerWindow() { DestroyWindow(window_); }
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;
  HWND get() const { return window_; }

 private:
  HWND window_ = nullptr;
};

// Looks the atom up without adding a reference; 0 means that it doesn't exist.
ATOM FindHotKeyAtom() { return GlobalFindAtomW(Win32HotKeys::kAtomName); }

TEST(Win32HotKeysTest, TheIdentifierIsTheAtomLessC000AndReleaseDeletesTheAtom) {
  OwnerWindow window;
  ASSERT_NE(window.get(), nullptr);
  Win32HotKeys keys;
  keys.Attach(window.get());

  const HotKeyRegistration registration = keys.Register(kF9);
  ASSERT_TRUE(registration.accepted) << registration.error;
  EXPECT_EQ(registration.error, 0u);
  ASSERT_NE(FindHotKeyAtom(), 0);
  // String atoms start at 0xC000, so an atom 0xC012 gives the identifier 0x12, within the range
  // below 0xC000 that RegisterHotKey leaves to applications.
  EXPECT_EQ(registration.id, FindHotKeyAtom() - 0xC000);

  keys.Release(registration.id);
  EXPECT_EQ(FindHotKeyAtom(), 0);
  // Released: the key is free for another window.
  OwnerWindow other;
  EXPECT_NE(RegisterHotKey(other.get(), 7, 0, kF9), FALSE);
  UnregisterHotKey(other.get(), 7);
}

TEST(Win32HotKeysTest, AKeyAnotherWindowHoldsIsRefusedWithTheSystemsNumber) {
  OwnerWindow holder;
  ASSERT_NE(RegisterHotKey(holder.get(), 7, 0, kF9), FALSE);

  OwnerWindow window;
  Win32HotKeys keys;
  keys.Attach(window.get());
  const HotKeyRegistration registration = keys.Register(kF9);
  EXPECT_FALSE(registration.accepted);
  EXPECT_EQ(registration.error, static_cast<std::uint32_t>(ERROR_HOTKEY_ALREADY_REGISTERED));
  // A refused registration is released as well, and no atom may remain after it.
  keys.Release(registration.id);
  EXPECT_EQ(FindHotKeyAtom(), 0);
  UnregisterHotKey(holder.get(), 7);
}

// Attach is never called here, so Register has no window and must leave no atom behind.
TEST(Win32HotKeysTest, WithoutAWindowNothingIsRegistered) {
  Win32HotKeys keys;
  const HotKeyRegistration registration = keys.Register(kF9);
  EXPECT_FALSE(registration.accepted);
  EXPECT_EQ(registration.error, static_cast<std::uint32_t>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(FindHotKeyAtom(), 0);
}

}  // namespace
}  // namespace dezor::win32
