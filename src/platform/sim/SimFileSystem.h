#pragma once
// A simulated file system: a set of existing file paths (compared without
// regard to ASCII letter case, as on Windows) and a record of every deletion
// asked for.
#include <set>
#include <vector>

#include "core/ports/FileSystemPort.h"

namespace dezor::sim {

class SimFileSystem final : public FileSystemPort {
 public:
  void AddFile(TextView path);
  bool Exists(TextView path) const;

  bool DeleteFileIfExists(TextView path) override;

  // Every path passed to DeleteFileIfExists, in call order.
  const std::vector<Text>& DeleteRequests() const { return deleteRequests_; }

 private:
  static Text Folded(TextView path);

  std::set<Text> files_;  // folded paths
  std::vector<Text> deleteRequests_;
};

}  // namespace dezor::sim
