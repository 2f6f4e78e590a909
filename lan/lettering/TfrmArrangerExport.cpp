// The layout window's Save and Send: the whole layout written as one design through the
// writer plug-ins, or handed to the Select window as a temporary TAP.
//
// A writer counts only when it did its work: the tape writer answers 1, the DST and EPL
// writers answer non-zero and leave the file where it was asked for. A failed writer, a
// missing library and a failed colour-change squeeze are all a failed Save: an error box
// names the file, and the layout stays modified with no setting written, so New and closing
// keep the window.

#include "lan/lettering/TfrmArranger.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "common/core/LanSettings.h"
#include "common/core/Settings.h"
#include "common/services/QtSettingsStore.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "lan/lettering/model/ColourChangeSqueeze.h"
#include "lan/lettering/model/EplPreview.h"
#include "lan/lettering/model/LayoutExport.h"
#include "lan/lettering/model/PluginCalls.h"

namespace {

constexpr int TapFilter = 1;
constexpr int DstFilter = 2;
constexpr int EplFilter = 3;

// The extension a filter index writes; empty for an index no writer has.
std::string extensionOf(int filterIndex) {
  switch (filterIndex) {
    case TapFilter: return "tap";
    case DstFilter: return "dst";
    case EplFilter: return "epl";
    default: return {};
  }
}

// The temporary design Send hands to the Select window, in a folder of its own.
constexpr const char* SendFileName = "$SendTest.tap";

QString shownPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

bool fileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(path), error);
}

// A writer that answered success but left no file behind did not write it.
bool regularFileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

// "This file could not be saved." with the file on the next line, and the system's reason
// after it when one is known.
void showNotSaved(QWidget* owner, const std::string& path, const std::string& reason = {}) {
  QString text = message(MessageId::SFileNotSaved) + u'\n' + shownPath(path);
  if (!reason.empty()) text += u'\n' + QString::fromStdString(reason);
  ShowStandardError(owner, text);
}

// The filters of the save dialog, one "Caption(*.ext)" each.
QStringList exportFilters() { return fileDialogFilter(message(MessageId::SFilterExportFiles)).split(QStringLiteral(";;")); }

}  // namespace

void TfrmArranger::tbtnExportClick() { mnFileExportClick(); }
void TfrmArranger::tbtnSendClick() { mnSendClick(); }

LayoutSaveResult TfrmArranger::SaveLayout() { return mnFileExportClick(); }

// ---- Save

LayoutSaveResult TfrmArranger::mnFileExportClick() {
  if (!lineList || lineList->empty()) {
    Redraw();
    return LayoutSaveResult::Cancelled;
  }
  // The dialog proposes the last saved name under the extension of the filter it shows.
  QString proposed = QStringLiteral("*.tap");
  if (exportName) {
    const std::string extension = extensionOf(exportFilterIndex);
    if (!extension.empty() && !exportName->ExtensionIs(extension)) exportName->SetExtension(extension);
    proposed = shownPath(exportName->MakePath());
  }
  int filterIndex = exportFilterIndex;
  const QString chosen = chooseExportFile(proposed, filterIndex);
  LayoutSaveResult result = LayoutSaveResult::Cancelled;
  if (!chosen.isEmpty()) {
    exportFilterIndex = filterIndex;
    result = saveLayoutAs(chosen, filterIndex);
  }
  // The file list shows the new file.
  OpenSelectedFolder();
  Redraw();
  return result;
}

