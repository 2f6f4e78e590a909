// The installed tree: `cmake --install` of this build into a temporary prefix holds the two
// programs with their plug-ins in one folder, a link to each in bin, a desktop entry and an icon
// each, the MIME package of the design kinds, and nothing else; both installed programs start
// through their links and take their own folder as the one the executable really lies in (where
// plug-ins and language modules load from).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <elf.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/ProgressWait.h"

namespace {

const QString ProgramFolder = QStringLiteral("lib/zorvo");

// Every file and link under `root`, by its path relative to it.
std::set<std::string> treeOf(const QString& root) {
  std::set<std::string> entries;
  QDirIterator walk(root, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
  while (walk.hasNext()) entries.insert(QDir(root).relativeFilePath(walk.next()).toStdString());
  return entries;
}

class InstalledTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(prefix->isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(ZV_CMAKE),
                  {QStringLiteral("--install"), QStringLiteral(ZV_BUILD_DIR), QStringLiteral("--prefix"), prefix->path()});
    ASSERT_TRUE(install.waitForFinished(static_cast<int>(progresswait::timeLeft().count())))
        << "the install did not end in time: " << install.readAll().toStdString();
    installOutput = install.readAll();
    installed = install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
  }
  static void TearDownTestSuite() { prefix.reset(); }

  void SetUp() override { ASSERT_TRUE(installed) << installOutput.toStdString(); }

  static QString path(const QString& relative) { return QDir(prefix->path()).filePath(relative); }

  // Each module compiled beside the programs in the build tree ("zorvolan.deu").
  static std::set<std::string> languageModules() {
    std::set<std::string> modules;
    for (const char* folder : {"lan", "serial"}) {
      const QDir built(QDir(QStringLiteral(ZV_BUILD_DIR)).filePath(QLatin1String(folder)));
      for (const QString& name : built.entryList({QStringLiteral("zorvolan.*"), QStringLiteral("zorvolink.*")}, QDir::Files))
        modules.insert((ProgramFolder + u'/' + name).toStdString());
    }
    return modules;
  }

  static std::unique_ptr<QTemporaryDir> prefix;
  static QByteArray installOutput;
  static bool installed;
};

std::unique_ptr<QTemporaryDir> InstalledTree::prefix;
QByteArray InstalledTree::installOutput;
bool InstalledTree::installed = false;

TEST_F(InstalledTree, HoldsTheProgramsPlugInsDesktopEntriesAndIconsAndNothingElse) {
  std::set<std::string> expected = {
      "bin/ZORVOLAN",
      "bin/zorvolink",
      "lib/zorvo/ZORVOLAN",
      "lib/zorvo/zorvolink",
      "lib/zorvo/emfcodec.so",
      "lib/zorvo/zvTap.so",
      "lib/zorvo/ptncodec.so",
      "share/applications/zorvolan.desktop",
      "share/applications/zorvolink.desktop",
      "share/icons/hicolor/scalable/apps/zorvolan.svg",
      "share/icons/hicolor/scalable/apps/zorvolink.svg",
      "share/mime/packages/zorvo.xml",
  };
  expected.merge(languageModules());
  EXPECT_EQ(treeOf(prefix->path()), expected);

  for (const QString& program : {QStringLiteral("ZORVOLAN"), QStringLiteral("zorvolink")}) {
    const QFileInfo link(path(QStringLiteral("bin/") + program));
    EXPECT_TRUE(link.isSymLink()) << program.toStdString();
    // Relative, so that the tree still holds together when it is moved or staged elsewhere.
    EXPECT_TRUE(std::filesystem::read_symlink(QFile::encodeName(link.filePath()).toStdString()).is_relative());
    EXPECT_EQ(link.canonicalFilePath(), QFileInfo(path(ProgramFolder + u'/' + program)).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(path(ProgramFolder + u'/' + program)).isExecutable()) << program.toStdString();
  }
}

