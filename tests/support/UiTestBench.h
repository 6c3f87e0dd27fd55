#pragma once
// Everything a window model needs, on the simulated platform with recording
// fakes, bundled into one ClientContext. The service lives on distinct test
// hosts so that each request's URL shows where it went.
#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/session/Session.h"
#include "core/settings/ServiceProfile.h"
#include "core/settings/SettingsStore.h"
#include "core/ui/ApplicationTitle.h"
#include "core/ui/ClientContext.h"
#include "platform/sim/MemoryLog.h"
#include "platform/sim/ScriptedHttp.h"
#include "platform/sim/SimDataProtection.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcessExit.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimSystemFacts.h"
#include "platform/sim/VirtualEventLoop.h"
#include "support/UiFakes.h"

namespace dezor::test {

inline ServiceProfile TestServiceProfile() {
  ServiceProfile profile;
  profile.PrimaryDiscoveryHost = u"disc1.test";
  profile.FallbackDiscoveryHost = u"disc2.test";
  profile.BannerHost = u"banner.test";
  profile.AccountFormHost = u"forms.test";
  profile.ProductWebSite = u"www.dezor.example";
  return profile;
}

struct UiTestBench {
  Session session;
  ApplicationTitle title;
  ChineseConverter converter;
  Localizer localizer{session, converter};
  ServiceProfile profile = TestServiceProfile();
  SettingsKeys keys;
  sim::SimRegistry registry;
  sim::SimDataProtection protection{"alice"};
  SettingsStore settings{registry, protection};
  sim::ScriptedHttp http;
  sim::VirtualEventLoop loop;
  sim::SimSystemFacts facts;
  sim::SimFileSystem disk;
  CallLog log;
  RecordingPrompt prompt;
  RecordingShell shell;
  RecordingTray tray{log};
  LoggedFileSystem files{disk, log};
  ScriptedLauncher launcher;
  RecordingServices services{log};
  sim::MemoryLog diagnostics;
  sim::SimProcessExit exits;
  LoggedProcessExit process{exits, log};
  // The connection as the dialogs outside the main window ask for it.
  SetConnectionStatus connection;
  ClientContext context{session, title,  localizer, profile, settings, http,     registry, loop,
                        facts,   prompt, shell,     tray,    files,    launcher, services, diagnostics,
                        process};
};

}  // namespace dezor::test
