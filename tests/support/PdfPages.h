#pragma once
// A printed PDF read back as an operator would see it: the pages' sizes and every word with its
// box (pdftotext -bbox, in points from the page's top left corner), and the horizontal rules of
// a page (the page drawn as grey pixels by pdftoppm; a rule is a thin band of pixels dark across
// more than a third of the page, which no line of text is). Words that lie wholly off the paper are
// not in pdftotext's output at all: a test names the words it expects and looks them up.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace pdfpages {

struct PdfWord {
  QString text;
  double left = 0;
  double right = 0;
  double top = 0;
  double bottom = 0;
  double height() const { return bottom - top; }
  // Where the text stands: its box runs from the font's ascent above it to its descent below
  // (the DejaVu fonts' 0.928 and 0.236 of the type's size).
  double baseline() const { return bottom - height() * 0.236 / 1.164; }
};

struct PdfPage {
  double width = 0;  // points
  double height = 0;
  std::vector<PdfWord> words;  // in pdftotext's reading order
};

inline QString runTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000)) process.kill();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Every page of `pdf`, in order; none when the file cannot be read.
inline std::vector<PdfPage> readPages(const std::filesystem::path& pdf) {
  const QString html = runTool(QStringLiteral("pdftotext"),
                               {QStringLiteral("-bbox"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
  static const QRegularExpression pageTag(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
  static const QRegularExpression wordTag(QStringLiteral(
      "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
  std::vector<PdfPage> pages;
  const QStringList parts = html.split(QStringLiteral("</page>"));
  for (const QString& part : parts) {
    const auto size = pageTag.match(part);
    if (!size.hasMatch()) continue;
    PdfPage page;
    page.width = size.captured(1).toDouble();
    page.height = size.captured(2).toDouble();
    for (auto match = wordTag.globalMatch(part, size.capturedEnd(0)); match.hasNext();) {
      const auto found = match.next();
      QString text = found.captured(5);
      text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
          .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
          .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
          .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
          .replace(QStringLiteral("&apos;"), QStringLiteral("'"));
      page.words.push_back(PdfWord{text, found.captured(1).toDouble(), found.captured(3).toDouble(),
                                   found.captured(2).toDouble(), found.captured(4).toDouble()});
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

// The horizontal rules of page `page` (from 1), top to bottom, in points from its top edge.
// The picture is made in `scratch`, a folder of the test's own.
inline std::vector<double> rulesOnPage(const std::filesystem::path& pdf, int page,
                                       const std::filesystem::path& scratch) {
  constexpr int Resolution = 144;
  const std::filesystem::path image = scratch / ("rules-page" + std::to_string(page));
  runTool(QStringLiteral("pdftoppm"),
          {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
           QStringLiteral("-r"), QString::number(Resolution), QStringLiteral("-gray"), QStringLiteral("-singlefile"),
           QString::fromStdString(pdf.string()), QString::fromStdString(image.string())});
  const QString picture = QString::fromStdString(image.string() + ".pgm");
  QFile file(picture);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  file.close();
  QFile::remove(picture);
  // "P5" width height 255, one blank, then the pixels.
  static const QRegularExpression header(QStringLiteral("^P5\\s+(\\d+)\\s+(\\d+)\\s+255\\s"));
  const auto found = header.match(QString::fromLatin1(bytes.left(40)));
  if (!found.hasMatch()) return {};
  const int width = found.captured(1).toInt();
  const int height = found.captured(2).toInt();
  const qsizetype start = found.capturedLength(0);
  if (bytes.size() < start + static_cast<qsizetype>(width) * height) return {};
  // A rule is a pen of a dot or two: a dark band thicker than 1.5 points (a text squeezed into a
  // line, a filled area) is none.
  constexpr int ThickestRule = 3;
  std::vector<double> rules;
  int bandStart = -1;
  for (int y = 0; y <= height; ++y) {
    int longest = 0;
    int current = 0;
    for (int x = 0; y < height && x < width; ++x) {
      const auto pixel = static_cast<unsigned char>(bytes[start + static_cast<qsizetype>(y) * width + x]);
      current = pixel < 235 ? current + 1 : 0;
      longest = std::max(longest, current);
    }
    const bool dark = y < height && longest * 3 >= width;
    if (dark && bandStart < 0) bandStart = y;
    if (dark || bandStart < 0) continue;
    if (y - bandStart <= ThickestRule) rules.push_back(bandStart * 72.0 / Resolution);
    bandStart = -1;
  }
  return rules;
}

// The words of a page in lines (words whose tops are within half a point), top to bottom, each
// line left to right.
inline std::vector<std::vector<PdfWord>> wordLines(std::vector<PdfWord> words) {
  std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) { return a.top < b.top; });
  std::vector<std::vector<PdfWord>> lines;
  for (const PdfWord& w : words) {
    if (lines.empty() || w.top - lines.back().front().top > 0.5) lines.emplace_back();
    lines.back().push_back(w);
  }
  for (auto& line : lines)
    std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.left < b.left; });
  return lines;
}

// The first word `text` on `page`; null when there is none.
inline const PdfWord* findWord(const PdfPage& page, const QString& text) {
  for (const PdfWord& w : page.words)
    if (w.text == text) return &w;
  return nullptr;
}

// Where two printings of the same pages differ: the first page count, word or word's place
// (any edge more than `tolerance` points off) that is not the same in both; empty when they agree.
inline QString firstDifference(const std::vector<PdfPage>& a, const std::vector<PdfPage>& b, double tolerance) {
  if (a.size() != b.size()) return QStringLiteral("%1 pages against %2").arg(a.size()).arg(b.size());
  for (std::size_t p = 0; p < a.size(); ++p) {
    const QString where = QStringLiteral("page %1: ").arg(p + 1);
    if (a[p].words.size() != b[p].words.size())
      return where + QStringLiteral("%1 words against %2").arg(a[p].words.size()).arg(b[p].words.size());
    for (std::size_t i = 0; i < a[p].words.size(); ++i) {
      const PdfWord& x = a[p].words[i];
      const PdfWord& y = b[p].words[i];
      if (x.text != y.text) return where + QStringLiteral("\"%1\" against \"%2\"").arg(x.text, y.text);
      const double off = std::max({std::abs(x.left - y.left), std::abs(x.right - y.right), std::abs(x.top - y.top),
                                   std::abs(x.bottom - y.bottom)});
      if (off > tolerance)
        return where + QStringLiteral("\"%1\" at %2..%3 x %4..%5 pt against %6..%7 x %8..%9 pt")
                           .arg(x.text)
                           .arg(x.left)
                           .arg(x.right)
                           .arg(x.top)
                           .arg(x.bottom)
                           .arg(y.left)
                           .arg(y.right)
                           .arg(y.top)
                           .arg(y.bottom);
    }
  }
  return {};
}

}  // namespace pdfpages
