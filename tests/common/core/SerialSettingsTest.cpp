/*
 * Tests the serial-connection settings as read and written through a MemorySettingsStore: each
 * key's section and name, the value every reader gives on a fresh store, and how single readers
 * treat stored texts that are out of range, malformed or in the wrong case. Some calls also change
 * the store: readUsbComNumber writes "0" back over a value it rejects, and the hand-over writers
 * set the path and its waiting flag together.
 */
#include "common/core/SerialSettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace S = SerialSettings;

// Several keys share a section, such as the three under RDSET and the two under TOOLSETTING, so
// only the section and name together tell a key apart.
TEST(SerialSettings, EveryValueHasItsSectionNameAndDefault) {
  struct Row {
    SettingKey key;
    const char* section;
    const char* name;
  };
  const Row rows[] = {
      {S::StartMode, "STARTSETTING", "StartMode"},    {S::MachineType, "MACHINESETTING", "MachineType"},
      {S::PortNumber, "PORTSETTING", "PortNumber"},   {S::SpeedBaud, "RATESETTING", "SpeedBaud"},
      {S::UsbComNumber, "USBCOMPORT", "UsbComNumber"}, {S::ComType, "COMTYPE", "ComType"},
      {S::ExportPtn, "TOOLSETTING", "ExportPtn"},     {S::BorerType, "BORER", "BorerType"},
      {S::CommMethod, "METHODCOMM", "CommMethod"},    {S::FirstStart, "FSTON", "bfston"},
      {S::LanguageLocale, "LOCALELANG", "langlocale"}, {S::MainState, "WSTATE", "mstate"},
      {S::FromNowOn, "FROMNOWON", "cbFromNowOn"},     {S::Zv1Rd, "RDSET", "Zv1Rd"},
      {S::Zv1Wr, "RDSET", "Zv1Wr"},                   {S::DataFmt, "RDSET", "DataFmt"},
      {S::BackColor, "CLOTHCOLOR", "backColor"},      {S::MainHeight, "LH", "mainh"},
      {S::MainWidth, "LW", "mainw"},                  {S::IsExportPtn, "TOOLSETTING", "IsExportPtn"},
      {S::NdlNumber, "NDLSPEC", "NdlNumber"},         {S::DesignFolder, "DESIGNPATH", "DesignFolder"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.key.section, row.section) << row.name;
    EXPECT_EQ(row.key.name, row.name);
  }

  // A fresh store holds nothing, so each read below yields its default argument or, for the
  // dedicated readers, their own fallback.
  const MemorySettingsStore fresh;
  EXPECT_EQ(readString(fresh, S::StartMode, S::DefaultStartMode), "SEND");
  EXPECT_EQ(readString(fresh, S::MachineType, S::DefaultMachineType), "TWOWAY");
  EXPECT_EQ(readInt(fresh, S::PortNumber, S::DefaultPortNumber), 1);
  EXPECT_EQ(readInt(fresh, S::SpeedBaud, S::DefaultSpeedBaud), 38400);
  EXPECT_FALSE(readBool(fresh, S::ComType, S::DefaultComType));
  EXPECT_FALSE(readBool(fresh, S::BorerType, S::DefaultBorerType));
  EXPECT_EQ(S::readCommMethod(fresh), 0);
  EXPECT_TRUE(readBool(fresh, S::FirstStart, S::DefaultFirstStart));
  EXPECT_EQ(readInt(fresh, S::LanguageLocale, S::DefaultLanguage), 1033);
  EXPECT_EQ(readInt(fresh, S::MainState, S::DefaultMainState), 0);
  EXPECT_FALSE(readBool(fresh, S::FromNowOn, S::DefaultFromNowOn));
  EXPECT_EQ(readInt(fresh, S::Zv1Rd, S::DefaultZv1Rd), 1);
  EXPECT_EQ(readInt(fresh, S::Zv1Wr, S::DefaultZv1Wr), 1);
  EXPECT_EQ(readInt(fresh, S::DataFmt, S::DefaultDataFmt), 0);
  EXPECT_EQ(readInt(fresh, S::BackColor, S::DefaultBackColor), 16777215);
  EXPECT_EQ(readInt(fresh, S::MainHeight, S::DefaultMainHeight), 600);
  EXPECT_EQ(readInt(fresh, S::MainWidth, S::DefaultMainWidth), 800);
  EXPECT_EQ(readInt(fresh, S::NdlNumber, S::DefaultNeedleCount), 15);
  EXPECT_EQ(readString(fresh, S::DesignFolder, S::NoFolder), "0");
  EXPECT_FALSE(S::readRemoteStart(fresh));
  EXPECT_FALSE(S::readOneWayMachine(fresh));
  // With no hand-over stored, the path is an empty text and nothing is marked waiting.
  const S::HandOver none = S::readHandOver(fresh);
  EXPECT_EQ(none.path, "");
  EXPECT_FALSE(none.waiting);
}

TEST(SerialSettings, NeedleColours) {
  const MemorySettingsStore fresh;
  const struct {
    int needle;
    const char* name;
    int colour;
  } rows[] = {{1, "NdlCol1", 21}, {2, "NdlCol2", 37}, {15, "NdlCol15", 245}, {16, "NdlCol16", 26}};
  // Keys are "NdlCol" followed by the needle number in section NDLCOL, and each needle, 16
  // included, has its own default colour.
  for (const auto& row : rows) {
    EXPECT_EQ(S::NdlColKey(row.needle).section, "NDLCOL");
    EXPECT_EQ(S::NdlColKey(row.needle).name, row.name);
    EXPECT_EQ(S::readNeedleColour(fresh, row.needle), row.colour) << row.name;
  }
  MemorySettingsStore stored;
  stored.writeText("NDLCOL", "NdlCol16", "40");
  EXPECT_EQ(S::readNeedleColour(stored, 16), 40);
  // A malformed stored text is ignored, and needle 3's default, 53, is returned instead.
  stored.writeText("NDLCOL", "NdlCol3", "12x");
  EXPECT_EQ(S::readNeedleColour(stored, 3), 53);
}

