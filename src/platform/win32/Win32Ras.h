#pragma once
// RAS on Windows: the ANSI functions of rasapi32.dll, loaded at run time, on
// the all-users phonebook ("\Microsoft\Network\Connections\Pbk\rasphone.pbk"
// under the common application-data folder). Texts cross in the system code
// page. A dial's notifications come from a RAS thread and reach the dial's
// notifier on the main thread through the event loop.
//
// When the library or one of its functions is missing, the calls that need it
// fail with the loader's error number (ERROR_MOD_NOT_FOUND, ERROR_PROC_NOT_FOUND).
// A text without an exact form in the system code page, or too long for its
// field, fails the call with ERROR_INVALID_PARAMETER.
#include <memory>
#include <string>

#include "core/ports/EventLoop.h"
#include "core/ports/RasPort.h"
#include "platform/win32/RasApiLibrary.h"

namespace dezor::win32 {

class RasDialRelay;

class Win32Ras final : public RasPort {
 public:
  // The system's rasapi32.dll. The loop must outlive the adapter; the adapter
  // is created and used on the loop's (main) thread.
  explicit Win32Ras(EventLoop& loop);
  // The RAS library at the given full path.
  Win32Ras(EventLoop& loop, const std::wstring& libraryPath);
  ~Win32Ras() override;
  Win32Ras(const Win32Ras&) = delete;
  Win32Ras& operator=(const Win32Ras&) = delete;

  // The all-users phonebook file in the system code page; empty when it cannot
  // be formed (the calls then name the system's default phonebook).
  const std::string& PhonebookPath() const { return phonebook_; }

  std::uint32_t SetEntryProperties(TextView entryName, const RasEntryProperties& props) override;
  std::uint32_t SetEntryDialParams(TextView entryName,
                                   const RasDialCredentials& credentials) override;
  std::uint32_t GetEntryDialParams(TextView entryName, RasDialCredentials& credentials) override;
  std::uint32_t GetEntryPhoneNumber(TextView entryName, Text& phoneNumber) override;
  std::uint32_t ValidateEntryName(TextView entryName) override;
  std::uint32_t DeleteEntry(TextView entryName) override;
  std::uint32_t Dial(TextView entryName, const RasDialCredentials& credentials, RasHandle& handle,
                     RasDialNotifier notify) override;
  RasStatus GetConnectStatus(RasHandle handle) override;
  std::uint32_t GetClientIp(RasHandle handle, Text& clientIp) override;
  std::uint32_t GetServerIp(RasHandle handle, Text& serverIp) override;
  std::uint32_t HangUp(RasHandle handle) override;
  std::optional<RasActiveConnection> FirstActiveConnection() override;
  // RasEnumConnectionsA, asked again with a larger buffer while the list
  // grows between the calls.
  std::vector<RasActiveConnection> ActiveConnections() override;
  std::uint32_t GetStatistics(RasHandle handle, RasByteCounts& counts) override;
  Text ErrorText(std::uint32_t error) override;

 private:
  Win32Ras(EventLoop& loop, RasApiLibrary api);
  const char* Phonebook() const { return phonebook_.empty() ? nullptr : phonebook_.c_str(); }
  // The PPP IP projection of the connection; 0 when read.
  std::uint32_t ReadIpProjection(RasHandle handle, RASPPPIPA& projection);

  RasApiLibrary api_;
  std::string phonebook_;
  std::shared_ptr<RasDialRelay> relay_;
};

}  // namespace dezor::win32
