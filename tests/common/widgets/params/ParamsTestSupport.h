#pragma once
// What the parameter dialog tests share: a design with its sidecar in a temporary folder, the
// viewer's cells a dialog is lent, the record's bytes, and typing into an edit.

#include <QLineEdit>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "common/formats/DesignDialogData.h"
#include "tests/common/formats/FakeVolumes.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/support/TempFolder.h"

namespace paramtest {

// "d.tap" with its sidecar "d.zv1" holding `record`.
struct DesignFiles {
  TempFolder dir;
  std::filesystem::path design = dir / "d.tap";
  std::filesystem::path sidecar = dir / "d.zv1";
  SidecarHeader header = SidecarHeader::Default("d.tap");

  explicit DesignFiles(const std::function<void(SidecarHeader&)>& change = nullptr) {
    if (change) change(header);
    writeBytes(design, std::string("\x00\x00\xF3", 3));
    writeBytes(sidecar, fileImage());
  }
  std::string fileImage() const { return std::string(header.Data().begin(), header.Data().end()); }
  std::string sidecarBytes() const { return readBytes(sidecar); }
  // `count` bytes of the sidecar file from `offset`, as "FB 00".
  std::string fileBytes(std::size_t offset, std::size_t count) const {
    return hexText(asView(sidecarBytes().substr(offset, count)));
  }
};

// The viewer's cells.
struct Cells {
  bool use = false;
  bool edited = false;
  bool settingsChanged = false;
  std::int32_t useWord = 0;
};

// Replaces the edit's text the way the operator does: select all, then type.
inline void type(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  if (text.isEmpty())
    QTest::keyClick(edit, Qt::Key_Delete);
  else
    QTest::keyClicks(edit, text);
}

// Replaces the edit's text at once, as pasting does.
inline void paste(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  edit->insert(text);
}

// Leaves the edit as focus moving away does.
inline void leave(QLineEdit* edit) { emit edit->editingFinished(); }

// Runs `body` where the sidecar cannot be written: the file is read-only and, as root (who may
// write it all the same), no file of this process may take a single byte.
inline void withUnwritableSidecar(const std::filesystem::path& sidecar, const std::function<void()>& body) {
  ::chmod(sidecar.c_str(), 0444);
  struct rlimit saved {};
  const bool root = ::geteuid() == 0;
  auto previousHandler = SIG_DFL;
  if (root) {
    ::getrlimit(RLIMIT_FSIZE, &saved);
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit none = saved;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  body();
  if (root) {
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
  }
  ::chmod(sidecar.c_str(), 0644);
}

}  // namespace paramtest
