#include <gtest/gtest.h>

#include <iterator>

#include "platform/win32/Win32Shell.h"

namespace dezor::win32 {
namespace {

// Opening a real page would start a browser; what is checked here is that a
// refused or impossible open is reported as a failure.
TEST(Win32ShellTest, AddressesThatCannotBeOpenedFail) {
  Win32Shell shell;
  EXPECT_FALSE(shell.OpenAddress(u""));
  constexpr char16_t withNul[] = u"http://example.com/\0calc.exe";
  EXPECT_FALSE(shell.OpenAddress(TextView(withNul, std::size(withNul) - 1)));
  EXPECT_FALSE(shell.OpenAddress(u"Z:\\no-such-folder-dezor\\no-such-file.htm"));
}

}  // namespace
}  // namespace dezor::win32
