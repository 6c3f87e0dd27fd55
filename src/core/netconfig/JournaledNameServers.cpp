#include "core/netconfig/JournaledNameServers.h"

namespace dezor {

bool JournaledNameServers::WriteNameServer(TextView adapterKey, TextView servers) {
  JournalEntries& entries = journal_.Entries();
  bool recorded = false;
  if (!entries.FindNameServer(adapterKey)) {
    const AdapterNameServers found = servers_.Read(adapterKey);
    if (found.nameServer == servers) return servers_.WriteNameServer(adapterKey, servers);
    entries.nameServers.push_back({Text(adapterKey), found.nameServer});
    journal_.Save();
    recorded = true;
  }

  const bool written = servers_.WriteNameServer(adapterKey, servers);

  const NameServerOriginal* original = entries.FindNameServer(adapterKey);
  if ((written && original->nameServer == servers) || (!written && recorded)) {
    entries.EraseNameServer(adapterKey);
    journal_.Save();
  }
  return written;
}

}  // namespace dezor
