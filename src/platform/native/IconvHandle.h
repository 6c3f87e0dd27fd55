#pragma once
// Ownership of an iconv conversion descriptor (iconv_open fails with (iconv_t)-1).
#include <iconv.h>

#include "platform/UniqueHandle.h"

namespace dezor::native {

struct IconvTraits {
  using Handle = iconv_t;
  static Handle Invalid() noexcept { return reinterpret_cast<iconv_t>(-1); }
  static void Close(Handle handle) noexcept { iconv_close(handle); }
};
using UniqueIconv = UniqueHandle<IconvTraits>;

}  // namespace dezor::native
