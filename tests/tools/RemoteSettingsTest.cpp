// What the simulated machine keeps of the remote settings it is sent.
#include <gtest/gtest.h>

#include "tools/simulator/RemoteSettings.h"

namespace {

QByteArray frame(const char* letters, const QByteArray& values) {
  QByteArray out("U<UM");
  const int length = static_cast<int>(qstrlen(letters)) + static_cast<int>(values.size());
  out.append(static_cast<char>(length & 0xFF)).append(static_cast<char>(length >> 8));
  return out + letters + values;
}

}  // namespace

TEST(RemoteSettings, OptionsChangeByLetterOrWhole) {
  MachineProfile profile;
  EXPECT_TRUE(RemoteSettings::applyCreateOptions(frame("FC\xFF", QByteArray("/W\xFB\r\0", 5)), profile));
  EXPECT_EQ(profile.createOptions[22], 0xFB);
  EXPECT_TRUE(RemoteSettings::applyCreateOptions(frame("FC\xFF", QByteArray("/K\x01\r\0", 5)), profile));
  EXPECT_TRUE(profile.wideCap);
  // Short, or a letter no option has: nothing changes.
  const Bytes before = profile.createOptions;
  EXPECT_FALSE(RemoteSettings::applyCreateOptions(frame("FC\xFF", QByteArray("/A", 2)), profile));
  EXPECT_FALSE(RemoteSettings::applyCreateOptions(frame("FC\xFF", QByteArray("/Z\x01\r\0", 5)), profile));
  EXPECT_FALSE(RemoteSettings::applyCreateOptions(frame("RCR", QByteArray(24, '\1')), profile));
  EXPECT_EQ(profile.createOptions, before);
  // The whole record; the cap frame stays what is fitted.
  EXPECT_TRUE(RemoteSettings::applyCreateOptions(frame("RCR", QByteArray(25, '\1') + "\r\0"), profile));
  EXPECT_EQ(profile.createOptions[0], 1);
  EXPECT_EQ(profile.createOptions[10], 0);
  // A machine's own reply is no setting.
  QByteArray reply = frame("RCR", QByteArray(25, '\2'));
  reply[1] = '>';
  EXPECT_FALSE(RemoteSettings::applyCreateOptions(reply, profile));
}

TEST(RemoteSettings, LetterOrders) {
  const QByteArray abc = frame("LS\xFF", QByteArray("Y\0\x01\x03\x03\xB4\0\0\0\0\0ABC\0\r\0", 17));
  EXPECT_EQ(RemoteSettings::letterOrder(abc), (LetterOrder{"ABC", 1, 3, 180}));
  // A count that runs past the frame's end.
  QByteArray cut = abc.left(22);
  EXPECT_FALSE(RemoteSettings::letterOrder(cut));
}
