/*
 * Reads the command line into a CommandLine and produces the two texts that main prints or writes,
 * the help and the port list. Parsing runs once from left to right over default options and stops
 * at the first error, with a message for the user in the error argument. Fault rules are fully
 * parsed here, while service settings are only split into key and value and judged later by the
 * RefServer constructor.
 */
#include "refserver/Options.h"

#include <charconv>

namespace dezor::refserver {

namespace {

// The whole text must be a number in range. "80x" fails because parsing stops before the end, "-1"
// and "70000" fail the range test, and an empty text is a parse error. A number out of range has
// already been stored in the port by then, so callers must drop the target on false.
bool ParsePort(const std::string& text, int& port) {
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), port);
  return parsed.ec == std::errc() && parsed.ptr == text.data() + text.size() && port >= 0 &&
         port <= 65535;
}

}  // namespace

// The path is a macro that the build defines, so it is fixed at compile time.
std::filesystem::path DefaultDataDir() { return DEZOR_REFSERVER_DATA_DIR; }

// A later flag overrides an earlier one, which makes the order of port flags count: "--port-base
// 9000 --control-port 9500" gives 9000, 9001 and 9500, while the reverse order ends with 9002 for
// control.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
  CommandLine line;
  line.server.dataDir = DefaultDataDir();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Takes the next argument as the value and moves the loop past it. It is taken whatever it
    // looks like, so "--data --bind" names a folder called "--bind". The flag is a reference to
    // its own element, not to the index, and stays right after the step.
    const auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = flag + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    // Joins the two ways a port flag can fail, no value and a bad number, into one false with the
    // error already set.
    const auto port = [&](int& target) {
      const std::string* text = value();
      if (text == nullptr) return false;
      if (!ParsePort(*text, target)) {
        error = flag + " needs a port number from 0 to 65535";
        return false;
      }
      return true;
    };
    if (flag == "--help" || flag == "-h") {
      // Parsing goes on after this, so a bad flag later in the line still gives an error instead
      // of the help.
      line.help = true;
    } else if (flag == "--data") {
      const std::string* text = value();
      if (text == nullptr) return std::nullopt;
      line.server.dataDir = *text;
    } else if (flag == "--bind") {
      const std::string* text = value();
      if (text == nullptr) return std::nullopt;
      line.server.bindAddress = *text;
    } else if (flag == "--primary-port") {
      if (!port(line.server.primaryPort)) return std::nullopt;
    } else if (flag == "--fallback-port") {
      if (!port(line.server.fallbackPort)) return std::nullopt;
    } else if (flag == "--control-port") {
      if (!port(line.server.controlPort)) return std::nullopt;
    } else if (flag == "--port-base") {
      int base = 0;
      if (!port(base)) return std::nullopt;
      // The control port is base + 2, so 65533 is the highest base that keeps it within 65535.
      if (base > 65533) {
        error = "--port-base leaves no room for three ports";
        return std::nullopt;
      }
      line.server.primaryPort = base;
      // Zero has to stay zero for all three, since 0 + 1 would ask for port 1 and not for a free
      // one.
      line.server.fallbackPort = base == 0 ? 0 : base + 1;
      line.server.controlPort = base == 0 ? 0 : base + 2;
    } else if (flag == "--announce-host") {
      const std::string* text = value();
      if (text == nullptr) return std::nullopt;
      line.server.announceHost = *text;
    } else if (flag == "--ports-file") {
      const std::string* text = value();
      if (text == nullptr) return std::nullopt;
      line.portsFile = *text;
    } else if (flag == "--request-log") {
      const std::string* text = value();
      if (text == nullptr) return std::nullopt;
      line.server.requestLogFile = *text;
    } else if (flag == "--write-back") {
      line.server.writeBack = true;
    } else if (flag == "--no-token-check") {
      line.server.checkListToken = false;
    } else if (flag == "--fault") {
      const std::string* text = value();
      if (text == nullptr) return std::nullopt;
      std::string why;
      // Parsed at once, so a bad rule ends the program before any port is opened. The reason is
      // kept apart to put the rule's own text in front of it.
      const std::optional<FaultRule> rule = ParseFaultRule(SplitFaultRule(*text), why);
      if (!rule) {
        error = "--fault " + *text + ": " + why;
        return std::nullopt;
      }
      // Appended, not replaced, so repeated flags add up in the order given.
      line.server.faults.push_back(*rule);
    } else if (flag == "--set") {
      const std::string* text = value();
      if (text == nullptr) return std::nullopt;
      // Splits at the first equals sign only, so "updateurl=a?b=c" gives the key "updateurl" and
      // the value "a?b=c". "version=" passes with an empty value. An unknown key is not noticed
      // here; it makes the RefServer constructor throw, and main then returns 1 instead of 2.
      const std::size_t equals = text->find('=');
      if (equals == std::string::npos) {
        error = "--set needs KEY=VALUE";
        return std::nullopt;
      }
      line.server.settings.emplace_back(text->substr(0, equals), text->substr(equals + 1));
    } else {
      error = "unknown flag " + flag + " (see --help)";
      return std::nullopt;
    }
  }
  return line;
}

