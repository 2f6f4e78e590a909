/*
 * Exercises saveSidecar and rewriteSidecar against fake volumes, existing or missing sidecars,
 * file-size limits, a FIFO and folder permissions, checking the outcome, the record and the folder
 * contents each time. entriesIn proves no file was made or left behind. whereFilePermissionsHold
 * runs a save as an unprivileged user when the tests run as root, and outcomeCode turns the
 * outcome into an exit status. Several tests cap RLIMIT_FSIZE around a single save and restore the
 * limit and the SIGXFSZ handler right after it.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "common/formats/SidecarSave.h"
#include "tests/common/formats/FakeVolumes.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

// Applied to the record by a save; the tests expect ScaleX to read 150 only when the outcome is
// Saved, and the default 100 otherwise.
const SidecarValues SetScale150 = [](SidecarHeader& h) { h.SetScaleX(150); };

// Counts the folder's direct entries of every kind, without recursing; a count equal to the files
// the test wrote shows that no sidecar or temporary file remains.
int entriesIn(const std::filesystem::path& folder) {
  int n = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

// Runs `body` where file permissions hold: as root, in a child process that has become
// "nobody"; otherwise in this process. Returns what `body` returned (or 90+ on trouble).
int whereFilePermissionsHold(const std::function<int()>& body) {
  // Without root, permission checks already apply here, so body's value is returned as it is and
  // the 90+ codes come only from the forked path.
  if (::geteuid() != 0) return body();
  const pid_t child = ::fork();
  if (child == 0) {
    // The group is changed first because once setuid drops root, setgid would no longer be
    // allowed; _exit keeps the child from running the parent's exit handlers. Only the low 8 bits
    // of body's value survive as the exit status.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(91);
    ::_exit(body());
  }
  int status = 0;
  // A failed fork (child < 0) or a wait that reports another process gives 92.
  if (child < 0 || ::waitpid(child, &status, 0) != child) return 92;
  // A child ended by a signal, not by _exit, gives 93.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 93;
}

int outcomeCode(SidecarSaveOutcome outcome) { return static_cast<int>(outcome); }

}  // namespace

// The blocks share one folder and run in order: the fourth creates d.zv1, which the fifth and
// sixth then treat as an existing sidecar. Each block starts from a fresh copy of original so an
// unchanged record can be checked.
TEST(SidecarSave, OutcomeByVolumeAndState) {
  TempFolder dir;
  // The design file's content is never read here; only its name and folder matter, and a count of
  // 1 means d.tap alone.
  writeBytes(dir / "d.tap", "");
  const SidecarHeader original = SidecarHeader::Default("d.tap");

  {  // CD-ROM: nothing written, not even a missing sidecar made.
    SidecarHeader record = original;
    const auto result = saveSidecar(dir / "d.tap", record, SetScale150, FakeVolumes(DriveKind::CdRom));
    EXPECT_EQ(result.outcome, SidecarSaveOutcome::ReadOnlyMedia);
    EXPECT_TRUE(record == original);
    EXPECT_EQ(entriesIn(dir.path()), 1);
  }
  {  // Missing sidecar, no more than 3072 bytes free.
    SidecarHeader record = original;
    // 3072 free bytes count as full while the next block's 3073 saves, so a new sidecar needs
    // strictly more than 3072 bytes of room.
    const auto result = saveSidecar(dir / "d.tap", record, SetScale150, FakeVolumes(DriveKind::Fixed, 3072));
    EXPECT_EQ(result.outcome, SidecarSaveOutcome::DriveFull);
    EXPECT_TRUE(record == original);
    EXPECT_EQ(entriesIn(dir.path()), 1);
  }
  {  // A volume of no known kind: a missing sidecar is not made.
    SidecarHeader record = original;
    const auto result = saveSidecar(dir / "d.tap", record, SetScale150, FakeVolumes(DriveKind::Unknown));
    EXPECT_EQ(result.outcome, SidecarSaveOutcome::WriteProtected);
    EXPECT_EQ(entriesIn(dir.path()), 1);
  }
  {  // Missing sidecar with room: made as ".zv1" and saved.
    SidecarHeader record = original;
    const auto result = saveSidecar(dir / "d.tap", record, SetScale150, FakeVolumes(DriveKind::Removable, 3073));
    ASSERT_EQ(result.outcome, SidecarSaveOutcome::Saved);
    // The design's extension is replaced by ".zv1" in the same folder.
    EXPECT_EQ(result.sidecar, dir / "d.zv1");
    EXPECT_EQ(record.ScaleX(), 150);
    // The new file holds exactly the record's bytes, after SetScale150 was applied to it.
    EXPECT_EQ(readBytes(dir / "d.zv1"), asString(record.View()));
  }
  {  // Existing sidecar, no free space at all: rewritten all the same.
    SidecarHeader record = original;
    record.SetOffsetX(-5);
    // With no values callable the record is written as given, so the offset set just above reaches
    // the file; zero free space does not stop rewriting an existing sidecar.
    const auto result = saveSidecar(dir / "d.tap", record, nullptr, FakeVolumes(DriveKind::Fixed, 0));
    ASSERT_EQ(result.outcome, SidecarSaveOutcome::Saved);
    EXPECT_EQ(readBytes(dir / "d.zv1"), asString(record.View()));
  }
  {  // No known kind but an existing sidecar: saved at once.
    SidecarHeader record = original;
    const auto result = saveSidecar(dir / "d.tap", record, SetScale150, FakeVolumes(DriveKind::NoRootDirectory));
    EXPECT_EQ(result.outcome, SidecarSaveOutcome::Saved);
  }
  // A look-up that fails (here a link loop) is a device that is not ready.
  std::filesystem::create_symlink("e.zv1", dir / "e.zv1");
  writeBytes(dir / "e.tap", "");
  SidecarHeader record = original;
  EXPECT_EQ(saveSidecar(dir / "e.tap", record, SetScale150, FakeVolumes(DriveKind::Fixed)).outcome,
            SidecarSaveOutcome::DeviceNotReady);
  EXPECT_TRUE(record == original);
}

TEST(SidecarSave, FoundInAnyCaseAndRewrittenUnderItsOwnName) {
  TempFolder dir;
  writeBytes(dir / "rose.tap", "");
  // An existing 3072-byte sidecar spelled in upper case; the save must find and rewrite it.
  writeBytes(dir / "ROSE.ZV1", std::string(3072, '\0'));
  SidecarHeader record = SidecarHeader::Default("rose.tap");
  const auto result = saveSidecar(dir / "rose.tap", record, SetScale150, FakeVolumes(DriveKind::Fixed));
  ASSERT_TRUE(result);
  EXPECT_EQ(result.sidecar.filename(), "ROSE.ZV1");
  // Two entries: no lower-case d.zv1-style file was made beside ROSE.ZV1.
  EXPECT_EQ(entriesIn(dir.path()), 2);
  // Byte 128 holds the low byte of ScaleX, and 150 fits in it.
  EXPECT_EQ(static_cast<std::uint8_t>(readBytes(dir / "ROSE.ZV1")[128]), 150);
}

TEST(SidecarSave, RewriteKeepsLengthTailAndReservedBytes) {
  TempFolder dir;
  // 4000 bytes of 0x5A, longer than the 3072-byte record, so the tail beyond the record is
  // visible.
  std::string old(4000, '\x5A');
  writeBytes(dir / "t.zv1", old);
  SidecarHeader record = SidecarHeader::Default("t.tap");
  // After the colour entries the record is not the program's: the file's bytes stay, not the
  // record's.
  record.MutableData()[1600] = 0x99;
  ASSERT_EQ(rewriteSidecar(dir / "t.zv1", record), SidecarSaveOutcome::Saved);
  const std::string now = readBytes(dir / "t.zv1");
  // The length is not cut to the record's size: 4000 stays 4000.
  ASSERT_EQ(now.size(), 4000u);
  EXPECT_EQ(now.substr(0, 1524), asString(record.View()).substr(0, 1524));
  EXPECT_EQ(now.substr(1524), old.substr(1524));

  writeBytes(dir / "u.zv1", std::string(3072, '\0'));
  ASSERT_EQ(rewriteSidecar(dir / "u.zv1", record), SidecarSaveOutcome::Saved);
  EXPECT_EQ(readBytes(dir / "u.zv1").size(), 3072u);

  // A sidecar reached through a link stays a link; the file it names takes the record.
  writeBytes(dir / "real.zv1", std::string(3072, '\0'));
  std::filesystem::create_symlink("real.zv1", dir / "v.zv1");
  ASSERT_EQ(rewriteSidecar(dir / "v.zv1", record), SidecarSaveOutcome::Saved);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "v.zv1"));
  // The linked file takes the record's first 1524 bytes and keeps its own 3072 - 1524 = 1548 zero
  // bytes.
  EXPECT_EQ(readBytes(dir / "real.zv1"), asString(record.View()).substr(0, 1524) + std::string(3072 - 1524, '\0'));
}

TEST(SidecarSave, FailedWriteAfterTheProbeChangesNothing) {
  TempFolder dir;
  writeBytes(dir / "f.tap", "");
  const std::string old = asString(SidecarHeader::Default("f.tap").View());
  writeBytes(dir / "f.zv1", old);
  SidecarHeader record = SidecarHeader::Default("f.tap");
  const SidecarHeader before = record;

  // Allow the one-byte probe and nothing more: as if the disk filled up right after it.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the process.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = saved;
  // A one-byte soft limit lets the probe write through and makes any longer write fail.
  tiny.rlim_cur = 1;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
  const auto result = saveSidecar(dir / "f.tap", record, SetScale150, FakeVolumes(DriveKind::Fixed));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(result.outcome, SidecarSaveOutcome::WriteFailed);
  EXPECT_TRUE(record == before);
  EXPECT_EQ(readBytes(dir / "f.zv1"), old);
  // Two entries, f.tap and f.zv1: no temporary file was left behind.
  EXPECT_EQ(entriesIn(dir.path()), 2);
}

TEST(SidecarSave, ProbeThatCannotBeWrittenStopsTheSave) {
  TempFolder dir;
  writeBytes(dir / "q.tap", "");
  const std::string old(3072, '\x11');
  writeBytes(dir / "q.zv1", old);
  SidecarHeader record = SidecarHeader::Default("q.tap");
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit none = saved;
  // A zero limit makes even the one-byte probe fail, so nothing is rewritten and the record keeps
  // its default ScaleX.
  none.rlim_cur = 0;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
  const auto result = saveSidecar(dir / "q.tap", record, SetScale150, FakeVolumes(DriveKind::Fixed));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(result.outcome, SidecarSaveOutcome::ProbeFailed);
  EXPECT_EQ(readBytes(dir / "q.zv1"), old);
  EXPECT_EQ(record.ScaleX(), 100);
}

TEST(SidecarSave, NewSidecarThatCannotBeWrittenIsNotLeftBehind) {
  TempFolder dir;
  writeBytes(dir / "g.tap", "");
  SidecarHeader record = SidecarHeader::Default("g.tap");
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = saved;
  // 100 bytes is too little for a 3072-byte sidecar, while 1 << 20 free bytes pass the room check,
  // so the failure comes from the write itself.
  tiny.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
  const auto result = saveSidecar(dir / "g.tap", record, SetScale150, FakeVolumes(DriveKind::Fixed, 1 << 20));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(result.outcome, SidecarSaveOutcome::WriteFailed);
  EXPECT_FALSE(std::filesystem::exists(dir / "g.zv1"));
}

TEST(SidecarSave, PipeNamedLikeASidecarIsRefusedWithoutWaiting) {
  TempFolder dir;
  writeBytes(dir / "p.tap", "");
  // Opening a FIFO for writing blocks until a reader appears, so a save that opened it that way
  // would hang this test.
  ASSERT_EQ(::mkfifo((dir / "p.zv1").c_str(), 0600), 0);
  SidecarHeader record = SidecarHeader::Default("p.tap");
  EXPECT_EQ(saveSidecar(dir / "p.tap", record, SetScale150, FakeVolumes(DriveKind::Fixed)).outcome,
            SidecarSaveOutcome::WriteProtected);
}

TEST(SidecarSave, PermissionsGiveTheirOwnOutcomes) {
  TempFolder dir;
  ::chmod(dir.path().c_str(), 0755);
  // A read-only folder with no sidecar: it cannot be made.
  std::filesystem::create_directory(dir / "readonly");
  writeBytes(dir / "readonly" / "r.tap", "");
  ::chmod((dir / "readonly").c_str(), 0555);
  // A folder that cannot be searched: the look-up itself fails.
  std::filesystem::create_directory(dir / "closed");
  writeBytes(dir / "closed" / "c.tap", "");
  ::chmod((dir / "closed").c_str(), 0700);
  // A write-protected sidecar.
  std::filesystem::create_directory(dir / "open");
  ::chmod((dir / "open").c_str(), 0777);
  writeBytes(dir / "open" / "w.tap", "");
  writeBytes(dir / "open" / "w.zv1", std::string(3072, '\0'));
  ::chmod((dir / "open" / "w.zv1").c_str(), 0444);

  // The path is copied into the body so it stays valid in the forked child.
  auto outcomeOf = [&](const std::filesystem::path& design) {
    return whereFilePermissionsHold([design] {
      SidecarHeader record = SidecarHeader::Default("x.tap");
      return outcomeCode(saveSidecar(design, record, SetScale150, FakeVolumes(DriveKind::Fixed, 1 << 20)).outcome);
    });
  };
  // The skip comes after the setup, so the folders are created either way.
  if (::geteuid() != 0) GTEST_SKIP() << "the closed-folder case needs a second user";
  EXPECT_EQ(outcomeOf(dir / "readonly" / "r.tap"), outcomeCode(SidecarSaveOutcome::CannotCreate));
  EXPECT_EQ(outcomeOf(dir / "closed" / "c.tap"), outcomeCode(SidecarSaveOutcome::DeviceNotReady));
  EXPECT_EQ(outcomeOf(dir / "open" / "w.tap"), outcomeCode(SidecarSaveOutcome::WriteProtected));
  // A write-protected sidecar keeps its bytes.
  EXPECT_EQ(readBytes(dir / "open" / "w.zv1"), std::string(3072, '\0'));
  // The read-only folder still holds only r.tap.
  EXPECT_EQ(entriesIn(dir / "readonly"), 1);
}
