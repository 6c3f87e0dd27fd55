#pragma once
// The tray icon follows the connection: the connected picture from the moment
// the connection is up until the phase leaves "connected" (a disconnect, a
// drop, a new connect sequence), the disconnected picture otherwise.
#include "core/ports/TrayPort.h"
#include "core/vpn/ConnectionPhase.h"

namespace dezor {

class ConnectionTrayPicture {
 public:
  explicit ConnectionTrayPicture(TrayPort& tray) : tray_(tray) {}

  // The phase has changed; the tray hears only of a change of picture.
  void Follow(ConnectionPhase phase);

  static TrayPicture PictureOf(ConnectionPhase phase) {
    return phase == ConnectionPhase::Connected ? TrayPicture::Connected
                                               : TrayPicture::Disconnected;
  }

 private:
  TrayPort& tray_;
  TrayPicture shown_ = TrayPicture::Disconnected;  // the tray's start picture
};

}  // namespace dezor
