#pragma once
// The ports and shared services the window models work with, bundled once by
// the application (or a test) and handed to every model by reference. Nothing
// here is owned; everything must outlive the models.
#include "core/l10n/Localizer.h"
#include "core/ports/EventLoop.h"
#include "core/ports/FileSystemPort.h"
#include "core/ports/HttpPort.h"
#include "core/ports/LogPort.h"
#include "core/ports/ProcessExitPort.h"
#include "core/ports/PromptPort.h"
#include "core/ports/RegistryPort.h"
#include "core/ports/ShellPort.h"
#include "core/ports/SystemFactsPort.h"
#include "core/ports/TrayPort.h"
#include "core/session/Session.h"
#include "core/settings/ServiceProfile.h"
#include "core/settings/SettingsStore.h"
#include "core/ui/ApplicationTitle.h"
#include "core/ui/MainWindowServices.h"
#include "core/ui/WindowLauncher.h"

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
  // The connected line's health is measured (echoes every 2 s).
  bool healthProbing = true;
};

}  // namespace dezor
