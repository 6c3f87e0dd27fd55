/*
 * Carries out the network composites as sequences of guarded steps. The flags in state_ link them:
 * a step that changes routes sets its flag, and a later composite undoes only what is flagged and
 * clears the flag again, so repeated calls do not repeat work. The route operations share the same
 * state_, where the prepare calls and the route lists leave what the add and delete calls use. The
 * DNS and L2TP work is reached through optional functions, and an empty one is skipped or answered
 * with a default.
 */
#include "core/netconfig/NetworkConfiguration.h"

#include <exception>

#include "core/netconfig/GameRouteList.h"

namespace dezor {

namespace {

constexpr std::string_view kLogArea = "network";

// Rethrows the stored exception to learn its type, since an exception_ptr cannot be inspected
// directly. Must be given a non-null pointer, as Guarded does from inside its catch block.
Text FailureText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return Utf8ToText(error.what());
  } catch (...) {
    return u"unknown failure";
  }
}

}  // namespace

NetworkConfiguration::NetworkConfiguration(Session& session, RoutePort& routes,
                                           NetworkConfigurationParts parts)
    : session_(session), operations_(state_, routes), parts_(std::move(parts)) {}

// Returns normally whether the work succeeded or threw, so a caller that must know the difference
// sets its flag inside the work, as the bypass and game route steps do.
void NetworkConfiguration::Guarded(std::string_view step, const std::function<void()>& work) {
  try {
    work();
  } catch (...) {
    parts_.log.Write(LogLevel::Warning, kLogArea,
                     Utf8ToText(step) + u" failed: " + FailureText(std::current_exception()));
  }
}

void NetworkConfiguration::Finished(std::string_view composite) {
  if (afterComposite) afterComposite(composite);
}

void NetworkConfiguration::PrepareRoutesBeforeDial(TextView serverAddress,
                                                   const RoutingChoice& choice) {
  // Game-only mode adds no bypass route, but one added by an earlier connect stays in place with
  // its flag.
  if (state_.BypassRouteAdded == 0 && !choice.gameOnlyMode) {
    Guarded("bypass route", [this] {
      // Without a local gateway there is nothing to bypass to; the next
      // connect tries again.
      if (!operations_.PrepareBypassRoute(session_.BypassIp)) return;
      // A refused route is not marked: the exit removes nothing that is not
      // the client's, and the next connect tries again.
      if (operations_.AddBypassRoute()) state_.BypassRouteAdded = 1;
    });
  }
  // On and Off are tested separately, so any other value of the option leaves these routes and
  // flags as they are.
  if (session_.Options.StopLocalNetwork == Switch::On) {
    if (state_.DefaultRouteRemoved == 0) {
      Guarded("default route removal", [this] {
        operations_.PrepareDefaultRouteRemoval();
        operations_.DeleteDefaultRoutes();
      });
      // Set outside the guarded step, so it also stands after a failure: a removal that stopped
      // halfway is still restored later, and the next connect does not start it again.
      state_.DefaultRouteRemoved = 1;
    }
    // The DNS host routes come before the server's name is looked up, which
    // then still works without the default routes.
    if (state_.DnsRoutesAdded == 0) {
      Guarded("DNS host routes", [this] {
        // The servers come from the DNS switch at this moment; without that part the list is
        // empty.
        operations_.PrepareDnsRoutes(parts_.localDnsServers ? parts_.localDnsServers() : Text());
        operations_.AddDnsRoutes();
      });
      state_.DnsRoutesAdded = 1;
    }
    if (state_.LineRouteAdded == 0) {
      // An owned copy of the name, since the lookup takes it from inside the lambda.
      const Text server(serverAddress);
      Guarded("server host route", [this, &server] {
        // A name that cannot be resolved goes on as empty text instead of ending the step here.
        operations_.PrepareServerRoute(parts_.systemFacts.ResolveHostIPv4(server).value_or(Text()));
        operations_.AddServerRoute();
      });
      state_.LineRouteAdded = 1;
    }
  } else if (session_.Options.StopLocalNetwork == Switch::Off) {
    // The option was switched off after an earlier connect with it on, so what that connect did is
    // taken back. With all three flags at 0 this branch does nothing.
    if (state_.DefaultRouteRemoved == 1) {
      Guarded("default route restore", [this] {
        operations_.PrepareDefaultRouteRestore();
        operations_.RestoreDefaultRoute();
      });
      state_.DefaultRouteRemoved = 0;
    }
    if (state_.DnsRoutesAdded == 1) {
      Guarded("DNS host routes removal", [this] { operations_.DeleteDnsRoutes(); });
      state_.DnsRoutesAdded = 0;
    }
    if (state_.LineRouteAdded == 1) {
      Guarded("server host route removal", [this] { operations_.DeleteServerRoute(); });
      state_.LineRouteAdded = 0;
    }
  }
  Finished("PrepareRoutesBeforeDial");
}

