#include "serial/patterns/PatternWindows.h"

#include <QApplication>
#include <QMdiArea>

#include <filesystem>
#include <memory>

#include "common/formats/PatternDocument.h"
#include "common/widgets/DesignView.h"
#include "serial/patterns/TViewForm.h"

namespace zorvolink {

PatternWindows::PatternWindows(QMdiArea& area, PatternHost& host, ReadContextSource readContext)
    : area_(&area), host_(host), readContext_(std::move(readContext)) {}

bool PatternWindows::OpenPatternFile(const QString& path) {
  if (!area_ || path.isEmpty()) return false;
  auto document = std::make_unique<PatternDocument>();
  const std::filesystem::path file(path.toStdString());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const DesignOpenResult result = document->Open(file, readContext_ ? readContext_() : DesignReadContext{});
  QApplication::restoreOverrideCursor();
  if (!result) return false;
  if (const auto colour = host_.StoredClothColour()) document->Data().cells.backColor = *colour & 0x00FFFFFFu;

  auto* window = new TViewForm(host_, std::move(document));
  window->SetSimpleEditView(host_.SimpleEditShown());
  area_->addSubWindow(window);
  window->FitWindowToPattern(area_->viewport()->size());
  window->show();
  window->FitZoomAndCenter();
  area_->setActiveSubWindow(window);
  // An area that was active already does not announce the window again.
  window->FormActivate();
  lastOpened_ = window;
  return true;
}

}  // namespace zorvolink
