// The dezor-refserver program: its help, its ports file, and a clean stop.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "refserver/IniFile.h"

// Handed to posix_spawn so that the program inherits the environment of the test.
extern char** environ;

namespace dezor::refserver {
namespace {

// Starts the program with `args`; its output goes to `output`.
pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& output) {
  std::vector<char*> argv;
  std::string program = DEZOR_REFSERVER_EXE;
  argv.push_back(program.data());
  // argv needs writable char pointers, so the arguments are copied first. The copies must be
  // complete before their addresses are taken and must stay unchanged until posix_spawn returns,
  // or argv would point at freed text.
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the open above: descriptor 2 then becomes a copy of the file, and error messages
  // land in the same output. The other way round, they would go to the output of the test itself.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int result = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns an error number and not -1, so a failure is turned into -1 here for the
  // callers' check that the pid is above 0.
  return result == 0 ? pid : -1;
}

// Gives the exit code, or 128 plus the signal number when a signal ended the program, as a shell
// does: SIGTERM is 15, so 143. A result of -1 means that waitpid itself failed.
int WaitForExit(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("dezor-refserver-" + std::to_string(::getpid()) + "-" + name);
}

TEST(RefServerProcess, HelpNamesEveryFlag) {
  const auto output = TempPath("help.txt");
  const pid_t pid = Spawn({"--help"}, output);
  ASSERT_GT(pid, 0);
  // Waiting comes before reading, so that the output file is complete.
  EXPECT_EQ(WaitForExit(pid), 0);
  const std::string help = ReadWholeFile(output);
  for (const char* flag :
       {"--data", "--bind", "--primary-port", "--fallback-port", "--control-port", "--port-base",
        "--announce-host", "--ports-file", "--request-log", "--write-back", "--no-token-check",
        "--fault", "--set", "/_admin/requests", "/_admin/fault", "/_admin/reset"}) {
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  }
  std::filesystem::remove(output);
}

TEST(RefServerProcess, UnknownFlagsAndBusyPortsEndTheProgramWithAnError) {
  const auto output = TempPath("error.txt");
  pid_t pid = Spawn({"--colour", "red"}, output);
  ASSERT_GT(pid, 0);
  // Exit code 2 stands for a bad command line; the busy port below ends with 1.
  EXPECT_EQ(WaitForExit(pid), 2);
  EXPECT_NE(ReadWholeFile(output).find("unknown flag --colour"), std::string::npos);

  // A port taken by a listening socket of this process.
  const int blocker = socket(AF_INET, SOCK_STREAM, 0);
  // The braces zero the port, so bind picks a free one, and getsockname below reads back which one
  // it was.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(blocker, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(blocker, 1), 0);
  ASSERT_EQ(getsockname(blocker, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const int busy = ntohs(address.sin_port);
  // The other two ports are 0 and can be bound freely, so the control port is the one that fails.
  // Reusing the output file is fine because Spawn truncates it.
  pid =
      Spawn({"--primary-port", "0", "--fallback-port", "0", "--control-port", std::to_string(busy)},
            output);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(WaitForExit(pid), 1);
  EXPECT_NE(ReadWholeFile(output).find("cannot listen"), std::string::npos);
  // The socket stays open until the program has ended, or the port could become free before the
  // program tries it.
  close(blocker);
  std::filesystem::remove(output);
}

TEST(RefServerProcess, PortsFileNamesTheBoundPortsAndSigtermStopsIt) {
  const auto output = TempPath("run.txt");
  const auto portsFile = TempPath("ports.txt");
  // A file left from an earlier run would end the wait below at once and give old ports.
  std::filesystem::remove(portsFile);
  const pid_t pid = Spawn({"--port-base", "0", "--ports-file", portsFile.string()}, output);
  ASSERT_GT(pid, 0);
  // The file appears whole (written to a temporary name, then renamed).
  for (int i = 0; i < 200 && !std::filesystem::exists(portsFile); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(std::filesystem::exists(portsFile)) << ReadWholeFile(output);
  std::map<std::string, int> ports;
  const IniFile parsed = ParseIni(ReadWholeFile(portsFile), portsFile.string());
  // One section means that the ports file is made of plain "name = port" lines without a header.
  ASSERT_EQ(parsed.sections.size(), 1u);
  for (const IniEntry& entry : parsed.sections[0].entries) {
    ports[entry.key] = std::stoi(entry.value);
  }
  ASSERT_EQ(ports.size(), 3u);
  for (const char* name : {"primary", "fallback", "control"}) {
    // A name that is not in the file reads as 0 from the map and fails here.
    EXPECT_GT(ports[name], 0) << name;
    httplib::Client client("127.0.0.1", ports[name]);
    const auto result = client.Get("/sysadmin/useradmin/netcheckzelvo21.php");
    ASSERT_TRUE(result) << name;
    // Whichever listener is asked, its answer must name the control port as the address to go on
    // with, between two bars.
    EXPECT_NE(result->body.find("|127.0.0.1:" + std::to_string(ports["control"]) + "|"),
              std::string::npos)
        << result->body;
  }
  kill(pid, SIGTERM);
  // An exit code of 0 shows that the program handled the signal and ended by itself; being killed
  // by it would give 143.
  EXPECT_EQ(WaitForExit(pid), 0);
  std::filesystem::remove(portsFile);
  std::filesystem::remove(output);
}

}  // namespace
}  // namespace dezor::refserver