// Flags, defaults and keys are repeated here by hand, so a change in ParseCommandLine or in the
// option defaults needs the same change in this text.
std::string HelpText() {
  return R"(dezor-refserver: the reference control server of the Dezor client.

Serves discovery, the account exchanges, the line and route lists, the
connection check, status reports, the account forms and the web pages from the
demo data, for tests and demonstrations. Every listener serves the whole
service; answers are in CP936 (GBK). With no flags it serves the demo data on
127.0.0.1: discovery on 8000 (primary) and 7000 (fallback), the control server
on 8080.

Usage: dezor-refserver [flags]

  --data DIR            data folder (default: the demo data of the source tree)
  --bind ADDR           address to listen on (default 127.0.0.1)
  --primary-port N      primary discovery port, also banner pages and account
                        forms (default 8000; 0 = any free port)
  --fallback-port N     fallback discovery port (default 7000; 0 = any free port)
  --control-port N      control server port announced by discovery
                        (default 8080; 0 = any free port)
  --port-base N         primary N, fallback N+1, control N+2; 0 = three free ports
  --announce-host HOST  host of the control server in the discovery answer
                        (default: the bind address; 127.0.0.1 for 0.0.0.0)
  --ports-file PATH     write the ports actually bound ("primary=N", "fallback=N",
                        "control=N", one a line) once all are listening
  --request-log PATH    append every request received as a JSON line
  --write-back          write registrations and password changes back to
                        accounts.ini (otherwise they live in memory only)
  --no-token-check      hand out the lists whatever "viewstr" says
  --fault RULE          inject a fault, e.g.
                        path=/sysadmin/useradmin/usercheckzelvo21.php,kind=delay,ms=2500
                        keys: path (exact, or * for all), kind (delay, empty,
                        http500, drop, oversized, body), ms, bytes, text,
                        times, listener (primary, fallback, control); repeatable
  --set KEY=VALUE       service setting: version, updatemode, gamemode,
                        ipchange, bypassip, updateurl, registration (open|closed);
                        repeatable
  --help                this text

Admin endpoints (loopback peers only, never faulted or recorded):
  GET  /_admin/requests   every recorded request, one JSON object a line
  GET  /_admin/faults     the faults in force
  POST /_admin/fault      add a fault: same keys as --fault, as query or form
  POST /_admin/set        service settings: same keys as --set
  POST /_admin/reset      faults, request log, settings and accounts as at start

The server prints its ports on standard output and runs until SIGINT or SIGTERM.
)";
}

// Every line ends in a line feed, the last included. After a start with port 0 these are the
// numbers the system chose.
std::string PortsText(const BoundPorts& ports) {
  return "primary=" + std::to_string(ports.primary) +
         "\nfallback=" + std::to_string(ports.fallback) +
         "\ncontrol=" + std::to_string(ports.control) + "\n";
}

}  // namespace dezor::refserver