TEST_F(InstalledTree, DesktopEntriesNameTheirProgramAndIconAndAreValid) {
  struct Entry {
    const char* file;
    const char* exec;
    const char* icon;
  };
  for (const Entry& entry : {Entry{"zorvolan.desktop", "ZORVOLAN %f", "zorvolan"},
                             Entry{"zorvolink.desktop", "zorvolink %f", "zorvolink"}}) {
    const QString file = path(QStringLiteral("share/applications/") + QLatin1String(entry.file));
    QSettings desktop(file, QSettings::IniFormat);
    desktop.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(desktop.value(QStringLiteral("Type")).toString(), QStringLiteral("Application")) << entry.file;
    EXPECT_EQ(desktop.value(QStringLiteral("Exec")).toString(), QLatin1String(entry.exec)) << entry.file;
    EXPECT_EQ(desktop.value(QStringLiteral("Icon")).toString(), QLatin1String(entry.icon)) << entry.file;
    // The program the entry starts is the one in bin; its icon is installed under the same name.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("bin/") + QString::fromLatin1(entry.exec).section(u' ', 0, 0))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("share/icons/hicolor/scalable/apps/") + QLatin1String(entry.icon) +
                                   QStringLiteral(".svg"))));

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty()) continue;
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(validator, {file});
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
  }
}

// What the dynamic section of an installed 64-bit ELF file names: how many libraries it needs,
// and its library search paths (DT_RPATH, DT_RUNPATH) by the tag's name.
struct DynamicSection {
  int needed = 0;
  std::vector<std::string> searchPaths;
};

