#pragma once
// The few file operations the client performs: it writes no files of its own,
// but removes the batch files that older route helpers left in its folder.
#include "core/base/Text.h"

namespace dezor {

class FileSystemPort {
 public:
  virtual ~FileSystemPort() = default;
  // Deletes the file at `path` when it exists. True when a file was deleted;
  // false when there was none or it could not be deleted.
  virtual bool DeleteFileIfExists(TextView path) = 0;
};

}  // namespace dezor
