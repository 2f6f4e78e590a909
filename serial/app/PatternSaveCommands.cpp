// The main window's pattern saves: Save As of the active window, the save of an edited window
// that closes, and the write-back of an edited window when simple edit ends. Each writes the
// window's own stitches as a TAP in the window's own record form; the file goes through a
// temporary file, so a failed save leaves the old file whole, and then nothing else changes
// either: path, caption, marks, Revert and the undo copy stay as they were.

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QPointer>
#include <QStorageInfo>

#include <system_error>

#include "common/formats/DefaultSidecar.h"
#include "common/formats/DesignFile.h"
#include "common/formats/PatternPaths.h"
#include "common/formats/SidecarPath.h"
#include "common/formats/TapeEncoder.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/TapeSaveDialog.h"
#include "serial/app/TMainForm.h"
#include "serial/patterns/ActiveSidecarStore.h"
#include "serial/patterns/PatternFiles.h"
#include "serial/patterns/TViewForm.h"

namespace {

Q_LOGGING_CATEGORY(lcSave, "zorvo.patterns.save")

std::filesystem::path toPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString fromPath(const std::filesystem::path& path) { return QFile::decodeName(path.string().c_str()); }

std::optional<std::int64_t> sizeOfFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  return static_cast<std::int64_t>(size);
}

void showCannotWrite(QWidget* owner) { ShowInformation(owner, message(MessageId::SReadOnlyNotFound)); }
void showDriveFull(QWidget* owner) { ShowError(owner, message(MessageId::SDriveFull)); }

}  // namespace

QString TMainForm::chooseSavePath(const QString& proposedPath) {
  if (options_.saveDialog) return options_.saveDialog(*this, proposedPath);
  const QFileInfo proposed(proposedPath);
  //% "Save As..."
  const auto dialog = MakeTapeSaveDialog(this, translatedText(QT_TRID_NOOP("TMainForm.dlgFileSave"), "Save As..."),
                                         QStringLiteral("ZORVO (*.tap)"), proposed.absolutePath(), proposed.fileName());
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
  return dialog->selectedFiles().first();
}

qint64 TMainForm::freeBytesOf(const std::filesystem::path& folder) const {
  const QString name = fromPath(folder);
  if (options_.freeSpace) return options_.freeSpace(name);
  const QStorageInfo storage(name);
  if (!storage.isValid() || !storage.isReady()) return -1;
  return storage.bytesAvailable();
}

SaveOutcome TMainForm::tbtnSaveAsClick() {
  zorvolink::TViewForm* window = ActivePatternWindow();
  if (!window) return SaveOutcome::Cancelled;
  return SaveWindowAs(*window);
}

SaveOutcome TMainForm::SaveWindowAs(zorvolink::TViewForm& window) {
  return saveWindowUnderChosenName(window, PatternSave::SaveAs);
}

SaveOutcome TMainForm::SavePatternAs(zorvolink::TViewForm& window) {
  // The window whose close asked is brought to the front first.
  mdiArea->setActiveSubWindow(&window);
  return saveWindowUnderChosenName(window, PatternSave::OnClosing);
}

SaveOutcome TMainForm::saveWindowUnderChosenName(zorvolink::TViewForm& window, PatternSave save) {
  const QPointer<zorvolink::TViewForm> guard(&window);
  const DesignViewData& data = window.Data();
  const std::filesystem::path source = data.designPath;
  const SaveForm form = SaveFormFor(save, source, data.tapeDialect, data.kind);
  std::filesystem::path proposed = source;
  if (save == PatternSave::OnClosing) proposed.replace_extension(".tap");

  const QString chosen = chooseSavePath(fromPath(proposed));
  // The dialog ran the event loop: the window may have gone meanwhile.
  if (chosen.isEmpty() || !guard) return SaveOutcome::Cancelled;
  const std::filesystem::path target = OpenPatternList::KeyOf(toPath(chosen));
  // Auto is told from this window's own file, never from another pattern's.
  const TapeDialect dialect = resolveTapeDialect(form.dialect, source);
  // Whether a sidecar goes with a Save As: to another file always, onto the same file only
  // when it has one already.
  const bool sidecarWanted = target != OpenPatternList::KeyOf(source) || findSidecar(target).found.has_value();
  // What other parts registered after the record's own bytes goes with the pattern.
  const std::filesystem::path sourceSidecar = findSidecar(source).found.value_or(std::filesystem::path());

  const std::int64_t needed = EstimateSavedSize(data.stitches);
  const qint64 freeBytes = freeBytesOf(target.parent_path());
  if (!SaveSpaceFits(save, needed, freeBytes, sizeOfFile(target))) {
    showDriveFull(this);
    return SaveOutcome::Failed;
  }
  if (form.kind != DesignFileKind::Tap) {
    showCannotWrite(this);
    return SaveOutcome::Failed;
  }
  if (const WriteResult written = writeTapeFile(data.stitches, dialect, target); !written) {
    qCWarning(lcSave).noquote() << "cannot write" << fromPath(target) << QString::fromStdString(written.error);
    showCannotWrite(this);
    return SaveOutcome::Failed;
  }

  // The record form is one of the three by now; sidecars go with it while they are in use.
  if (GetZv1Rd() == 0) {
    window.Data().header.SetName(SavedSidecarName(target.filename().string()));
    if (save == PatternSave::OnClosing)
      storeSidecarOnClosing(window, source, target);
    else if (sidecarWanted)
      storeSavedSidecar(window, target, sourceSidecar);
    if (!guard) return SaveOutcome::Saved;
  }
  if (target != OpenPatternList::KeyOf(source)) patterns_->PatternSavedAs(window, target);
  window.SavedAs(target, dialect);
  finishSave(window);
  return SaveOutcome::Saved;
}

