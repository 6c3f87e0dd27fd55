#pragma once
// The cause of a caught exception in words, for the diagnostics log.
#include <exception>

#include "core/base/Text.h"

namespace dezor {

// what() of a std::exception, otherwise a fixed text.
Text DescribeFailure(const std::exception_ptr& failure);

}  // namespace dezor