// readUsbComNumber accepts only whole numbers 0 to 29. Anything else, such as 30, -1 or text with
// trailing letters, reads as 0 and is overwritten in the store with "0"; an accepted value is left
// as stored.
TEST(SerialSettings, UsbComNumberOutsideItsRangeReadsAsZeroAndIsWrittenBack) {
  const struct {
    const char* stored;
    int read;
    const char* after;
  } rows[] = {{"35", 0, "0"}, {"-1", 0, "0"}, {"abc", 0, "0"}, {"30", 0, "0"}, {"12x", 0, "0"},
              {"29", 29, "29"}, {"0", 0, "0"}, {"7", 7, "7"}};
  for (const auto& row : rows) {
    MemorySettingsStore store;
    store.writeText("USBCOMPORT", "UsbComNumber", row.stored);
    EXPECT_EQ(S::readUsbComNumber(store), row.read) << row.stored;
    EXPECT_EQ(store.readText("USBCOMPORT", "UsbComNumber"), std::optional<std::string>(row.after)) << row.stored;
  }
  // With no stored value the reader gives 0 and writes nothing, so a missing key is not handled
  // like bad input.
  MemorySettingsStore fresh;
  EXPECT_EQ(S::readUsbComNumber(fresh), 0);
  EXPECT_EQ(fresh.readText("USBCOMPORT", "UsbComNumber"), std::nullopt);  // nothing to mend
}

// Only 0, 1 and 2 are known methods; any other text, the empty one included, falls back to 0.
TEST(SerialSettings, AnUnknownConnectionMethodReadsAsRs232c) {
  const struct {
    const char* stored;
    int method;
  } rows[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"7", 0}, {"3", 0}, {"-1", 0}, {"12x", 0}, {"", 0}};
  for (const auto& row : rows) {
    MemorySettingsStore store;
    store.writeText("METHODCOMM", "CommMethod", row.stored);
    EXPECT_EQ(S::readCommMethod(store), row.method) << row.stored;
  }
}

// The same text goes into both keys. Only exactly "REMOTE" turns on remote start and only exactly
// "PAST" marks a one-way machine, so lower-case forms and other texts read false.
TEST(SerialSettings, StartModeAndMachineTypeAreExactTexts) {
  const struct {
    const char* text;
    bool remote;
    bool oneWay;
  } rows[] = {{"REMOTE", true, false}, {"remote", false, false}, {"SEND", false, false}, {"PAST", false, true},
              {"past", false, false},  {"TWOWAY", false, false}, {"", false, false}};
  for (const auto& row : rows) {
    MemorySettingsStore store;
    store.writeText("STARTSETTING", "StartMode", row.text);
    store.writeText("MACHINESETTING", "MachineType", row.text);
    EXPECT_EQ(S::readRemoteStart(store), row.remote) << row.text;
    EXPECT_EQ(S::readOneWayMachine(store), row.oneWay) << row.text;
  }
  // writeMachineType stores "PAST" for true and "TWOWAY" for false, the two texts
  // readOneWayMachine tells apart.
  MemorySettingsStore store;
  S::writeMachineType(store, true);
  EXPECT_EQ(store.readText("MACHINESETTING", "MachineType"), std::optional<std::string>("PAST"));
  S::writeMachineType(store, false);
  EXPECT_EQ(store.readText("MACHINESETTING", "MachineType"), std::optional<std::string>("TWOWAY"));
}

// Writing a hand-over stores the path in ExportPtn and "1" in IsExportPtn. writeHandOverTaken then
// sets the path to an empty text and the flag to "0", leaving both keys present.
TEST(SerialSettings, HandOverValues) {
  MemorySettingsStore store;
  S::writeHandOver(store, "/home/op/x.DsT");
  EXPECT_EQ(store.readText("TOOLSETTING", "ExportPtn"), std::optional<std::string>("/home/op/x.DsT"));
  EXPECT_EQ(store.readText("TOOLSETTING", "IsExportPtn"), std::optional<std::string>("1"));
  const S::HandOver values = S::readHandOver(store);
  EXPECT_EQ(values.path, "/home/op/x.DsT");
  EXPECT_TRUE(values.waiting);
  S::writeHandOverTaken(store);
  EXPECT_EQ(store.readText("TOOLSETTING", "ExportPtn"), std::optional<std::string>(""));
  EXPECT_EQ(store.readText("TOOLSETTING", "IsExportPtn"), std::optional<std::string>("0"));
}

// The raw reader returns any parsed count as stored, such as 20 or 3, and 15 when the text is
// missing or malformed. The reader for controls also holds it to 6..15, so 20 becomes 15 and 3
// becomes 6.
TEST(SerialSettings, NeedleCountRawForReadersHeldForControls) {
  struct Case {
    const char* stored;  // null: missing
    int raw;
    int forControls;
  };
  const Case cases[] = {{"20", 20, 15}, {"3", 3, 6}, {"9", 9, 9}, {nullptr, 15, 15}, {"x", 15, 15}};
  for (const Case& c : cases) {
    MemorySettingsStore store;
    if (c.stored) store.writeText(S::NdlNumber.section, S::NdlNumber.name, c.stored);
    EXPECT_EQ(S::readNeedleCount(store), c.raw) << (c.stored ? c.stored : "missing");
    EXPECT_EQ(S::readNeedleCountForControls(store), c.forControls) << (c.stored ? c.stored : "missing");
  }
}