void TMainForm::storeSavedSidecar(zorvolink::TViewForm& window, const std::filesystem::path& target,
                                  const std::filesystem::path& sourceSidecar) {
  // A failure has shown its box; the pattern itself stays saved.
  (void)zorvolink::SaveActiveSidecar(this, target, window.Data().header, PatternReadContext(), sourceSidecar);
}

void TMainForm::storeSidecarOnClosing(zorvolink::TViewForm& window, const std::filesystem::path& source,
                                      const std::filesystem::path& target) {
  const DesignReadContext context = PatternReadContext();
  static const FixedDrives fixed;
  const VolumeInfo& volumes = context.volumes ? *context.volumes : fixed;
  // The volume the pattern came from decides.
  const DriveKind kind = volumes.DriveKindOf(sidecarPathFor(source));
  switch (kind) {
    case DriveKind::Fixed:
    case DriveKind::Remote:
    case DriveKind::RamDisk:
      storeSavedSidecar(window, target, findSidecar(source).found.value_or(std::filesystem::path()));
      return;
    case DriveKind::Removable:
    case DriveKind::CdRom:
      break;
    case DriveKind::Unknown:
    case DriveKind::NoRootDirectory:
      return;
  }
  if (AskYesNo(this, message(MessageId::SSavezv1ptntmpHead), message(MessageId::SSavezv1ptntmp)) != mrYes) return;
  const bool room = findSidecar(target).found.has_value() || freeBytesOf(target.parent_path()) > SidecarCopyRoom;
  if (!room) {
    messageBoxKind().showOk(this, MessageBoxKind::Icon::Warning, message(MessageId::STitleInformation),
                            message(MessageId::SSaveFDFullError));
    return;
  }
  // The temporary copy the pattern's record was kept in; without one (or one that is no whole
  // record) the window's own record is written rather than an empty file.
  SidecarHeader record = window.Data().header;
  std::filesystem::path carryFrom = findSidecar(source).found.value_or(std::filesystem::path());
  const std::filesystem::path folder = context.temporaryRoot / std::string(TempSidecarFolderFor(kind));
  if (const auto copy = findSidecar(folder / source.filename()).found) {
    const DesignFileBytes bytes = readDesignFile(*copy, SidecarOffset::Size);
    if (bytes && bytes.bytes.size() == SidecarOffset::Size) {
      std::copy(bytes.bytes.begin(), bytes.bytes.end(), record.MutableData().begin());
      carryFrom = *copy;
    }
  }
  (void)zorvolink::SaveActiveSidecar(this, target, record, context, carryFrom);
}

void TMainForm::finishSave(zorvolink::TViewForm& window) {
  // The drawing is the same; the marks, Revert and the indicators follow.
  window.MarkSaved();
  if (ActivePatternWindow() == &window) window.FormActivate();
}

int TMainForm::SaveEditedPattern(zorvolink::TViewForm& window) {
  const DesignViewData& data = window.Data();
  const std::filesystem::path path = data.designPath;
  const std::int64_t needed = EstimateSavedSize(data.stitches);
  if (!SaveSpaceFits(PatternSave::AfterEdit, needed, freeBytesOf(path.parent_path()), sizeOfFile(path))) return 2;
  if (data.kind != DesignFileKind::Tap) return 1;
  const TapeDialect dialect = resolveTapeDialect(data.tapeDialect, path);
  if (const WriteResult written = writeTapeFile(data.stitches, dialect, path); !written) {
    qCWarning(lcSave).noquote() << "cannot write" << fromPath(path) << QString::fromStdString(written.error);
    return 1;
  }
  if (GetZv1Rd() == 0) {
    window.Data().header.SetName(SavedSidecarName(path.filename().string()));
    storeSavedSidecar(window, path);
  }
  return 0;
}
