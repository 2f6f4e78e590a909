/*
 * Opens pattern files as MDI sub windows and keeps the open list in step with them. Open is the
 * single path for all three ways: it keys the path, refuses duplicates, reads the document and
 * builds a TViewForm. It also stores a shared path entry per window and connects the window's
 * closed and destroyed signals to a release that drops the entry and the temporary sidecar.
 * PatternSavedAs rewrites that shared entry so the later release uses the new path, and
 * DeleteTempSidecars clears whatever is still listed. The read context is fetched anew for each
 * use, and is empty when no source was given.
 */
#include "serial/patterns/PatternWindows.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>
#include <system_error>

#include "common/formats/DesignFileKind.h"
#include "common/formats/PatternDocument.h"
#include "common/widgets/DesignView.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "serial/patterns/TViewForm.h"

namespace zorvolink {

namespace {

// The file a finished read makes stale: a pattern assembled for sending.
constexpr const char* PatternSendCopy = "zv1ptn.tmp";

}  // namespace

PatternWindows::PatternWindows(QMdiArea& area, PatternHost& host, ReadContextSource readContext, Hooks hooks)
    : area_(&area), host_(host), readContext_(std::move(readContext)), hooks_(std::move(hooks)) {}

bool PatternWindows::Open(const QString& path, OpenWay way, TapeDialect tapeDialect) {
  if (!area_ || path.isEmpty()) return false;
  // The key is built from the path in the local 8-bit file name encoding, so the duplicate check
  // and every later lookup compare the same form.
  const std::filesystem::path file = ::OpenPatternList::KeyOf(QFile::encodeName(path).toStdString());
  const bool handedOver = way == OpenWay::HandOver;
  if (openList_.Contains(file)) {
    if (handedOver)
      BringToFront(file);
    else
      ShowInformation(area_->window(), message(MessageId::SPatternAlreadyOpen));
    // A duplicate returns false either way, so the caller never gets a second window for the same
    // key.
    return false;
  }
  // Only a hand-over reports a failed read to the host; the command and a drop fail without a
  // message.
  const auto notOpened = [&] {
    if (handedOver) host_.PatternNotOpened(path);
    return false;
  };
  if (designFileKindOf(file) == DesignFileKind::None) return notOpened();

  WaitCursor waiting;
  const DesignReadContext context = readContext_ ? readContext_() : DesignReadContext{};
  auto document = std::make_unique<PatternDocument>();
  // Only the Open command follows the chosen tape form; a drop or a handed-over path detects it.
  document->Data().tapeDialect = way == OpenWay::Command ? tapeDialect : TapeDialect::Auto;
  if (!document->Open(file, context)) return notOpened();
  // The stored cloth colour replaces the file's and is masked to its low 24 bits; e.g. 0xFF123456
  // becomes 0x00123456.
  if (const auto colour = host_.StoredClothColour()) document->Data().cells.backColor = *colour & 0x00FFFFFFu;

  // A maximised pattern window makes room for the new one.
  if (QMdiSubWindow* active = area_->activeSubWindow(); active && active->isMaximized()) active->showNormal();
  auto* window = new TViewForm(host_, std::move(document));
  // The path is added only after the read succeeded, so a failed read leaves no entry in the list.
  openList_.IsPatternOpen(file);
  // The path leaves the list when the window closes (or goes without closing), and the
  // pattern's temporary sidecar goes with it.
  auto entry = std::make_shared<std::filesystem::path>(file);
  entries_[window] = entry;
  // The window is captured as a plain QObject pointer and used only as a map key, so erasing it
  // from the destroyed handler never touches the dying window.
  const QObject* key = window;
  const auto release = [this, entry, key] {
    entries_.erase(key);
    if (openList_.Contains(*entry)) ReleaseTempCopy(openList_, *entry, readContext_ ? readContext_() : DesignReadContext{});
  };
  // Both closed and destroyed run the release; the second run finds the key gone and the path no
  // longer listed, so nothing is released twice. guard_ as context ends the connections together
  // with this object.
  QObject::connect(window, &TViewForm::closed, &guard_, release);
  QObject::connect(window, &QObject::destroyed, &guard_, release);
  window->SetSimpleEditView(host_.SimpleEditShown());
  area_->addSubWindow(window);
  window->FitWindowToPattern(area_->viewport()->size());
  window->show();
  window->FitZoomAndCenter();
  area_->setActiveSubWindow(window);
  // An area that was active already does not announce the window again.
  window->FormActivate();
  lastOpened_ = window;

  // Only the Open command writes a default sidecar; the hook may write into the window's header,
  // which the indicators then read.
  if (way == OpenWay::Command && hooks_.createMissingSidecar)
    hooks_.createMissingSidecar(file, context, &window->Data().header);
  // The indicators follow the record as it stands after the default sidecar.
  host_.SetUpPatternSettings();
  // Without a data folder there is no send copy to remove; the error code keeps a missing file
  // from throwing.
  if (!context.temporaryRoot.empty()) {
    std::error_code ignored;
    std::filesystem::remove(context.temporaryRoot / PatternSendCopy, ignored);
  }
  return true;
}

bool PatternWindows::OpenPatternFile(const QString& path) { return Open(path, OpenWay::HandOver); }

void PatternWindows::BringToFront(const std::filesystem::path& file) {
  for (QMdiSubWindow* window : area_->subWindowList()) {
    const auto entry = entries_.find(window);
    // Sub windows without an entry, or with another path, are skipped.
    if (entry == entries_.end() || *entry->second != file) continue;
    QWidget* main = area_->window();
    // Only the minimised flag is cleared, so a maximised main window stays maximised.
    if (main->isMinimized()) main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
    main->raise();
    main->activateWindow();
    if (window->isMinimized()) window->showNormal();
    area_->setActiveSubWindow(window);
    // Only the first match is activated; when nothing matches, the call does nothing.
    return;
  }
}

bool PatternWindows::OpenChosenPattern(const QString& path, TapeDialect tapeDialect) {
  return Open(path, OpenWay::Command, tapeDialect);
}

void PatternWindows::DeleteTempSidecars() {
  zorvolink::DeleteTempSidecars(openList_, readContext_ ? readContext_() : DesignReadContext{});
}

void PatternWindows::PatternSavedAs(TViewForm& window, const std::filesystem::path& newPath) {
  const auto found = entries_.find(&window);
  // A window that was not opened through Open has no entry and is left alone.
  if (found == entries_.end()) return;
  const std::filesystem::path next = ::OpenPatternList::KeyOf(newPath);
  std::filesystem::path& entry = *found->second;
  // Saving under the same keyed path changes nothing, and the temporary sidecar stays.
  if (entry == next) return;
  // The old path's temporary sidecar goes before the new path enters the list. Writing through the
  // reference updates the entry that the window's release lambda holds.
  if (openList_.Contains(entry)) ReleaseTempCopy(openList_, entry, readContext_ ? readContext_() : DesignReadContext{});
  openList_.IsPatternOpen(next);
  entry = next;
}

void PatternWindows::OpenDroppedFiles(const QStringList& paths) {
  for (const QString& path : paths) {
    // This returns rather than continuing: a file of no design kind ends the whole drop, and the
    // files after it are not opened. A failed read of a design file does not stop the drop.
    if (designFileKindOf(std::filesystem::path(QFile::encodeName(path).toStdString())) == DesignFileKind::None) return;
    Open(path, OpenWay::Drop);
  }
}

}  // namespace zorvolink