std::optional<DynamicSection> dynamicSectionOf(const QString& file) {
  QFile elf(file);
  if (!elf.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = elf.readAll();
  const auto total = static_cast<std::uint64_t>(bytes.size());
  const auto fits = [total](std::uint64_t offset, std::uint64_t size) {
    return offset <= total && size <= total - offset;
  };
  Elf64_Ehdr header{};
  if (!fits(0, sizeof header) || std::memcmp(bytes.constData(), ELFMAG, SELFMAG) != 0 ||
      bytes[EI_CLASS] != ELFCLASS64)
    return std::nullopt;
  std::memcpy(&header, bytes.constData(), sizeof header);
  for (int i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment{};
    const std::uint64_t at = header.e_phoff + std::uint64_t{header.e_phentsize} * i;
    if (!fits(at, sizeof segment)) return std::nullopt;
    std::memcpy(&segment, bytes.constData() + at, sizeof segment);
    if (segment.p_type != PT_DYNAMIC) continue;
    if (!fits(segment.p_offset, segment.p_filesz)) return std::nullopt;
    DynamicSection section;
    for (std::uint64_t entry = 0; entry + sizeof(Elf64_Dyn) <= segment.p_filesz; entry += sizeof(Elf64_Dyn)) {
      Elf64_Dyn dynamic{};
      std::memcpy(&dynamic, bytes.constData() + segment.p_offset + entry, sizeof dynamic);
      if (dynamic.d_tag == DT_NULL) break;
      if (dynamic.d_tag == DT_NEEDED) ++section.needed;
      if (dynamic.d_tag == DT_RPATH) section.searchPaths.push_back("RPATH");
      if (dynamic.d_tag == DT_RUNPATH) section.searchPaths.push_back("RUNPATH");
    }
    return section;
  }
  return std::nullopt;
}

// The installed programs and plug-ins find libraries only where the system looks: a search
// path of their own would let a library put beside them be loaded in place of the system's.
TEST_F(InstalledTree, TheProgramsAndPlugInsCarryNoLibrarySearchPath) {
  for (const char* file : {"ZORVOLAN", "zorvolink", "emfcodec.so", "zvTap.so", "ptncodec.so"}) {
    const std::optional<DynamicSection> section = dynamicSectionOf(path(ProgramFolder + u'/' + QLatin1String(file)));
    ASSERT_TRUE(section) << file << ": no dynamic section read";
    EXPECT_GT(section->needed, 0) << file;
    EXPECT_EQ(section->searchPaths, std::vector<std::string>{}) << file;
  }
}

// The values of a desktop entry's list key ("a;b;" as {"a", "b"}), read as the entry's own
// lines: the settings reader would take ';' for the start of a comment.
std::set<std::string> desktopList(const QString& file, const QString& key) {
  QFile entry(file);
  if (!entry.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  std::set<std::string> values;
  while (!entry.atEnd()) {
    const QString line = QString::fromUtf8(entry.readLine()).trimmed();
    if (!line.startsWith(key + u'=')) continue;
    for (const QString& value : line.mid(key.size() + 1).split(u';', Qt::SkipEmptyParts))
      values.insert(value.toStdString());
  }
  return values;
}

// The installed MIME package, taken in by the system's own tool into a database of its own:
// every design kind the programs open is known by its file name in any letter case, each under
// a type of its own. zorvolink's entry names exactly those types and the LAN program's none,
// so that the desktop's own cache of the entries (what a file manager's double click goes by)
// gives zorvolink alone for each: it takes a design from a second start, where the LAN
// program, running all day, can take none.
TEST_F(InstalledTree, TheDesignKindsAreNamedAndOpenedByZorvolinkAlone) {
  const QString package = path(QStringLiteral("share/mime/packages/zorvo.xml"));
  ASSERT_TRUE(QFileInfo(package).isFile());
  const QString updater = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
  ASSERT_FALSE(updater.isEmpty()) << "update-mime-database (shared-mime-info) is not installed";
  QTemporaryDir database;
  ASSERT_TRUE(database.isValid());
  ASSERT_TRUE(QDir().mkpath(database.filePath(QStringLiteral("mime/packages"))));
  ASSERT_TRUE(QFile::copy(package, database.filePath(QStringLiteral("mime/packages/zorvo.xml"))));
  QProcess update;
  update.setProcessChannelMode(QProcess::MergedChannels);
  update.start(updater, {database.filePath(QStringLiteral("mime"))});
  ASSERT_TRUE(update.waitForFinished(60000));
  const QByteArray told = update.readAll();
  // The tool answers 0 even for a package it could not parse; what it made tells.
  ASSERT_EQ(update.exitCode(), 0) << told.toStdString();

  // globs2: "weight:type:glob[:flags]" a line; the flag "cs" would make a glob case-sensitive.
  QFile globs(database.filePath(QStringLiteral("mime/globs2")));
  ASSERT_TRUE(globs.open(QIODevice::ReadOnly | QIODevice::Text)) << told.toStdString();
  std::map<std::string, std::vector<QStringList>> byGlob;
  while (!globs.atEnd()) {
    const QString line = QString::fromUtf8(globs.readLine()).trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const QStringList fields = line.split(u':');
    ASSERT_GE(fields.size(), 3) << line.toStdString();
    byGlob[fields[2].toStdString()].push_back(fields);
  }
  std::set<std::string> types;
  for (const char* glob : {"*.tap", "*.dst", "*.dsb", "*.dsz"}) {
    ASSERT_EQ(byGlob[glob].size(), 1u) << glob << "\n" << told.toStdString();
    const QStringList& fields = byGlob[glob].front();
    EXPECT_FALSE(fields.size() > 3 && fields[3].split(u',').contains(QStringLiteral("cs"))) << glob;
    EXPECT_TRUE(fields[1].startsWith(QStringLiteral("application/"))) << glob;
    types.insert(fields[1].toStdString());
  }
  EXPECT_EQ(types.size(), 4u) << "each kind a type of its own";
  EXPECT_EQ(byGlob.size(), 4u) << "the package names the design kinds and nothing else";

  EXPECT_EQ(desktopList(path(QStringLiteral("share/applications/zorvolink.desktop")), QStringLiteral("MimeType")),
            types);
  EXPECT_EQ(desktopList(path(QStringLiteral("share/applications/zorvolan.desktop")), QStringLiteral("MimeType")),
            std::set<std::string>{});

  // The cache the desktop's tool makes of the installed entries: "type=entry;entry;" a line.
  const QString cacher = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
  ASSERT_FALSE(cacher.isEmpty()) << "update-desktop-database (desktop-file-utils) is not installed";
  QTemporaryDir applications;
  ASSERT_TRUE(applications.isValid());
  for (const char* entry : {"zorvolan.desktop", "zorvolink.desktop"})
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("share/applications/") + QLatin1String(entry)),
                            applications.filePath(QLatin1String(entry))));
  QProcess cache;
  cache.setProcessChannelMode(QProcess::MergedChannels);
  cache.start(cacher, {applications.path()});
  ASSERT_TRUE(cache.waitForFinished(60000));
  const QByteArray cacheTold = cache.readAll();
  ASSERT_EQ(cache.exitCode(), 0) << cacheTold.toStdString();
  QFile cached(applications.filePath(QStringLiteral("mimeinfo.cache")));
  ASSERT_TRUE(cached.open(QIODevice::ReadOnly | QIODevice::Text)) << cacheTold.toStdString();
  std::map<std::string, std::string> openers;
  while (!cached.atEnd()) {
    const QString line = QString::fromUtf8(cached.readLine()).trimmed();
    if (!line.contains(u'=')) continue;  // the group line
    openers[line.section(u'=', 0, 0).toStdString()] = line.section(u'=', 1).toStdString();
  }
  std::map<std::string, std::string> expected;
  for (const std::string& type : types) expected[type] = "zorvolink.desktop;";
  EXPECT_EQ(openers, expected);
}

