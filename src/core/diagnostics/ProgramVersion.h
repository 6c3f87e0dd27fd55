#pragma once
// The program's version, as the build names it (the project's version in
// CMakeLists.txt).
#include "core/base/Text.h"

#ifndef DEZOR_PROGRAM_VERSION
#error "DEZOR_PROGRAM_VERSION comes from the build (src/CMakeLists.txt)"
#endif

namespace dezor {

inline constexpr TextView kProgramVersion = u"" DEZOR_PROGRAM_VERSION;

}  // namespace dezor
