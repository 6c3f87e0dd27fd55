/*
 * Inserts the language suffix at the first ".php": with language 2, "/a/list.php?x=1" becomes
 * "/a/list_en.php?x=1".
 */
#include "core/protocol/EndpointVariant.h"

namespace dezor {

std::string EndpointForLanguage(std::string_view path, int uiLanguage) {
  std::string result(path);
  const char* suffix = uiLanguage == 2 ? "_en" : uiLanguage == 3 ? "_tw" : nullptr;
  const std::size_t dot = result.find(".php");
  if (suffix != nullptr && dot != std::string::npos) result.insert(dot, suffix);
  return result;
}

}  // namespace dezor