void NetworkConfiguration::ApplyNetworkOnConnected(const RoutingChoice& choice) {
  // This can run several times during one connection. The first call adds the routes and sets the
  // flag to 1, later calls skip them, and a disconnect sets it back to 0 for the next connection.
  if (state_.GameRoutesAdded == 0 && choice.gameOnlyMode && !choice.routeType.empty()) {
    Guarded("game routes", [this, &choice] {
      // Read only now, because the tunnel has its address only once the connection is up.
      const Text gateway = parts_.tunnelClientAddress ? parts_.tunnelClientAddress() : Text();
      // Fills state_.routerlist, which the route operations work from, so it must come before
      // AddGameRoutes.
      BuildGameRoutes(session_.RouteCatalogue.get(), choice.routeType, gateway, state_.routerlist);
      operations_.AddGameRoutes();
      // Inside the guarded step: if building or adding throws, the flag stays 0 and the next call
      // tries again.
      state_.GameRoutesAdded = 1;
    });
  }
  // Not tied to a flag here, so the DNS switch is asked on every call, in game-only mode or not.
  if (parts_.applyDns) Guarded("DNS switch", parts_.applyDns);
  Finished("ApplyNetworkOnConnected");
}

void NetworkConfiguration::RestoreNetworkOnDisconnect() {
  if (state_.GameRoutesAdded == 1) {
    Guarded("game routes removal", [this] { operations_.DeleteGameRoutes(); });
    // Cleared even when the removal failed, so the next connection can add its own game routes.
    state_.GameRoutesAdded = 0;
  }
  if (state_.LineRouteAdded == 1) {
    Guarded("server host route removal", [this] { operations_.DeleteServerRoute(); });
    state_.LineRouteAdded = 0;
  }
  if (state_.DnsRoutesAdded == 1) {
    Guarded("DNS host routes removal", [this] { operations_.DeleteDnsRoutes(); });
    state_.DnsRoutesAdded = 0;
  }
  // Runs on every disconnect, even when no route flag was set.
  if (parts_.restoreDns) Guarded("DNS restore", parts_.restoreDns);
  Finished("RestoreNetworkOnDisconnect");
}

// Not one of the composites: it touches no route flag and does not call afterComposite.
void NetworkConfiguration::RestoreLocalDns() {
  if (parts_.restoreLocalDns) Guarded("DNS restore", parts_.restoreLocalDns);
}

void NetworkConfiguration::RestoreNetworkOnExit() {
  // The flags are cleared as their routes go, so that a second run undoes
  // nothing twice.
  if (state_.GameRoutesAdded != 0) {
    Guarded("game routes removal", [this] { operations_.DeleteGameRoutes(); });
    state_.GameRoutesAdded = 0;
  }
  if (state_.BypassRouteAdded != 0) {
    Guarded("bypass route removal", [this] { operations_.DeleteBypassRoute(); });
    state_.BypassRouteAdded = 0;
  }
  if (state_.LineRouteAdded != 0) {
    Guarded("server host route removal", [this] { operations_.DeleteServerRoute(); });
    state_.LineRouteAdded = 0;
  }
  if (state_.DnsRoutesAdded != 0) {
    Guarded("DNS host routes removal", [this] { operations_.DeleteDnsRoutes(); });
    state_.DnsRoutesAdded = 0;
  }
  // The default route comes back after the client's own routes are gone. A disconnect leaves this
  // flag alone, so the removal may date from an earlier connection.
  if (state_.DefaultRouteRemoved == 1) {
    Guarded("default route restore", [this] {
      operations_.PrepareDefaultRouteRestore();
      operations_.RestoreDefaultRoute();
    });
    state_.DefaultRouteRemoved = 0;
  }
  if (parts_.restoreDns) Guarded("DNS restore", parts_.restoreDns);
  Finished("RestoreNetworkOnExit");
}

// Without its part, mode two finds no RasMan here, as on a machine without L2TP.
ProhibitIpSecState NetworkConfiguration::ReadProhibitIpSec() {
  return parts_.l2tp.readProhibitIpSec ? parts_.l2tp.readProhibitIpSec()
                                       : ProhibitIpSecState::KeyMissing;
}

bool NetworkConfiguration::SetProhibitIpSec() {
  // Without its part this returns false, the same answer as a write that failed.
  return parts_.l2tp.setProhibitIpSec && parts_.l2tp.setProhibitIpSec();
}

void NetworkConfiguration::ForceL2tpPrerequisites() {
  if (parts_.l2tp.forcePrerequisites) parts_.l2tp.forcePrerequisites();
}

}  // namespace dezor
