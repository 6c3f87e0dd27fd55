/*
 * Gives settings tests a store whose registry and data protection live in memory, so values can be
 * arranged and inspected directly, without going through the store.
 */
#pragma once
// A settings store over the simulated registry and data protection, with the
// client's real key locations.
#include <gtest/gtest.h>

#include "core/settings/SettingsStore.h"
#include "platform/sim/SimDataProtection.h"
#include "platform/sim/SimRegistry.h"

namespace dezor {

// Members are public so that helpers outside the class, such as a test's arrange functions, can
// use them.
class SettingsStoreTest : public ::testing::Test {
 public:
  SettingsKeys keys_;
  sim::SimRegistry registry_;
  sim::SimDataProtection protection_{"alice"};
  // Built from registry_ and protection_, so it must stay declared after them.
  SettingsStore store_{registry_, protection_};

  void SetUser(TextView name, sim::SimValue value) { registry_.Set(keys_.user, name, value); }
  void SetMachine(TextView name, sim::SimValue value) { registry_.Set(keys_.machine, name, value); }
  std::optional<sim::SimValue> User(TextView name) const { return registry_.Get(keys_.user, name); }
  std::optional<sim::SimValue> Machine(TextView name) const {
    return registry_.Get(keys_.machine, name);
  }
};

// Flag holds an integer and Str a text, so comparing with them checks the stored type too.
inline sim::SimValue Flag(std::uint32_t value) { return value; }
inline sim::SimValue Str(TextView text) { return Text(text); }

}  // namespace dezor
