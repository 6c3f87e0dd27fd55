/*
 * Each path is folded before it touches the set, so "A.TXT" and "a.txt" are one file.
 */
#include "platform/sim/SimFileSystem.h"

namespace dezor::sim {

Text SimFileSystem::Folded(TextView path) {
  Text folded(path);
  for (char16_t& c : folded) {
    // Letters outside A to Z keep their case and stay distinct.
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
  }
  return folded;
}

void SimFileSystem::AddFile(TextView path) { files_.insert(Folded(path)); }

bool SimFileSystem::Exists(TextView path) const { return files_.count(Folded(path)) != 0; }

bool SimFileSystem::DeleteFileIfExists(TextView path) {
  // Logged unfolded and before the lookup, so requests for absent files are recorded too.
  deleteRequests_.emplace_back(path);
  return files_.erase(Folded(path)) != 0;
}

}  // namespace dezor::sim
