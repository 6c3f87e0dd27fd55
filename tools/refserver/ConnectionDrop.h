#pragma once
// Dropping a connection without answering, for the "drop" fault. The HTTP
// library does not hand its sockets to request handlers, so the socket is
// found among the process's descriptors by its two end points and shut down;
// the library's own attempt to answer then fails and it closes the socket.
#include <string>

namespace dezor::refserver {

// The connected TCP socket of this process whose local port is `localPort` and
// whose peer is `remoteAddress`:`remotePort`; -1 when there is none.
int FindConnectionSocket(int localPort, const std::string& remoteAddress, int remotePort);

// Shuts the socket down in both directions, so the peer sees the connection
// close; the descriptor stays open for its owner to close.
void ShutDownConnection(int socket);

}  // namespace dezor::refserver
