#pragma once
// The ports and shared services the window models work with, bundled once by
// the application (or a test) and handed to every model by reference. Nothing
// here is owned; everything must outlive the models.
#include "core/l10n/Localizer.h"
#include "core/protocol/ServiceProfile.h"
#include "core/session/Session.h"
#include "core/settings/SettingsStore.h"
#include "core/ui/ApplicationTitle.h"
#include "core/ui/MainWindowServices.h"
#include "core/ui/WindowLauncher.h"
#include "platform/ports/EventLoop.h"
#include "platform/ports/FileSystemPort.h"
#include "platform/ports/HttpPort.h"
#include "platform/ports/LogPort.h"
#include "platform/ports/ProcessExitPort.h"
#include "platform/ports/PromptPort.h"
#include "platform/ports/RegistryPort.h"
#include "platform/ports/ShellPort.h"
#include "platform/ports/SystemFactsPort.h"
#include "platform/ports/TrayPort.h"

namespace dezor {

struct ClientContext {
  Session& session;
  ApplicationTitle& title;
  const Localizer& localizer;
  const ServiceProfile& profile;
  SettingsStore& settings;
  HttpPort& http;
  RegistryPort& registry;
  EventLoop& loop;
  SystemFactsPort& systemFacts;
  PromptPort& prompt;
  ShellPort& shell;
  TrayPort& tray;
  FileSystemPort& files;
  WindowLauncher& launcher;
  MainWindowServices& services;
  LogPort& log;
  ProcessExitPort& process;
  // The network parts (dialing, routes, services) act on a simulated machine;
  // the window captions say so.
  bool simulatedNetwork = false;
};

}  // namespace dezor
