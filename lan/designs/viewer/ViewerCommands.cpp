// The viewer's commands: the parameter dialogs, cloth colour, options, Send, the drawing
// switches, Save As with its sidecar, and printing.

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>

#include <optional>
#include <system_error>

#include "common/core/AtomicFile.h"
#include "common/core/LanSettings.h"
#include "common/core/Settings.h"
#include "common/formats/SidecarPath.h"
#include "common/formats/SidecarSave.h"
#include "common/formats/TapeEncoder.h"
#include "common/widgets/DesignPrint.h"
#include "common/widgets/DesignView.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/PagePrinting.h"
#include "common/widgets/TapeSaveDialog.h"
#include "lan/designs/SidecarSaveMessages.h"
#include "lan/designs/viewer/TViewForm.h"

namespace {

std::filesystem::path toPath(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

}  // namespace

void TViewForm::SetEditing(bool editing) {
  editing_ = editing;
  for (QAction* action : {tbtnNeedle, tbtnScale, tbtnRepeat, tbtnFrmout, tbtnOffset, NeedleSelectionN1,
                          DesignAdjustD1, RepeatR1, FrameOutF1, OffsetO1, ParameterM1, tbtnEdit, SimpleEditE1, tbtnSend})
    action->setEnabled(!editing);
  rgpDataFormat->setEnabled(!editing);
}

const std::filesystem::path& TViewForm::lentDesignPath() {
  // The design the viewer shows now: after a Save As, the file it wrote.
  lentDesignPath_ = toPath(currentDesignPath_);
  return lentDesignPath_;
}

NeedleDialogData TViewForm::needleData() {
  DesignViewData& d = data_;
  return NeedleDialogData{d.stitches,
                          d.colorBlocks,
                          d.needleColors,
                          d.header,
                          d.needleEntry,
                          d.colorChangeCount,
                          d.colorChangeList,
                          d.colorChangeWorkList,
                          d.designInfo,
                          d.patternInfo,
                          d.cells.needleUse,
                          d.cells.edited,
                          d.cells.settingsChanged,
                          d.cells.needleUseWord,
                          needleCount_,
                          needleCountFromMachine_,
                          lentDesignPath(),
                          volumes()};
}

FrameOutDialogData TViewForm::frameOutData() {
  DesignViewData& d = data_;
  return FrameOutDialogData{d.stitches,       d.colorBlocks,         d.needleColors, d.header,
                            d.needleEntry,    d.colorChangeCount,    d.colorChangeList,
                            d.colorChangeWorkList, d.designInfo,     d.patternInfo,  d.cells.frameOutUse,
                            d.cells.edited,   d.cells.settingsChanged, lentDesignPath(),
                            volumes()};
}

void TViewForm::NeedleselectionN1Click() {
  if (!data_.designOpen || editing_ || !host_.dialogs.needle) return;
  data_.colorChangeCount = data_.patternInfo.colorChanges;
  ClearNeedleColors(data_.needleColors);
  // The cells start as the indicator shows; the dialog's OK sets them from the record.
  data_.cells.needleUseWord = ImageNeedleIndi->isHidden() ? 0 : 1;
  data_.cells.needleUse = data_.cells.needleUseWord != 0;
  NeedleDialogData lent = needleData();
  const bool written = host_.dialogs.needle(this, lent);
  ImageNeedleIndi->setVisible(data_.cells.needleUseWord == 1);
  if (written && host_.needleDataChanged) host_.needleDataChanged();
  PaintBox1->Redraw();
}

void TViewForm::DesignadjustD1Click() {
  if (!data_.designOpen || editing_ || !host_.dialogs.adjust) return;
  AdjustDialogData lent{data_.header,      data_.cells.adjustUse,    data_.cells.edited, data_.cells.settingsChanged,
                        data_.cells.adjustUseWord, lentDesignPath(), volumes()};
  // The drawing follows the adjusted header: a confirmed dialog redraws it.
  const bool confirmed = host_.dialogs.adjust(this, lent);
  // The dialog leaves its indicator's cell as the record says, saved or not.
  ImageScaleIndi->setVisible(data_.cells.adjustUseWord != 0);
  if (confirmed) PaintBox1->Redraw();
}

void TViewForm::RepeatR1Click() {
  if (!data_.designOpen || editing_ || !host_.dialogs.repeat) return;
  RepeatDialogData lent{data_.header,      data_.cells.repeatUse,    data_.cells.edited, data_.cells.settingsChanged,
                        data_.cells.repeatUseWord, lentDesignPath(), volumes()};
  host_.dialogs.repeat(this, lent);
  ImageRepeatIndi->setVisible(data_.cells.repeatUse);
  PaintBox1->Redraw();
}

void TViewForm::FrameoutF1Click() {
  if (!data_.designOpen || editing_ || !host_.dialogs.frameOut) return;
  data_.colorChangeCount = data_.patternInfo.colorChanges;
  ClearNeedleColors(data_.needleColors);
  FrameOutDialogData lent = frameOutData();
  const bool confirmed = host_.dialogs.frameOut(this, lent);
  ImageFrmoutIndi->setVisible(data_.cells.frameOutUse);
  if (confirmed) PaintBox1->Redraw();
}

void TViewForm::OffsetO1Click() {
  if (!data_.designOpen || editing_ || !host_.dialogs.offset) return;
  OffsetDialogData lent{data_.header,      data_.cells.offsetUse, data_.cells.edited, data_.cells.settingsChanged,
                        lentDesignPath(), volumes()};
  host_.dialogs.offset(this, lent);
  ImageOffsetIndi->setVisible(data_.cells.offsetUse);
  PaintBox1->Redraw();
}

void TViewForm::ThreadColorClick() {
  if (!data_.designOpen || !host_.dialogs.threads) return;
  data_.colorChangeCount = data_.patternInfo.colorChanges;
  ClearNeedleColors(data_.needleColors);
  ThreadEntryDialogData lent{needleData(), registrationBlocks_, registrationStitchCopy_};
  if (host_.dialogs.threads(this, lent)) PaintBox1->Redraw();
}

void TViewForm::tbtnBackColorClick() {
  if (!host_.dialogs.clothColour) return;
  const std::uint32_t remembered = data_.cells.backColor;
  if (host_.dialogs.clothColour(this, data_.cells.backColor)) {
    data_.cells.backColor &= 0x00FFFFFFu;
    PaintBox1->SetClothColour(data_.cells.backColor);
    writeInt(settings(), LanSettings::BackColor, static_cast<int>(data_.cells.backColor));
  } else {
    data_.cells.backColor = remembered;
  }
}

void TViewForm::OptionsO1Click() {
  if (!OptionsO1->isEnabled() || !host_.dialogs.options) return;
  host_.dialogs.options(this);
}

void TViewForm::tbtnSendClick() {
  // What goes to the machine is always a file on disk, never the edits held here: after a
  // Save As in this viewer the TAP it wrote (sending the file the viewer was opened from
  // would send the design without what was just saved); before that the design the opener
  // has selected, or the path the viewer opened when the opener selects none of its own.
  QString path;
  if (savedHere_) {
    path = currentDesignPath_;
  } else if (host_.selectedDesign) {
    path = *host_.selectedDesign;
  } else {
    path = currentDesignPath_.isEmpty() ? windowTitle() : currentDesignPath_;
  }
  // A sidecar alone is no design to send.
  if (path.isEmpty() || QFileInfo(path).suffix().compare(QStringLiteral("zv1"), Qt::CaseInsensitive) == 0) {
    ShowInformation(this, message(MessageId::SPleaseSelect));
    return;
  }
  if (host_.sendDesign) host_.sendDesign(this, path);
  PaintBox1->Redraw();
}

void TViewForm::tbtnJumpLineClick() {
  data_.cells.jumpLine = !data_.cells.jumpLine;
  tbtnJumpLine->setChecked(data_.cells.jumpLine);
  PaintBox1->SetJumpLines(data_.cells.jumpLine);
}

void TViewForm::tbtnNdlDownClick() {
  data_.cells.needleDown = !data_.cells.needleDown;
  tbtnNdlDown->setChecked(data_.cells.needleDown);
  tbtnDotSize->setEnabled(data_.cells.needleDown);
  PaintBox1->SetNeedlePoints(data_.cells.needleDown);
}

void TViewForm::tbtnDotSizeClick() {
  if (data_.cells.needleDown) {
    data_.cells.dotSize = !data_.cells.dotSize;
    PaintBox1->SetDotSize(data_.cells.dotSize);
  }
  tbtnDotSize->setChecked(data_.cells.dotSize);
}

void TViewForm::rgpDataFormatClick(int item) {
  if (item < 0 || item > 3) return;
  data_.tapeDialect = static_cast<TapeDialect>(item);
  if (!data_.designPath.empty()) DiscardTempSidecar(data_.designPath, toPath(host_.startFolder), volumes());
  data_.patternInfo = PatternInfo{};
  if (!currentDesignPath_.isEmpty()) {
    OpenDesign(currentDesignPath_);
    tbtnSaveAs->setEnabled(data_.designOpen);
  }
  PaintBox1->Redraw();
}

std::unique_ptr<QFileDialog> TViewForm::MakeSaveDialog(QWidget* owner, const QString& folder,
                                                       const QString& proposedName) {
  //% "Save As..."
  return MakeTapeSaveDialog(owner, translatedText(QT_TRID_NOOP("TViewForm.dlgFileSave"), "Save As..."),
                            fileDialogFilter(QStringLiteral("ZORVO(*.tap)|*.tap")), folder, proposedName);
}

std::string TViewForm::SidecarNameField(const QString& fileName) {
  qsizetype n = fileName.size() - 4;
  if (n < 0 || n > static_cast<qsizetype>(SidecarOffset::NameLength)) n = SidecarOffset::NameLength;
  n = std::min(n, fileName.size());
  std::string field(SidecarOffset::NameLength, ' ');
  for (qsizetype i = 0; i < n; ++i) {
    // One byte a character; a character outside ASCII is written as '_' as in every name field.
    const char16_t c = fileName.at(i).unicode();
    field[static_cast<std::size_t>(i)] = c < 0x80 ? static_cast<char>(c) : '_';
  }
  return field;
}

bool TViewForm::Saveas1Click() {
  if (!data_.designOpen) return false;
  const QFileInfo current(currentDesignPath_);
  const QString proposed = current.completeBaseName() + QStringLiteral(".tap");
  // The form of the TAP follows the kind of the design: the DST family keeps its record form,
  // a TAP is told again from its records, others keep the form they were read in.
  TapeDialect dialect = data_.tapeDialect;
  const QString extension = current.suffix().toLower();
  bool becomesTap = false;
  if (extension == QLatin1String("dst")) {
    dialect = TapeDialect::Zorvo;
    becomesTap = true;
  } else if (extension == QLatin1String("dsb")) {
    dialect = TapeDialect::Brd;
    becomesTap = true;
  } else if (extension == QLatin1String("dsz")) {
    dialect = TapeDialect::Zsk;
    becomesTap = true;
  } else if (extension == QLatin1String("tap")) {
    dialect = TapeDialect::Auto;
  }

  QString chosen;
  if (host_.dialogs.saveAs) {
    chosen = host_.dialogs.saveAs(this, current.absolutePath(), proposed);
  } else {
    const std::unique_ptr<QFileDialog> dialog = MakeSaveDialog(this, current.absolutePath(), proposed);
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) chosen = dialog->selectedFiles().first();
  }
  if (chosen.isEmpty()) {
    PaintBox1->Redraw();
    return false;
  }

