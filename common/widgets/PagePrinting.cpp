/*
 * Puts a page layout on a printer and leaves the printer as it was after each job. printPages
 * makes a PrintFileGuard, which points a print-to-file job at a temporary file, then begins a
 * painter. It hands the caller's drawing function the page metrics and a nextPage callback, ends
 * the painter through JobGuard and only then commits the file. printOnePage and printPagesAt are
 * wrappers around printPages. drawPageItems paints the PageItem lists that layouts build with the
 * Fill, Text and Line factories. The guards give back the printer's file name and resolution on
 * every way out.
 */
#include "common/widgets/PagePrinting.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <exception>

#include "common/core/AtomicFile.h"
#include "common/widgets/Messages.h"

// Holds the AtomicFileWriter so that the header does not need its type; the chosen name is handed
// on through toStdString, which gives UTF-8.
struct PrintFileGuard::Temporary {
  explicit Temporary(const QString& chosen) : writer(std::filesystem::path(chosen.toStdString())) {}
  AtomicFileWriter writer;
};

// An empty output file name means paper: no temporary is made, ok_ stays true and Commit answers
// true. The printer is pointed at the temporary path only when Open succeeded; otherwise ok_ is
// false and printPages never begins the painter.
PrintFileGuard::PrintFileGuard(QPrinter& printer) : printer_(printer), chosen_(printer.outputFileName()) {
  if (chosen_.isEmpty()) return;
  temporary_ = std::make_unique<Temporary>(chosen_);
  ok_ = temporary_->writer.Open();
  if (ok_) printer_.setOutputFileName(QString::fromStdString(temporary_->writer.TemporaryPath().string()));
}

// Runs on every way out, also after Commit, so a failed or skipped job leaves no temporary behind
// and the printer carries the operator's chosen name for the next job.
PrintFileGuard::~PrintFileGuard() {
  if (!temporary_) return;
  temporary_->writer.Discard();
  printer_.setOutputFileName(chosen_);
}

// printPages calls this only after the painter has ended and only when every page was drawn and
// taken, so a failed job never replaces the chosen file.
bool PrintFileGuard::Commit() {
  if (!temporary_) return true;
  if (!ok_) return false;
  // The operator chose the name in the print dialog, which asked before printing over a file.
  const bool placed = temporary_->writer.Commit(true);
  printer_.setOutputFileName(chosen_);
  return placed;
}

// Sizes are in device pixels at the printer's current resolution, so under printPagesAt they
// follow the forced resolution.
PageMetrics pageMetricsOf(const QPrinter& printer) {
  PageMetrics page;
  page.width = printer.width();
  page.height = printer.height();
  page.dpiY = printer.logicalDpiY();
  return page;
}

// A font set in pixels has no point size (pointSizeF is not above 0). For example, a pixel size of
// 50 at a dpiY of 600 gives 50 * 72 / 600 = 6 points. With neither size known, or dpiY 0, the
// non-positive value is returned as it is.
double fontPointSizeOf(const QPainter& painter, const PageMetrics& page) {
  const QFont font = painter.font();
  double points = font.pointSizeF();
  if (points <= 0 && font.pixelSize() > 0 && page.dpiY > 0) points = font.pixelSize() * 72.0 / page.dpiY;
  return points;
}

QPrinter& programPrinter() {
  // Made on the first print and kept to the end of the process: a printer must not be taken
  // down after the application object is gone.
  static QPrinter* const printer = new QPrinter(QPrinter::HighResolution);
  return *printer;
}

namespace {

class StandardPrinterDialogs final : public PrinterDialogs {
 public:
  // Each dialog lives on the stack only for its modal exec; true only for Accepted.
  bool Print(QWidget* owner, QPrinter& printer) override {
    QPrintDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
  }
  bool PageSetup(QWidget* owner, QPrinter& printer) override {
    QPageSetupDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
  }
};

// Ends the job on every way out of the page.
class JobGuard {
 public:
  // End is called explicitly so that its result can be checked; after it the destructor finds the
  // painter inactive and does nothing. An early return or a throw ends the job in the destructor
  // instead.
  explicit JobGuard(QPainter& painter) : painter_(painter) {}
  JobGuard(const JobGuard&) = delete;
  JobGuard& operator=(const JobGuard&) = delete;
  ~JobGuard() {
    if (painter_.isActive()) painter_.end();
  }
  bool End() { return !painter_.isActive() || painter_.end(); }

 private:
  QPainter& painter_;
};

// Sets a printer's resolution for as long as it lives.
class ResolutionGuard {
 public:
  // The old resolution is read before it is changed and set again in the destructor, so
  // printPagesAt restores it also when printPages reports a failure.
  ResolutionGuard(QPrinter& printer, int dotsPerInch) : printer_(printer), before_(printer.resolution()) {
    printer_.setResolution(dotsPerInch);
  }
  ResolutionGuard(const ResolutionGuard&) = delete;
  ResolutionGuard& operator=(const ResolutionGuard&) = delete;
  ~ResolutionGuard() { printer_.setResolution(before_); }

 private:
  QPrinter& printer_;
  int before_;
};

}  // namespace

// One instance for the whole process.
PrinterDialogs& standardPrinterDialogs() {
  static StandardPrinterDialogs dialogs;
  return dialogs;
}

PageItem PageItem::Fill(int left, int top, int right, int bottom, const QColor& colour) {
  PageItem item;
  item.kind = Kind::Fill;
  item.left = left;
  item.top = top;
  item.right = right;
  item.bottom = bottom;
  item.colour = colour;
  return item;
}

