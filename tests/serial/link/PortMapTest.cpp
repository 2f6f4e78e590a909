// Which device and rate the settings give the serial link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/core/SerialSettings.h"
#include "common/core/Settings.h"

namespace {

namespace S = SerialSettings;

// Holds one case: settings keys and values, PORTMAP entries from COM name to device path, and the
// method, COM number, device, rate and pacing that readSerialLine should give.
struct Row {
  const char* name;
  std::vector<std::pair<SettingKey, std::string>> values;
  std::vector<std::pair<std::string, std::string>> portMap;
  int method;
  int comNumber;
  std::string device;
  int baud;
  bool pacing;
};

TEST(PortMap, SettingsGiveDeviceRateAndPacing) {
  // Worked examples: RS-232C with PortNumber 3 gives COM3 on /dev/ttyS2. USB-COM (CommMethod 2)
  // with UsbComNumber 3 gives COM4 on /dev/ttyUSB3 at 240000, ignoring both PortNumber and
  // SpeedBaud. A PORTMAP entry for that COM name replaces the device unless it is empty, and
  // pacing is expected only for the PAST machine at 19200 on RS-232C.
  const std::vector<Row> rows = {
      {"defaults: RS-232C on COM1 at 38400", {}, {}, 0, 1, "/dev/ttyS0", 38400, false},
      {"RS-232C uses PortNumber", {{S::PortNumber, "3"}, {S::SpeedBaud, "9600"}}, {}, 0, 3, "/dev/ttyS2", 9600, false},
      {"USB-COM uses UsbComNumber + 1 at 240000",
       {{S::CommMethod, "2"}, {S::UsbComNumber, "3"}, {S::PortNumber, "7"}, {S::SpeedBaud, "9600"}},
       {},
       2, 4, "/dev/ttyUSB3", 240000, false},
      {"a mapped RS-232C port", {{S::PortNumber, "1"}}, {{"COM1", "/tmp/line-a"}}, 0, 1, "/tmp/line-a", 38400, false},
      {"a mapped USB-COM port",
       {{S::CommMethod, "2"}, {S::UsbComNumber, "3"}},
       {{"COM3", "/tmp/not-this"}, {"COM4", "/tmp/adapter"}},
       2, 4, "/tmp/adapter", 240000, false},
      {"an empty map entry keeps the default", {{S::PortNumber, "2"}}, {{"COM2", ""}}, 0, 2, "/dev/ttyS1", 38400, false},
      {"port 0 reads as COM1", {{S::PortNumber, "0"}}, {}, 0, 1, "/dev/ttyS0", 38400, false},
      {"one-way machine at 19200: paced",
       {{S::MachineType, "PAST"}, {S::SpeedBaud, "19200"}}, {}, 0, 1, "/dev/ttyS0", 19200, true},
      {"one-way machine at 9600: not paced",
       {{S::MachineType, "PAST"}, {S::SpeedBaud, "9600"}}, {}, 0, 1, "/dev/ttyS0", 9600, false},
      {"two-way machine at 38400: not paced",
       {{S::MachineType, "TWOWAY"}, {S::SpeedBaud, "38400"}}, {}, 0, 1, "/dev/ttyS0", 38400, false},
      {"one-way machine on USB-COM: not paced",
       {{S::MachineType, "PAST"}, {S::CommMethod, "2"}}, {}, 2, 1, "/dev/ttyUSB0", 240000, false},
      {"an unknown method reads as RS-232C", {{S::CommMethod, "7"}, {S::PortNumber, "2"}}, {}, 0, 2, "/dev/ttyS1", 38400,
       false},
  };
  for (const Row& row : rows) {
    // Each row starts from an empty store, so rows without values check the defaults.
    MemorySettingsStore store;
    for (const auto& [key, value] : row.values) store.writeText(key.section, key.name, value);
    for (const auto& [name, path] : row.portMap) store.writeText("PORTMAP", name, path);
    const S::SerialLine line = S::readSerialLine(store);
    EXPECT_EQ(line.method, row.method) << row.name;
    EXPECT_EQ(line.comNumber, row.comNumber) << row.name;
    EXPECT_EQ(line.device, row.device) << row.name;
    EXPECT_EQ(line.baud, row.baud) << row.name;
    EXPECT_EQ(line.pacing, row.pacing) << row.name;
  }
}

}  // namespace
