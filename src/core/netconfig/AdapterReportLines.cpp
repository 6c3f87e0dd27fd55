/*
 * Flattens the adapter reports into one list of text lines, in the order the adapters come: an
 * adapter takes four lines with addresses and three without, so the lines per adapter are not a
 * fixed number.
 */
#include "core/netconfig/AdapterReportLines.h"

#include "core/base/Ipv4Text.h"
#include "core/netconfig/InterfaceIndex.h"

namespace dezor {

std::vector<Text> AdapterReportLines(const std::vector<AdapterReport>& adapters) {
  std::vector<Text> lines;
  for (const AdapterReport& adapter : adapters) {
    lines.push_back(adapter.name);
    lines.push_back(InterfaceIndexText(adapter.interfaceIndex));
    if (!adapter.addresses.empty()) {
      Text summary;
      for (const Ipv4Prefix& prefix : adapter.addresses) {
        if (!summary.empty()) summary += u", ";
        summary += FormatIpv4(prefix.address) + u"/" + FormatIpv4(prefix.mask);
      }
      lines.push_back(summary);
    }
    lines.emplace_back();
  }
  return lines;
}

}  // namespace dezor
