// Language modules checked before they are installed: a full module made by lrelease from the
// program's translation source, and damaged copies of it.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "common/formats/LanguageModuleCheck.h"
#include "common/services/LanguageChoice.h"
#include "tests/support/FormTestSupport.h"

namespace {

using Module = std::vector<std::uint8_t>;

// The program's translation source with every text translated, as a translator would hand it in.
std::vector<std::pair<QString, QString>> programTexts() {
  std::vector<std::pair<QString, QString>> texts;
  QFile file(QStringLiteral(ZV_TEST_SOURCE_DIR "/translations/zorvolan.ts"));
  if (!file.open(QIODevice::ReadOnly)) return texts;
  QXmlStreamReader xml(&file);
  QString id;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("message"))
      id = xml.attributes().value(QLatin1String("id")).toString();
    else if (xml.isStartElement() && xml.name() == QLatin1String("source"))
      texts.emplace_back(id, xml.readElementText());
  }
  return texts;
}

Module buildGermanModule(const QTemporaryDir& folder, const std::vector<std::pair<QString, QString>>& texts) {
  QString source = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de_DE\">\n"
      "<context>\n<name></name>\n");
  for (const auto& [id, english] : texts)
    source += QStringLiteral("<message id=\"%1\"><source>%2</source><translation>%3</translation></message>\n")
                  .arg(id, english.toHtmlEscaped(), (QStringLiteral("Deutsch: ") + english).toHtmlEscaped());
  source += QStringLiteral("</context>\n</TS>\n");
  const QString path = folder.filePath(QStringLiteral("zorvolan.deu"));
  if (!formtest::makeModule(source, folder.filePath(QStringLiteral("zorvolan.deu.ts")), path)) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  return Module(bytes.begin(), bytes.end());
}

bool accepted(const Module& module) { return !checkLanguageModule(std::span(module.data(), module.size())); }

std::size_t messagesBlockData(const Module& module) { return formtest::messagesBlockData(module); }

// Installs a module that the check accepted and asks it for every text: with the sanitizers
// on, a read outside its bytes ends the test.
void translateEverything(const Module& module, const std::vector<std::pair<QString, QString>>& texts) {
  QTranslator translator;
  if (!translator.load(module.data(), static_cast<int>(module.size()))) return;
  for (const auto& [id, english] : texts) {
    const QByteArray key = id.toUtf8();
    (void)translator.translate("", key.constData());
    (void)translator.translate("TMainForm", key.constData(), "a comment");
  }
}

class LanguageModuleCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    texts = programTexts();
    ASSERT_GT(texts.size(), 200u);
    valid = buildGermanModule(folder, texts);
    ASSERT_GT(valid.size(), 1000u);
  }

  QTemporaryDir folder;
  std::vector<std::pair<QString, QString>> texts;
  Module valid;
};

}  // namespace

TEST_F(LanguageModuleCheckTest, DamagedModulesAreRefusedAndSoundOnesAccepted) {
  const std::size_t messages = messagesBlockData(valid);
  ASSERT_GT(messages, 16u);
  // The first message's first field: a tag byte, then its 32-bit length, high byte first.
  ASSERT_EQ(valid[messages + 1], 0x00);
  Module lengthByte = valid;
  lengthByte[messages + 1] = 0x1d;
  Module blockLength = valid;
  blockLength[messages - 4] = 0x7f;  // the messages block claims more than the file holds
  Module truncated(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(valid.size() / 2));
  Module cutInMessages(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(messages + 7));
  Module garbage(4096);
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
  Module magicThenGarbage(valid.begin(), valid.begin() + 16);
  magicThenGarbage.insert(magicThenGarbage.end(), garbage.begin(), garbage.end());
  Module onlyMagic(valid.begin(), valid.begin() + 16);

  const struct {
    const char* what;
    const Module& module;
    bool accepted;
  } cases[] = {
      {"a module built by lrelease", valid, true},
      {"only the magic number", onlyMagic, true},
      {"one length byte 0x00 -> 0x1d", lengthByte, false},
      {"a block length past the end", blockLength, false},
      {"truncated to half", truncated, false},
      {"cut inside a message", cutInMessages, false},
      {"garbage", garbage, false},
      {"the magic number, then garbage", magicThenGarbage, false},
      {"an empty file", Module{}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(accepted(c.module), c.accepted) << c.what;
    if (accepted(c.module)) translateEverything(c.module, texts);
  }
}

// Every byte of the module changed in turn: whatever the check lets through translates
// without reading outside the module. The module holds the program's first 200 texts: every
// kind of block is there, and the time the test takes (each change against each text) does not
// grow with every text the program gains.
TEST_F(LanguageModuleCheckTest, NoSingleByteChangeGetsADangerousModulePast) {
  const std::vector<std::pair<QString, QString>> some(texts.begin(), texts.begin() + 200);
  const Module module = buildGermanModule(folder, some);
  ASSERT_GT(module.size(), 1000u);
  std::size_t refused = 0;
  for (std::size_t position = 16; position < module.size(); ++position) {
    Module changed = module;
    changed[position] = static_cast<std::uint8_t>(changed[position] + 0x1d);
    if (accepted(changed))
      translateEverything(changed, some);
    else
      ++refused;
  }
  EXPECT_GT(refused, 0u);
}

TEST_F(LanguageModuleCheckTest, AFileIsReadAndCheckedBeforeItIsInstalled) {
  const QString path = folder.filePath(QStringLiteral("zorvolan.deu"));
  QByteArray bytes;
  EXPECT_TRUE(LanguageModules::readModule(path, bytes).isEmpty());
  EXPECT_EQ(static_cast<std::size_t>(bytes.size()), valid.size());

  Module damaged = valid;
  damaged[messagesBlockData(valid) + 1] = 0x1d;
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(reinterpret_cast<const char*>(damaged.data()), static_cast<qint64>(damaged.size()));
  file.close();
  EXPECT_TRUE(LanguageModules::readModule(path, bytes).contains(QStringLiteral("damaged")));
  EXPECT_TRUE(bytes.isEmpty());
  EXPECT_FALSE(LanguageModules::readModule(folder.filePath(QStringLiteral("zorvolan.none")), bytes).isEmpty());
  EXPECT_FALSE(LanguageModules::readModule(folder.path(), bytes).isEmpty());  // a folder
}
