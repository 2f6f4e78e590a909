#pragma once
// Printing pages: the program's printer, the print and printer setup dialogs behind an
// interface (so that a window can be driven without modal dialogs), the items a page layout
// yields (filled rectangles, texts, lines) and the printing of a page, or of a job of several
// pages, with the job always ended.
//
// A page layout is worked out by the caller as a pure function of the page's metrics (size and
// resolution in printer pixels) and the painter's font; this file only puts it on paper.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;

// The page in printer pixels.
struct PageMetrics {
  int width = 0;
  int height = 0;
  int dpiY = 0;  // vertical pixels per inch
};

PageMetrics pageMetricsOf(const QPrinter& printer);
// The size in points of the painter's font (from its pixel size when it has no point size).
double fontPointSizeOf(const QPainter& painter, const PageMetrics& page);

// The printer of the whole program: what the printer setup chose applies to every later print.
QPrinter& programPrinter();

// The standard dialogs; tests and other callers put their own answers in their place.
class PrinterDialogs {
 public:
  virtual ~PrinterDialogs() = default;
  // The print dialog for `printer`; true when the operator confirmed.
  virtual bool Print(QWidget* owner, QPrinter& printer) = 0;
  // The printer setup dialog; what is chosen there stays with `printer`.
  virtual bool PageSetup(QWidget* owner, QPrinter& printer) = 0;
};

// QPrintDialog and QPageSetupDialog, each shown modally.
PrinterDialogs& standardPrinterDialogs();

// A job printed to a file (the print dialog's "print to file") goes to a temporary file beside
// the chosen one while this guard lives, and takes the chosen name only by Commit(), flushed
// to disk: the file is the old one or the whole new one, never a torn one. A printer that
// prints on paper passes through untouched. The printer's file name is given back at the end.
class PrintFileGuard {
 public:
  explicit PrintFileGuard(QPrinter& printer);
  PrintFileGuard(const PrintFileGuard&) = delete;
  PrintFileGuard& operator=(const PrintFileGuard&) = delete;
  ~PrintFileGuard();
  // False when the temporary file cannot be made (nothing is printed then).
  bool ok() const { return ok_; }
  // After the job ended: puts the printed file into place. True on paper.
  bool Commit();

 private:
  QPrinter& printer_;
  QString chosen_;
  struct Temporary;
  std::unique_ptr<Temporary> temporary_;
  bool ok_ = true;
};

// What a page layout puts on the page, drawn in list order (later items over earlier ones).
struct PageItem {
  enum class Kind { Fill, Text, Line };
  Kind kind = Kind::Fill;
  // Fill: the pixels from (left, top) up to but not including (right, bottom).
  int left = 0, top = 0, right = 0, bottom = 0;
  // Text: the text's top-left corner at (left, top); Line: from (left, top) to (right, bottom).
  QString text;
  bool whiteBackground = false;  // Text: written on white
  QColor colour = Qt::black;     // Fill and Line; texts are black
  int penWidth = 1;              // Line
  int fitWidth = 0;              // Text: above 0, a wider text is squeezed to this width

  static PageItem Fill(int left, int top, int right, int bottom, const QColor& colour);
  static PageItem Text(int left, int top, const QString& text, bool whiteBackground = false);
  static PageItem Line(int x0, int y0, int x1, int y1, const QColor& colour, int penWidth = 1);
};

void drawPageItems(QPainter& painter, const std::vector<PageItem>& items);

struct PagePrintResult {
  bool started = false;    // the job began (the printer accepted the page)
  bool completed = false;  // the page was drawn whole and the job ended
  QString error;           // what went wrong, for the operator
  explicit operator bool() const { return completed; }
};

// Prints one page: begins the job, hands `drawPage` a painter on the page and the page's
// metrics, and ends the job in every case, also when `drawPage` throws (the throw is reported
// as a failure, not passed on).
PagePrintResult printOnePage(QPrinter& printer, const std::function<void(QPainter&, const PageMetrics&)>& drawPage);

// Starts the next page of a job; false when the printer did not take the page before it.
using NextPage = std::function<bool()>;

// Prints a job of one or more pages as printOnePage does; `drawPages` draws the first page and
// calls `nextPage` before each further one. A page the printer refuses makes the job a failure.
PagePrintResult printPages(QPrinter& printer,
                           const std::function<void(QPainter&, const PageMetrics&, const NextPage&)>& drawPages);

// As printPages, with the job at `dotsPerInch` whatever resolution the printer has: for a page
// whose layout places items at fixed dots, so that it comes out the same on any printer. The
// printer has its own resolution again afterwards, also when the job failed.
PagePrintResult printPagesAt(QPrinter& printer, int dotsPerInch,
                             const std::function<void(QPainter&, const PageMetrics&, const NextPage&)>& drawPages);
