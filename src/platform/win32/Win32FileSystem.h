#pragma once
// File deletion through DeleteFileW.
#include "core/ports/FileSystemPort.h"

namespace dezor::win32 {

class Win32FileSystem final : public FileSystemPort {
 public:
  bool DeleteFileIfExists(TextView path) override;
};

}  // namespace dezor::win32