QString TfrmArranger::chooseExportFile(const QString& proposed, int& filterIndex) {
  const QStringList filters = exportFilters();
  if (dialogs_.saveFile) return dialogs_.saveFile(this, proposed, filters, filterIndex);

  QFileDialog dialog(this, message(MessageId::STitleFileSaveAs));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The writers ask before they replace a file: the name written may differ from the one typed.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setNameFilters(filters);
  if (filterIndex >= 1 && filterIndex <= filters.size()) dialog.selectNameFilter(filters.at(filterIndex - 1));
  const QFileInfo proposal(proposed);
  if (proposal.isAbsolute()) dialog.setDirectory(proposal.absolutePath());
  dialog.selectFile(proposal.fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const qsizetype chosenFilter = filters.indexOf(dialog.selectedNameFilter());
  if (chosenFilter >= 0) filterIndex = static_cast<int>(chosenFilter) + 1;
  return dialog.selectedFiles().constFirst();
}

LayoutSaveResult TfrmArranger::saveLayoutAs(const QString& chosen, int filterIndex) {
  if (!exportName) exportName = std::make_unique<TuFileName>();
  exportName->SetPath(QFile::encodeName(chosen).toStdString());
  const std::string extension = extensionOf(filterIndex);
  // The chosen folder and base name (up to the first dot) with the filter's extension.
  const std::string path = exportName->MakePath(extension);
  if (extension.empty()) {
    showNotSaved(this, QFile::encodeName(chosen).toStdString());
    return LayoutSaveResult::Failed;
  }

  const StitchList list = BuildOutputList();
  ExportResult written = ExportResult::Failed;
  if (filterIndex == TapFilter)
    written = ExportTap(list, path);
  else if (filterIndex == DstFilter)
    written = ExportDst(list, path);
  else
    written = ExportEpl(list, path);
  if (written == ExportResult::Refused) return LayoutSaveResult::Cancelled;
  if (written == ExportResult::Failed) {
    showNotSaved(this, path);
    return LayoutSaveResult::Failed;
  }
  exportName->SetExtension(extension);
  if (filterIndex == TapFilter) {
    // The tape file is rewritten whole or left as the writer wrote it.
    const SqueezeResult squeezed = SqueezeColorChanges(std::filesystem::path(path));
    if (!squeezed) {
      showNotSaved(this, path, squeezed.error);
      return LayoutSaveResult::Failed;
    }
  }

  modified = false;
  exported = true;
  const auto settings = openLanSettings();
  writeString(*settings, LanSettings::ExportPtn, path);
  writeBool(*settings, LanSettings::IsExportPtn, true);
  return LayoutSaveResult::Saved;
}

// ---- Send

void TfrmArranger::mnSendClick() {
  if (lineList && !lineList->empty()) {
    // The next Save starts from "*.tap" again.
    exportName.reset();
    const StitchList list = BuildOutputList();
    // A folder of its own (mode 0700, a name nobody can foresee), never the current folder;
    // it goes, with the design, once the Select window has closed.
    QTemporaryDir folder;
    const QString design =
        folder.isValid() ? folder.filePath(QString::fromLatin1(SendFileName)) : QString::fromLatin1(SendFileName);
    const std::string path = QFile::encodeName(design).toStdString();
    bool ready = false;
    std::string reason;
    if (!folder.isValid()) {
      reason = folder.errorString().toStdString();
    } else if (ExportTap(list, path) == ExportResult::Written) {
      const SqueezeResult squeezed = SqueezeColorChanges(std::filesystem::path(path));
      ready = squeezed.ok;
      reason = squeezed.error;
    }
    if (!ready)
      showNotSaved(this, path, reason);
    else if (dialogs_.sendDesign)
      dialogs_.sendDesign(this, design);
  }
  Redraw();
  exportName.reset();
}

// ---- the output list and the writers

StitchList TfrmArranger::BuildOutputList() {
  if (!lineList) return LayoutExport::BuildOutputList(LayoutLines{}, centreStartEnd);
  return LayoutExport::BuildOutputList(*lineList, centreStartEnd);
}

namespace {

// The question before a file is replaced: only Yes goes on.
bool mayWrite(QWidget* owner, const std::string& path) {
  if (!fileExists(path)) return true;
  return AskYesNoWarning(owner, message(MessageId::STitleFileSaveAs), message(MessageId::SWarnigFileExist)) == mrYes;
}

}  // namespace

ExportResult TfrmArranger::ExportTap(const StitchList& list, const std::string& path) {
  if (!mayWrite(this, path)) return ExportResult::Refused;
  const std::uint8_t result = PluginCalls::WriteZorvoTap(plugins_, list, std::filesystem::path(path));
  return result == 1 ? ExportResult::Written : ExportResult::Failed;
}

ExportResult TfrmArranger::ExportDst(const StitchList& list, const std::string& path) {
  if (!mayWrite(this, path)) return ExportResult::Refused;
  const std::uint8_t result = PluginCalls::WriteTajimaDst(plugins_, list, std::filesystem::path(path));
  return result != 0 && regularFileExists(path) ? ExportResult::Written : ExportResult::Failed;
}

ExportResult TfrmArranger::ExportEpl(const StitchList& list, const std::string& path) {
  if (!mayWrite(this, path)) return ExportResult::Refused;
  std::vector<ZvEplColorBlock> blocks;
  // The 33 display images; value-initialised, so a slot the export leaves out is blank.
  auto images = std::make_unique<std::array<std::uint8_t, ZV_EPL_IMAGE_BYTES>>();
  const PluginCalls::EplInfo info = ComputeEplHeader(list, blocks);
  {
    TLcdData lcd(list, blocks, info, LcdImages(*images));
    lcd.Render();
  }
  const std::uint8_t result = PluginCalls::WriteZorvoEplFile(plugins_, list, info, PluginCalls::EplImages(*images),
                                                             blocks, std::filesystem::path(path));
  return result != 0 && regularFileExists(path) ? ExportResult::Written : ExportResult::Failed;
}
