/*
 * Refills each of the six route lists with kRouteListSlots default entries, dropping what they
 * held.
 */
#include "core/session/Session.h"

namespace dezor {

void Session::SizeRouteLists() {
  for (Tmyrouters* list : {&routerlist, &routerlist2, &routerlistdef, &routerlistdef2,
                           &routerlistip, &routerlistdns}) {
    list->assign(kRouteListSlots, Tmyrouter{});
  }
}

}  // namespace dezor
