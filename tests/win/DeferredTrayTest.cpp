// The models' tray port before and after the main window attaches its icon.
#include <gtest/gtest.h>

#include "support/UiFakes.h"
#include "win32ui/DeferredTray.h"

namespace dezor::win32ui {
namespace {

TEST(DeferredTrayTest, TheAttachedIconTakesOverWhatWasAskedBeforeAndNothingAfterDetaching) {
  test::CallLog log;
  test::RecordingTray icon(log);
  DeferredTray tray;
  tray.SetHint(u"Dezor v2.1");
  tray.SetEnabled(true);
  tray.SetPicture(TrayPicture::Connected);
  tray.ShowBalloon({u"Dezor v2.1", u"dropped: no icon yet"});

  tray.Attach(icon);
  EXPECT_TRUE(icon.enabled);
  EXPECT_EQ(icon.hint, u"Dezor v2.1");
  EXPECT_EQ(icon.pictures, std::vector<TrayPicture>{TrayPicture::Connected});
  EXPECT_TRUE(icon.balloons.empty());

  tray.SetHint(u"Dezor Network Game Client v2.1");
  tray.ShowBalloon({u"Dezor", u"shown"});
  EXPECT_EQ(icon.hint, u"Dezor Network Game Client v2.1");
  EXPECT_EQ(icon.balloons.size(), 1u);
  tray.SetPicture(TrayPicture::Disconnected);
  EXPECT_EQ(icon.pictures.back(), TrayPicture::Disconnected);

  tray.Detach();
  tray.SetEnabled(false);
  tray.SetPicture(TrayPicture::Connected);
  EXPECT_TRUE(icon.enabled);  // the window's icon is gone with the window
  EXPECT_EQ(icon.pictures.back(), TrayPicture::Disconnected);
  EXPECT_FALSE(tray.Enabled());
  EXPECT_EQ(tray.Picture(), TrayPicture::Connected);  // for the next window's icon
}

}  // namespace
}  // namespace dezor::win32ui
