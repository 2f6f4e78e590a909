/*
 * Checks that sidecarSaveMessage turns each refused sidecar save, together with the dialog that
 * asked for it, into exactly one title name, text name and icon, and that a successful save turns
 * into no message at all.
 */
#include <gtest/gtest.h>

#include "lan/designs/SidecarSaveMessages.h"

TEST(SidecarSaveMessages, OneMessagePerRefusal) {
  struct Case {
    SidecarSaveOutcome outcome;
    SidecarDialog dialog;
    const char* title;
    const char* text;
    MessageIcon icon;
  };
  // The dialog can change the result: WriteProtected gives an Error icon from Repeat and Adjust
  // but a Warning from FrameOut, and CannotCreate and ReadOnlyMedia share a text yet differ in
  // title and icon.
  const Case cases[] = {
      {SidecarSaveOutcome::DeviceNotReady, SidecarDialog::Offset, "STitleError", "SDeviceNotReady", MessageIcon::Error},
      {SidecarSaveOutcome::DriveFull, SidecarDialog::Repeat, "STitleError", "SDriveFull", MessageIcon::Error},
      {SidecarSaveOutcome::CannotCreate, SidecarDialog::Needle, "STitleError", "SReadOnlyNotFound", MessageIcon::Error},
      {SidecarSaveOutcome::ReadOnlyMedia, SidecarDialog::Adjust, "STitleInformation", "SReadOnlyNotFound",
       MessageIcon::Information},
      {SidecarSaveOutcome::WriteProtected, SidecarDialog::Repeat, "STitleError", "SMediaNotReady", MessageIcon::Error},
      {SidecarSaveOutcome::WriteProtected, SidecarDialog::Adjust, "STitleError", "SMediaNotReady", MessageIcon::Error},
      {SidecarSaveOutcome::WriteProtected, SidecarDialog::FrameOut, "STitleError", "SMediaNotReady", MessageIcon::Warning},
      {SidecarSaveOutcome::ProbeFailed, SidecarDialog::Repeat, "STitleError", "SMediaNotReady", MessageIcon::Warning},
      {SidecarSaveOutcome::WriteFailed, SidecarDialog::Adjust, "STitleError", "SMediaNotReady", MessageIcon::Warning},
  };
  for (const Case& c : cases) {
    const auto message = sidecarSaveMessage(c.outcome, c.dialog);
    // ASSERT ends this case before the dereferences below could touch an empty result.
    ASSERT_TRUE(message);
    EXPECT_STREQ(message->titleName, c.title);
    EXPECT_STREQ(message->textName, c.text);
    EXPECT_EQ(message->icon, c.icon);
  }
  // Saved is the one outcome with nothing to tell, so it yields an empty result.
  EXPECT_FALSE(sidecarSaveMessage(SidecarSaveOutcome::Saved, SidecarDialog::Needle));
}