  if (dialect == TapeDialect::Auto) dialect = resolveTapeDialect(TapeDialect::Auto, toPath(currentDesignPath_));
  const std::filesystem::path target = toPath(chosen);
  const auto fail = [this](const QString& file, const QString& reason) {
    ShowError(this, file + QStringLiteral("\n") + reason);
    PaintBox1->Redraw();
    return false;
  };

  // Both files or neither. Both temporary files are written and on disk before either takes its
  // place; then the TAP is renamed and the sidecar right after it. Only a crash between those
  // two renames leaves the new design beside the sidecar that was there (or none). A failure
  // on the way leaves the old files, the marks and the revert copies as they were.
  AtomicFileWriter tape(target);
  if (!tape.Open() || !tape.Write(encodeTape(data_.stitches, dialect)) || !tape.Sync())
    return fail(chosen, QString::fromLocal8Bit(tape.Error().c_str()));
  const std::string name = SidecarNameField(QFileInfo(chosen).fileName());
  // The design that was at the target goes back should its new sidecar fail after all.
  std::optional<Bytes> oldTape;
  if (const DesignFileBytes old = readDesignFile(target, DesignFileSizeCap)) oldTape = old.bytes;
  const SidecarHeader headerBefore = data_.header;
  bool tapePlaced = false;
  SidecarSaveSteps steps;
  // The bytes after the colour entries come with the design from its own sidecar.
  if (const SidecarLookup source = findSidecar(toPath(currentDesignPath_)); source.found)
    steps.carryFrom = *source.found;
  steps.beforePlace = [&tape, &tapePlaced] {
    tapePlaced = tape.Commit();
    return tapePlaced;
  };
  const SidecarSaveResult sidecar = saveSidecar(
      target, data_.header,
      [&name](SidecarHeader& record) {
        std::copy(name.begin(), name.end(), record.MutableData().begin() + SidecarOffset::Name);
      },
      volumes(), steps);
  if (!sidecar) {
    data_.header = headerBefore;
    if (tapePlaced) {
      std::error_code ignored;
      if (oldTape)
        (void)writeLinkedFileAtomically(target, *oldTape);
      else
        std::filesystem::remove(target, ignored);
    } else if (!tape.Error().empty()) {
      return fail(chosen, QString::fromLocal8Bit(tape.Error().c_str()));
    }
    tape.Discard();
    const auto text = sidecarSaveMessage(sidecar.outcome, SidecarDialog::Needle);
    return fail(QString::fromStdString(sidecar.sidecar.string()),
                text ? message(std::string_view(text->textName)) : QString());
  }
  if (!tapePlaced) {
    // The sidecar was saved in place of a file that appeared meanwhile, without the step.
    if (!tape.Commit()) {
      data_.header = headerBefore;
      return fail(chosen, QString::fromLocal8Bit(tape.Error().c_str()));
    }
  }

