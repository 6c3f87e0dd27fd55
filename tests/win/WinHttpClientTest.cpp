#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "platform/win32/WinHttpClient.h"
#include "support/HttpPortContract.h"

namespace dezor::test {
namespace {

struct WinHttpAdapter {
  static std::unique_ptr<HttpPort> Make() { return std::make_unique<win32::WinHttpClient>(); }
};

// The contract's bodies are GBK; WinHTTP bodies are decoded through CP_ACP, so
// these tests need the ANSI code page of Simplified Chinese Windows.
TEST(WinHttpEnvironmentTest, AnsiCodePageIsGbk) { ASSERT_EQ(GetACP(), 936u); }

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(WinHttp, HttpPortContract, ::testing::Types<WinHttpAdapter>);

}  // namespace dezor::test
