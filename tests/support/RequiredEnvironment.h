#pragma once
// Tests that need something `./dev test` provides on a build machine (the running
// reference server, a network namespace, a display) skip when run by hand
// without it. Under CI=true the same absence fails the test: CI runs on a machine
// that provides all of it, so a missing piece there is a broken set-up, and a
// row of skips must not pass for a green run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace dezor::test {

inline bool RunningUnderCi() {
  const char* value = std::getenv("CI");
  return value != nullptr && std::string_view(value) == "true";
}

}  // namespace dezor::test

// Skips the current test (fails it under CI=true) unless `available` holds.
// Use it in a test body or SetUp, like GTEST_SKIP.
#define DEZOR_REQUIRE_ENVIRONMENT(available, reason)                                  \
  do {                                                                                \
    if (!(available)) {                                                               \
      if (::dezor::test::RunningUnderCi()) GTEST_FAIL() << "CI=true, so not skipped: " \
                                                        << (reason);                  \
      GTEST_SKIP() << (reason);                                                       \
    }                                                                                 \
  } while (false)
