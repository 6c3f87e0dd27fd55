/*
 * Sends the tray a picture only when it differs from the last one.
 */
#include "core/vpn/ConnectionTrayPicture.h"

namespace dezor {

void ConnectionTrayPicture::Follow(ConnectionPhase phase) {
  const TrayPicture picture = PictureOf(phase);
  if (picture == shown_) return;
  shown_ = picture;
  tray_.SetPicture(picture);
}

}  // namespace dezor
