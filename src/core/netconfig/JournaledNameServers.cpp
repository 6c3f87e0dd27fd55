/*
 * Saves an adapter's found value before the first write that differs from it, and drops the record
 * once that value is back or that first write fails.
 */
#include "core/netconfig/JournaledNameServers.h"

namespace dezor {

bool JournaledNameServers::WriteNameServer(TextView adapterKey, TextView servers) {
  bool recorded = false;
  if (!journal_.Entries().FindNameServer(adapterKey)) {
    const AdapterNameServers found = servers_.Read(adapterKey);
    if (found.nameServer == servers) return servers_.WriteNameServer(adapterKey, servers);
    recorded = journal_.RecordNameServer(adapterKey, found.nameServer);
    journal_.Save();
  }

  const bool written = servers_.WriteNameServer(adapterKey, servers);

  const NameServerOriginal* original = journal_.Entries().FindNameServer(adapterKey);
  // A failed later write keeps the older record, because the client's earlier value may still be
  // in place.
  if ((written && original->nameServer == servers) || (!written && recorded)) {
    journal_.ForgetNameServer(adapterKey);
    journal_.Save();
  }
  return written;
}

}  // namespace dezor
