/*
 * Gives the six route lists their fixed number of empty slots, dropping earlier contents.
 */
#include "core/netconfig/RouteState.h"

namespace dezor {

void RouteState::SizeRouteLists() {
  for (Tmyrouters* list : {&routerlist, &routerlist2, &routerlistdef, &routerlistdef2,
                           &routerlistip, &routerlistdns}) {
    list->assign(kRouteListSlots, Tmyrouter{});
  }
}

}  // namespace dezor
