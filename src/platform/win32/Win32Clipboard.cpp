/*
 * Puts text on the clipboard in the order Windows asks for: open with an owner window, empty, hand
 * over a global memory block, close. The owner window is created by the first SetText and kept
 * until the destructor, which must run on the same thread because a window can be destroyed only
 * by the thread that made it.
 */
#include "platform/win32/Win32Clipboard.h"

#include <cstring>

namespace dezor::win32 {

namespace {

// Another program may hold the clipboard open for a moment.
constexpr int kOpenAttempts = 5;
constexpr DWORD kOpenRetryMs = 20;

// Blocks the calling thread while it retries: five failed attempts with 20 ms after each take
// about 100 ms.
bool OpenClipboardOf(HWND owner) {
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    if (OpenClipboard(owner)) return true;
    Sleep(kOpenRetryMs);
  }
  return false;
}

// A movable global block holding `text` and its terminating zero.
HGLOBAL CopyToGlobal(TextView text) {
  // Three UTF-16 units need (3 + 1) * 2 = 8 bytes.
  const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!block) return nullptr;
  void* target = GlobalLock(block);
  if (!target) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(target, text.data(), text.size() * sizeof(wchar_t));
  static_cast<wchar_t*>(target)[text.size()] = L'\0';
  GlobalUnlock(block);
  return block;
}

}  // namespace

Win32Clipboard::~Win32Clipboard() {
  if (owner_) DestroyWindow(owner_);
}

HWND Win32Clipboard::Owner() {
  if (!owner_) {
    owner_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  }
  return owner_;
}

bool Win32Clipboard::SetText(TextView text) {
  const HWND owner = Owner();
  if (!owner || !OpenClipboardOf(owner)) return false;
  bool stored = false;
  // Emptying makes the window that opened the clipboard its owner. The former content is gone from
  // here on, even if storing the new text fails.
  if (EmptyClipboard()) {
    if (const HGLOBAL block = CopyToGlobal(text)) {
      // On success the clipboard owns the block.
      stored = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
      // A refused block still belongs to this code and must be freed here; an accepted one must
      // not be.
      if (!stored) GlobalFree(block);
    }
  }
  CloseClipboard();
  return stored;
}

}  // namespace dezor::win32
