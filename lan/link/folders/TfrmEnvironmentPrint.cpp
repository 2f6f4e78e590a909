// Printing the machine list.
#include <QPainter>
#include <QPrinter>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "common/reports/TextWrap.h"
#include "common/widgets/Messages.h"
#include "common/widgets/PagePrinting.h"
#include "lan/link/folders/TfrmEnvironment.h"

namespace {

// What a line of the list keeps free before the paper's printable edge, in pixels of the layout.
constexpr int RightMargin = 30;

}  // namespace

void TfrmEnvironment::PrintHostsList(QPrinter& printer) {
  PrintFileGuard file(printer);
  QPainter painter;
  if (!file.ok() || !painter.begin(&printer)) return;
  QFont font(QStringLiteral("Courier"));
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(PrintFontPointSize);
  painter.setFont(font);
  // Positions are device pixels; the line height follows the font's size on this device.
  const int pixelSize = static_cast<int>(std::abs(PrintFontPointSize * printer.logicalDpiY() / 72.0));
  const int h = static_cast<int>(pixelSize * 1.4);
  const int pageWidth = printer.width();
  const int lastIndex = printer.height() / h - 10;
  const int ascent = painter.fontMetrics().ascent();
  // Across the page the layout's pixels become the printer's, so that the columns keep their
  // place against the text at any resolution; down it the line height already follows the font.
  const double scale = static_cast<double>(printer.logicalDpiX()) / PrintLayoutResolution;
  const auto x = [scale](int layoutX) { return static_cast<int>(std::lround(layoutX * scale)); };
  auto text = [&](int left, int y, const QString& line) { painter.drawText(x(left), y + ascent, line); };
  auto rulesAndHeaders = [&](int ipX, int nameX) {
    painter.drawLine(x(200), 5 * h, pageWidth - x(200), 5 * h);
    text(ipX, 6 * h, message(MessageId::SIP));
    text(nameX, 6 * h, message(MessageId::SMachineName));
    painter.drawLine(x(200), 7 * h, pageWidth - x(200), 7 * h);
  };

  text(300, 2 * h, message(MessageId::SIPandName));
  rulesAndHeaders(500, 900);
  // A line too long for the page (a comment of a list edited by hand) goes on on the lines below.
  const QFontMetrics metrics = painter.fontMetrics();
  const int room = pageWidth - x(500) - x(RightMargin);
  const auto width = [&metrics](std::string_view part) {
    return metrics.horizontalAdvance(QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size())));
  };
  std::vector<std::string> rows;
  for (const QString& line : HostsLines()) {
    const std::string bytes = line.toStdString();
    for (const std::string_view part : wrapToWidth(bytes, room, width)) rows.emplace_back(part);
  }
  int index = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    text(500, (index + 8) * h, QString::fromStdString(rows[i]));
    // A full page goes on on a new one; none is begun for nothing.
    if (index >= lastIndex && i + 1 < rows.size()) {
      printer.newPage();
      rulesAndHeaders(700, 1000);
      index = 0;
    } else {
      ++index;
    }
  }
  if (painter.end()) file.Commit();
}