// Each installed program started through its link in bin, as a desktop entry starts it.
class InstalledProgram : public InstalledTree {
 protected:
  void SetUp() override {
    InstalledTree::SetUp();
    ASSERT_TRUE(home.isValid());
    runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }

  std::unique_ptr<QProcess> start(const QString& program) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("share")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // From a folder of its own, so that nothing is found through the current folder.
    process->setWorkingDirectory(home.path());
    process->start(path(QStringLiteral("bin/") + program),
                   {QStringLiteral("--data-dir"), home.filePath(QStringLiteral("data"))});
    EXPECT_TRUE(process->waitForStarted(10000));
    return process;
  }

  // Running: the program holds its single-instance lock.
  bool waitUntilRunning(const QProcess& process, const QString& lockName) {
    return QTest::qWaitFor(
        [&] {
          QFile lock(QDir(runtime).filePath(lockName));
          return lock.open(QIODevice::ReadOnly) && lock.readLine().trimmed().toLongLong() == process.processId();
        },
        60000);
  }

  static std::optional<int> endWithSigterm(QProcess& process) {
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) return std::nullopt;
    return process.exitCode();
  }

  QTemporaryDir home;
  QString runtime;
};

TEST_F(InstalledProgram, BothStartThroughTheirLinksWithThePlugInsInTheirOwnFolder) {
  struct Program {
    const char* name;
    const char* lock;
    const char* settings;
  };
  for (const Program& program : {Program{"ZORVOLAN", "zorvolan.lock", nullptr},
                                 Program{"zorvolink", "zorvolink.lock", "config/Zorvo/ZorvoLink.ini"}}) {
    if (program.settings) {
      // The connection was chosen before: no first start's question waits for an answer.
      QSettings stored(home.filePath(QLatin1String(program.settings)), QSettings::IniFormat);
      stored.setValue(QStringLiteral("FROMNOWON/cbFromNowOn"), QStringLiteral("1"));
    }
    auto process = start(QLatin1String(program.name));
    ASSERT_TRUE(waitUntilRunning(*process, QLatin1String(program.lock))) << program.name;

    // The folder the running program takes as its own is the one its executable lies in, not
    // the bin folder of the link: the plug-ins are there.
    const QFileInfo executable(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(process->processId())));
    EXPECT_EQ(executable.absolutePath(), QFileInfo(path(ProgramFolder)).canonicalFilePath()) << program.name;
    for (const char* plugin : {"zvTap.so", "ptncodec.so", "emfcodec.so"})
      EXPECT_TRUE(QFile::exists(QDir(executable.absolutePath()).filePath(QLatin1String(plugin)))) << plugin;

    EXPECT_EQ(endWithSigterm(*process), std::optional<int>(0)) << program.name;
  }
}

}  // namespace
