// "&Print", the Print button and "Printer set&up": the active pattern window's pattern on one
// page, laid out as the design viewer's page with this program's texts and the origin cross.
#include <QPrinter>

#include <span>

#include "common/widgets/DesignPrint.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/PagePrinting.h"
#include "serial/app/TMainForm.h"
#include "serial/patterns/TViewForm.h"

namespace {

// The caption as the page names the pattern: at most 255 bytes of 8-bit text, cut before a
// character that does not fit whole.
QString printedPatternName(const QString& caption) {
  constexpr qsizetype Limit = 255;
  QString name = caption;
  while (name.toLocal8Bit().size() > Limit) name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
  return name;
}

}  // namespace

QPrinter& TMainForm::printer() { return options_.printer ? *options_.printer : programPrinter(); }

PrinterDialogs& TMainForm::printerDialogs() {
  return options_.printerDialogs ? *options_.printerDialogs : standardPrinterDialogs();
}

void TMainForm::Print2Click() {
  const QPointer<zorvolink::TViewForm> window = ActivePatternWindow();
  if (!window) return;
  QPrinter& target = printer();
  if (!printerDialogs().Print(this, target)) return;
  // The window may have closed while the dialog was open.
  if (!window) return;
  const DesignViewData& data = window->Data();
  const QString name = printedPatternName(window->windowTitle());
  const bool open = data.designOpen;
  const std::span<const StitchRecord> records = open ? data.stitches.Records() : std::span<const StitchRecord>();
  const std::span<const ColorBlock> blocks =
      open ? std::span<const ColorBlock>(data.colorBlocks) : std::span<const ColorBlock>();
  const PagePrintResult printed =
      printDesignPage(target, name, open ? data.patternInfo : PatternInfo{}, blocks, records,
                      window->IsJumpLineShown(), window->IsNeedleDownShown(), SerialPatternPage);
  if (!printed) ShowError(this, printed.error);
}

void TMainForm::tbtnPrintClick() { Print2Click(); }

void TMainForm::Printersetup2Click() { printerDialogs().PageSetup(this, printer()); }
