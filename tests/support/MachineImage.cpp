/*
 * Reads a simulated home computer into plain values that can be compared, and turns such a
 * snapshot into indented text for a failure message.
 */
#include "support/MachineImage.h"

#include <variant>

namespace dezor::test {

MachineImage ImageOf(HomeMachine& machine) {
  // Has to run before Routes() is read, or the image could miss the latest tunnel routes.
  machine.routes.Sync();
  MachineImage image;
  for (const Ipv4ForwardRow& row : machine.table.Routes()) {
    image.routes.push_back(sim::SimRouteMachine::DescribeRoute(row));
  }
  for (const sim::SimInterface& adapter : machine.table.Interfaces()) {
    if (!adapter.tunnel) {
      // An adapter without the value still gets its key, so a missing value and an empty string
      // compare as different.
      image.nameServers[adapter.name] = machine.registry.Get(AdapterKey(adapter.name), u"NameServer");
    }
  }
  image.routerType = machine.registry.Get(RasManKey(), u"RouterType");
  image.phonebook = machine.ras.EntryNames();
  for (const RasActiveConnection& connection : machine.ras.ActiveConnections()) {
    image.connections.push_back(connection.entryName);
  }
  return image;
}

std::string Describe(const MachineImage& image) {
  std::string text;
  for (const std::string& route : image.routes) text.append("  ").append(route).append("\n");
  for (const Text& entry : image.phonebook) {
    text.append("  phonebook entry ").append(TextToUtf8(entry)).append("\n");
  }
  for (const Text& entry : image.connections) {
    text.append("  connection of ").append(TextToUtf8(entry)).append("\n");
  }
  for (const auto& [adapter, value] : image.nameServers) {
    text.append("  NameServer of ").append(TextToUtf8(adapter)).append(": ");
    // The quotes make an empty string show as "", apart from (none) for no value and from a value
    // of another type.
    if (!value) {
      text += "(none)\n";
    } else if (const Text* servers = std::get_if<Text>(&*value)) {
      text.append("\"").append(TextToUtf8(*servers)).append("\"\n");
    } else {
      text += "(not a string)\n";
    }
  }
  return text;
}

}  // namespace dezor::test
