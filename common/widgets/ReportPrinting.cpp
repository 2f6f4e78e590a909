#include "common/widgets/ReportPrinting.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/widgets/DesignPrint.h"

namespace {

// The report canvas on a printer's painter. A page's items are drawn together when the page or
// the font changes.
class PainterReportCanvas final : public ReportCanvas {
 public:
  PainterReportCanvas(QPainter& painter, const PageMetrics& page, const NextPage& nextPage)
      : painter_(painter), page_(page), nextPage_(nextPage), columnGap_(columnGapOf(painter)) {}

  int PageWidth() const override { return page_.width; }
  int PageHeight() const override { return page_.height; }

  void SetFontSize(int points) override { SetType(ReportType{points, 100}); }

  void SetType(const ReportType& type) override {
    Flush();
    painter_.setFont(fontOf(type));
    columnGap_ = columnGapOf(painter_);
  }

  // Measured in the printer's own font at its resolution, rounded up; each text once a type.
  int TextWidth(std::string_view text, const ReportType& type) const override {
    auto found = metrics_.find(key(type));
    if (found == metrics_.end())
      found = metrics_.emplace(key(type), Measured{QFontMetricsF(fontOf(type), painter_.device()), {}}).first;
    Measured& measured = found->second;
    const auto known = measured.widths.find(text);
    if (known != measured.widths.end()) return known->second;
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const int width = static_cast<int>(std::ceil(measured.metrics.horizontalAdvance(string)));
    measured.widths.emplace(std::string(text), width);
    return width;
  }

  void TextOut(int x, int y, std::string_view text) override {
    items_.push_back(PageItem::Text(x, y, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
  }

  void TextOutInColumn(int x, int y, std::string_view text, int end) override {
    PageItem item = PageItem::Text(x, y, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    item.fitWidth = std::max(1, end - x - columnGap_);
    items_.push_back(std::move(item));
  }

  void Line(int x0, int y0, int x1, int y1) override { items_.push_back(PageItem::Line(x0, y0, x1, y1, Qt::black)); }

  void NewPage() override {
    Flush();
    nextPage_();
  }

  void Flush() {
    drawPageItems(painter_, items_);
    items_.clear();
  }

 private:
  QPainter& painter_;
  PageMetrics page_;
  const NextPage& nextPage_;
  // What a squeezed text leaves free before the next column, in the font its items are drawn in
  // (a change of size draws the items before it): one dot more than two word spaces, so that
  // rounding never leaves less.
  int columnGap_;
  std::vector<PageItem> items_;
  // The metrics of each type measured so far, and the widths of the texts measured in it.
  struct Measured {
    QFontMetricsF metrics;
    std::map<std::string, int, std::less<>> widths;
  };
  mutable std::map<int, Measured> metrics_;

  static int key(const ReportType& type) { return type.points * 1000 + type.width; }

  QFont fontOf(const ReportType& type) const {
    QFont font = painter_.font();
    font.setPointSize(type.points);
    font.setStretch(type.width);
    return font;
  }

  static int columnGapOf(const QPainter& painter) {
    const qreal space = QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(QLatin1Char(' '));
    return static_cast<int>(std::ceil(2 * space)) + 1;
  }
};

}  // namespace

int reportLinePitch() { return designLinePitch(ReportFontPoints, ReportDotsPerInch); }

PagePrintResult printReportPages(QPrinter& printer, const ReportPages& pages) {
  return printPagesAt(printer, ReportDotsPerInch, [&](QPainter& painter, const PageMetrics& page, const NextPage& next) {
    PainterReportCanvas canvas(painter, page, next);
    if (pages) pages(canvas, reportLinePitch());
    canvas.Flush();
  });
}

ReportPrintResult printReport(QWidget* owner, PrinterDialogs& dialogs, QPrinter& printer, const ReportPages& pages) {
  ReportPrintResult result;
  result.confirmed = dialogs.Print(owner, printer);
  if (result.confirmed) result.job = printReportPages(printer, pages);
  return result;
}

bool setUpReportPrinter(QWidget* owner, PrinterDialogs& dialogs, QPrinter& printer) {
  return dialogs.PageSetup(owner, printer);
}