  data_.tapeDialect = dialect;
  if (becomesTap) data_.kind = DesignFileKind::Tap;
  currentDesignPath_ = chosen;
  savedHere_ = true;
  session_.TakeRevertCopy();
  setWindowTitle(chosen);
  data_.cells.edited = false;
  data_.cells.settingsChanged = false;
  EditRevertR1->setEnabled(false);
  ImageDirtyIndi->hide();
  PaintBox1->Redraw();
  return true;
}

QPrinter& TViewForm::printer() { return host_.printer ? *host_.printer : programPrinter(); }

PrinterDialogs& TViewForm::printerDialogs() {
  return host_.printerDialogs ? *host_.printerDialogs : standardPrinterDialogs();
}

bool TViewForm::Print2Click() {
  QPrinter& target = printer();
  if (!printerDialogs().Print(this, target)) return false;
  const QString name = QFileInfo(currentDesignPath_).fileName();
  const bool open = data_.designOpen;
  const std::span<const StitchRecord> records = open ? data_.stitches.Records() : std::span<const StitchRecord>();
  const std::span<const ColorBlock> blocks =
      open ? std::span<const ColorBlock>(data_.colorBlocks) : std::span<const ColorBlock>();
  const PagePrintResult printed = printDesignPage(target, name, open ? data_.patternInfo : PatternInfo{}, blocks,
                                                  records, data_.cells.jumpLine, data_.cells.needleDown);
  if (!printed) ShowError(this, printed.error);
  return static_cast<bool>(printed);
}

void TViewForm::tbtnPrintClick() {
  Print2Click();
  PaintBox1->Redraw();
}

void TViewForm::Printersetup2Click() { printerDialogs().PageSetup(this, printer()); }