PageItem PageItem::Text(int left, int top, const QString& text, bool whiteBackground) {
  PageItem item;
  item.kind = Kind::Text;
  item.left = left;
  item.top = top;
  item.text = text;
  item.whiteBackground = whiteBackground;
  return item;
}

PageItem PageItem::Line(int x0, int y0, int x1, int y1, const QColor& colour, int penWidth) {
  PageItem item;
  item.kind = Kind::Line;
  item.left = x0;
  item.top = y0;
  item.right = x1;
  item.bottom = y1;
  item.colour = colour;
  item.penWidth = penWidth;
  return item;
}

// save and restore keep the pens and transforms set here from reaching the caller's painter. The
// metrics are taken once, so every text is measured with the painter's font as it was on entry.
void drawPageItems(QPainter& painter, const std::vector<PageItem>& items) {
  painter.save();
  const QFontMetrics metrics = painter.fontMetrics();
  for (const PageItem& item : items) {
    switch (item.kind) {
      case PageItem::Kind::Fill:
        // An empty or inverted rectangle draws nothing.
        if (item.right > item.left && item.bottom > item.top)
          painter.fillRect(QRect(item.left, item.top, item.right - item.left, item.bottom - item.top), item.colour);
        break;
      case PageItem::Kind::Text: {
        painter.setPen(Qt::black);
        // Adding the ascent turns the item's top-left corner into the baseline that drawText
        // expects.
        const QPoint baseline(item.left, item.top + metrics.ascent());
        const int advance = metrics.horizontalAdvance(item.text);
        const bool squeezed = item.fitWidth > 0 && advance > item.fitWidth;
        if (item.whiteBackground) {
          // The white box is as wide as the text as drawn: with fitWidth 400 and an advance of 500
          // it is 400 wide, and the text is scaled by 400 / 500 = 0.8 horizontally.
          const QRect box(item.left, item.top, squeezed ? item.fitWidth : advance, metrics.height());
          painter.fillRect(box, Qt::white);
        }
        if (squeezed) {
          // Squeezed rather than cut: every character of the text stays on the page.
          painter.save();
          painter.translate(baseline);
          painter.scale(static_cast<qreal>(item.fitWidth) / advance, 1.0);
          painter.drawText(QPoint(0, 0), item.text);
          painter.restore();
        } else {
          painter.drawText(baseline, item.text);
        }
        break;
      }
      case PageItem::Kind::Line:
        painter.setPen(QPen(item.colour, item.penWidth));
        painter.drawLine(item.left, item.top, item.right, item.bottom);
        break;
    }
  }
  painter.restore();
}

// The nextPage callback is ignored, so the job has exactly one page.
PagePrintResult printOnePage(QPrinter& printer, const std::function<void(QPainter&, const PageMetrics&)>& drawPage) {
  return printPages(printer, [&](QPainter& painter, const PageMetrics& page, const NextPage&) {
    if (drawPage) drawPage(painter, page);
  });
}

PagePrintResult printPages(QPrinter& printer,
                           const std::function<void(QPainter&, const PageMetrics&, const NextPage&)>& drawPages) {
  PagePrintResult result;
  // Declared before the painter, so that the job has ended before the file takes its place.
  PrintFileGuard file(printer);
  QPainter painter;
  JobGuard job(painter);
  // When the file guard failed, painter.begin is never called and the job counts as not started.
  if (!file.ok() || !painter.begin(&printer)) {
    //% "The printer could not start the page."
    result.error = translatedText(QT_TRID_NOOP("PagePrinting.NotStarted"), "The printer could not start the page.");
    return result;
  }
  result.started = true;
  bool refused = false;
  // Once the printer refuses a page, refused sticks: later calls answer false without asking the
  // printer again.
  const NextPage nextPage = [&] {
    if (!refused && !printer.newPage()) refused = true;
    return !refused;
  };
  bool drawn = false;
  try {
    // The metrics are read after begin, so they are those of the active job.
    if (drawPages) drawPages(painter, pageMetricsOf(printer), nextPage);
    drawn = true;
  } catch (const std::exception& e) {
    result.error = QString::fromLocal8Bit(e.what());
  } catch (...) {
    //% "The page could not be drawn."
    result.error = translatedText(QT_TRID_NOOP("PagePrinting.NotDrawn"), "The page could not be drawn.");
  }
  // job.End always runs first, so the file is closed before it is placed. Commit runs only for a
  // drawn, unrefused job; otherwise the guard's destructor discards the temporary.
  const bool ended = job.End() && drawn && !refused && file.Commit();
  result.completed = drawn && ended && !refused;
  // A drawing error keeps its own message. Example: drawn, ended, but a page refused gives
  // completed false and the "not taken" text.
  if (drawn && (!ended || refused))
    //% "The printer did not take the page."
    result.error = translatedText(QT_TRID_NOOP("PagePrinting.NotTaken"), "The printer did not take the page.");
  return result;
}

PagePrintResult printPagesAt(QPrinter& printer, int dotsPerInch,
                             const std::function<void(QPainter&, const PageMetrics&, const NextPage&)>& drawPages) {
  // Built before printPages, so the metrics and the drawing see dotsPerInch; it is destroyed only
  // after the result is returned.
  const ResolutionGuard resolution(printer, dotsPerInch);
  return printPages(printer, drawPages);
}
