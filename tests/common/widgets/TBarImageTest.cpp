// The barcode picture as a real widget offscreen: its symbols read back by zbarimg and by a
// scan-line reader, the turn and mirror pixel rules, the placement in the control, the
// setters' rules, the clipboard and its watch, and the bounds on the picture's size.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>

#include <algorithm>
#include <string>
#include <vector>

#include "common/widgets/TBarImage.h"
#include "tests/support/BarcodeReading.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/TempFolder.h"

using namespace barcode;
using barcodetest::zbarDecode;

namespace {

QString folderOf(const TempFolder& dir) { return QString::fromStdString(dir.path().string()); }

// A symbol set up the way a label would print it: Match on, Scale 2, wide quiet zones.
struct Symbol {
  TBarImage image;
  int painted = 0;
  std::vector<bool> watches;

  explicit Symbol(TBarTypes type, const QString& code, int scale = 2) {
    QObject::connect(&image, &TBarImage::OnPaintedBar, [this](bool watch) {
      ++painted;
      watches.push_back(watch);
    });
    image.SetBarEnabled(false);
    image.SetBarType(type);
    image.SetScale(scale);
    image.SetMatch(true);
    image.SetBarHeight(80);
    image.SetBarSpaceLeft(15 * scale);
    image.SetBarSpaceRight(15 * scale);
    image.SetCode(code);
    image.SetBarEnabled(true);
  }
};

// Row of the bars' middle for a symbol drawn at the top of its picture (BarTop 0, no space up).
int barRow(const TBarImage& image) { return (image.BarHeight() - QFontMetrics(image.BarFont()).height()) / 2; }

// The 2-of-5 digit widths (n narrow, w wide) of the standards: 0..9.
const char* const TwoOfFive[] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                  "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};

std::string fiveBars(char digit) {
  std::string elements;
  for (const char* w = TwoOfFive[digit - '0']; *w; ++w) elements += *w == 'w' ? "30" : "10";
  return elements;
}

}  // namespace

TEST(TBarImage, ZbarReadsTheSymbologiesItKnows) {
  TempFolder dir;
  struct Row {
    TBarTypes type;
    const char* code;
    bool upc;
    const char* read;  // what the standard's readers give
  };
  const Row rows[] = {
      {cbarJAN, "490123456789", false, "4901234567894"},  // EAN-13, check digit 4
      {cbarJAN, "1234567", false, "12345670"},            // EAN-8, check digit 0
      {cbarUPC, "03600029145", true, "036000291452"},     // UPC-A, check digit 2
      {cbarUPC, "0425261", true, "04252614"},             // UPC-E of 04210000526, check digit 4
      {cbarCODE39, "ABC-12.$", false, "ABC-12.$"},
      {cbarNW7, "123456", false, "A123456A"},
      {cbarITF, "123456", false, "123456"},
      {cbarCODE93, "CODE-93", false, "CODE-93"},
      {cbarCODE128, "Abc12", false, "Abc12"},
      {cbarCODE128, "design01.tap", false, "design01.tap"},
  };
  for (const Row& row : rows) {
    Symbol symbol(row.type, QString::fromLatin1(row.code));
    ASSERT_TRUE(symbol.image.BarDisped()) << row.code;
    const auto read = zbarDecode(symbol.image.Picture(), folderOf(dir), row.upc);
    EXPECT_EQ(read.exitCode, 0) << row.code;
    EXPECT_EQ(read.text.toStdString(), row.read) << row.type;
    EXPECT_EQ(read.orientation.toStdString(), "UP") << row.code;
  }
}

TEST(TBarImage, CorruptedCode128IsNotRead) {
  TempFolder dir;
  Symbol symbol(cbarCODE128, QStringLiteral("CORRUPT1"));
  ASSERT_EQ(zbarDecode(symbol.image.Picture(), folderOf(dir)).text, QStringLiteral("CORRUPT1"));
  // One module (2 px) in the middle of the bars turned over: a character's widths no longer
  // add up, and the check value would not match either.
  QImage broken = symbol.image.Picture();
  const int x = broken.width() / 2;
  const int barsHeight = barRow(symbol.image) * 2;
  for (int y = 0; y < barsHeight; ++y)
    for (int dx = 0; dx < 2; ++dx)
      broken.setPixel(x + dx, y, barcodetest::dark(broken, x + dx, y) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  const auto read = zbarDecode(broken, folderOf(dir));
  EXPECT_EQ(read.exitCode, 4) << read.text.toStdString();
  EXPECT_TRUE(read.text.isEmpty());
}

TEST(TBarImage, TurnsAndMirrorReadInEveryOrientation) {
  TempFolder dir;
  struct Row {
    int angle;
    bool reverse;
    const char* orientation;
  };
  // Turned clockwise; a mirrored symbol reads from the right, like one turned half round.
  const Row rows[] = {{0, false, "UP"},    {90, false, "RIGHT"}, {180, false, "DOWN"},
                      {270, false, "LEFT"}, {0, true, "DOWN"},    {180, true, "UP"}};
  Symbol upright(cbarCODE128, QStringLiteral("TURN90"));
  const QSize size = upright.image.Picture().size();
  for (const Row& row : rows) {
    Symbol symbol(cbarCODE128, QStringLiteral("TURN90"));
    symbol.image.SetReverse(row.reverse);
    symbol.image.SetAngle(row.angle);
    const bool across = row.angle == 90 || row.angle == 270;
    EXPECT_EQ(symbol.image.Picture().size(), across ? size.transposed() : size) << row.angle;
    EXPECT_EQ(symbol.image.size(), across ? size.transposed() : size) << row.angle;
    const auto read = zbarDecode(symbol.image.Picture(), folderOf(dir));
    EXPECT_EQ(read.text, QStringLiteral("TURN90")) << row.angle << " " << row.reverse;
    EXPECT_EQ(read.orientation.toStdString(), row.orientation) << row.angle << " " << row.reverse;
  }
}

TEST(TBarImage, TurnAndMirrorMovePixelsExactly) {
  Symbol symbol(cbarCODE39, QStringLiteral("1"), 1);
  const QImage old = symbol.image.Picture();
  const int W = old.width();
  const int H = old.height();
  ASSERT_GT(W, 0);
  const auto check = [&](int angle, bool reverse, auto from) {
    symbol.image.SetReverse(reverse);
    symbol.image.SetAngle(angle);
    const QImage turned = symbol.image.Picture();
    int wrong = 0;
    for (int i = 0; i < turned.height(); ++i)
      for (int j = 0; j < turned.width(); ++j) {
        const auto [column, row] = from(i, j);
        if (turned.pixel(j, i) != old.pixel(column, row)) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << angle << " " << reverse;
  };
  // new (row i, column j) from old: 90 (row H-1-j, column i); 180 (row H-1-i, column W-1-j);
  // 270 (row j, column W-1-i); mirror (row i, column W-1-j).
  check(90, false, [&](int i, int j) { return std::pair{i, H - 1 - j}; });
  check(180, false, [&](int i, int j) { return std::pair{W - 1 - j, H - 1 - i}; });
  check(270, false, [&](int i, int j) { return std::pair{W - 1 - i, j}; });
  check(0, true, [&](int i, int j) { return std::pair{W - 1 - j, i}; });
  check(0, false, [&](int i, int j) { return std::pair{j, i}; });
  // Angles other than the four are ignored.
  symbol.image.SetAngle(45);
  EXPECT_EQ(symbol.image.Angle(), 0);
}

TEST(TBarImage, WithoutMatchTheBoxLandsAtBarLeftBarTopAfterTheTurn) {
  // Control 300 x 100; Code 39 "AB" at Scale 1: 4 characters of 13 px (their inter-character
  // spaces included) = 52 px of bars, 72 with the quiet zones, 40 high; box meant for (20, 5). The box's background is the only opaque
  // part of the picture.
  for (int angle : {0, 90, 180, 270}) {
    TBarImage image;
    image.resize(300, 100);
    image.SetBarEnabled(false);
    image.SetBarType(cbarCODE39);
    image.SetBarHeight(40);
    image.SetBarLeft(20);
    image.SetBarTop(5);
    image.SetAngle(angle);
    image.SetCode(QStringLiteral("AB"));
    image.hide();
    image.SetBarEnabled(true);
    ASSERT_TRUE(image.BarDisped()) << angle;
    EXPECT_FALSE(image.isHidden());
    EXPECT_EQ(image.BarWidth(), 52);
    const QImage& picture = image.Picture();
    ASSERT_EQ(picture.size(), QSize(300, 100)) << angle;
    const bool across = angle == 90 || angle == 270;
    const QRect expected(20, 5, across ? 40 : 72, across ? 72 : 40);
    int outside = 0;
    int inside = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 300; ++x) {
        const bool opaque = qAlpha(picture.pixel(x, y)) == 255;
        if (opaque && !expected.contains(x, y)) ++outside;
        if (opaque && expected.contains(x, y)) ++inside;
      }
    EXPECT_EQ(outside, 0) << angle;
    EXPECT_EQ(inside, expected.width() * expected.height()) << angle;
    EXPECT_EQ(image.BarLeft(), 20);
    EXPECT_EQ(image.BarTop(), 5);
  }
}

TEST(TBarImage, TransparentLeavesTheBackgroundUnpainted) {
  TBarImage image;
  image.resize(200, 60);
  image.SetBarEnabled(false);
  image.SetBarType(cbarCODE39);
  image.SetBarHeight(40);
  image.SetTransparent(true);
  image.SetCode(QStringLiteral("T"));
  image.SetBarEnabled(true);
  ASSERT_TRUE(image.BarDisped());
  const QImage& picture = image.Picture();
  // The quiet zone and the spaces between the bars stay clear; the bars are drawn.
  EXPECT_EQ(qAlpha(picture.pixel(5, 5)), 0);
  const std::string elements = barcodetest::scanElements(picture, 5, 1);
  EXPECT_EQ(elements.substr(0, 10), "1210303010");  // the start character
  EXPECT_EQ(qAlpha(picture.pixel(11, 5)), 0);      // the space after the first bar
  image.SetTransparent(false);
  EXPECT_EQ(QColor(image.Picture().pixel(5, 5)), QColor(Qt::white));
}

TEST(TBarImage, ScanLineReadsTheTwoOfFiveVariants) {
  // Element strings from the symbologies' tables: start, digits (+ check digit), stop.
  const auto ctf = [](const std::string& digits) {
    std::string e = "303010";
    for (char d : digits) e += fiveBars(d);
    return e + "30103";
  };
  const char* const matrix[] = {"103210", "301030", "121030", "321010", "103030",
                                "303010", "123010", "101230", "301210", "121210"};
  const char* const nec[] = {"321010", "101230", "103030", "103210", "121030",
                             "121210", "123010", "301030", "301210", "303010"};
  std::string matrixElements = "301010";
  std::string necElements = "3030";
  for (char d : std::string("90817")) {
    matrixElements += matrix[d - '0'];
    necElements += nec[d - '0'];
  }
  matrixElements += "30101";
  necElements += "123";
  std::string iata = "1010";
  // IATA always carries the check digit: 1234 -> 4x3 + 3 + 2x3 + 1 = 22 -> 8.
  for (char d : std::string("12348")) iata += fiveBars(d);
  iata += "301";

  struct Row {
    TBarTypes type;
    const char* code;
    int ratio;
    std::string elements;
  };
  const Row rows[] = {{cbarCTF, "1234567890", 20, ctf("1234567890")},
                      {cbarIATA, "1234", 20, iata},
                      {cbarMATRIX, "90817", 20, matrixElements},
                      {cbarNEC, "90817", 20, necElements}};
  for (const Row& row : rows) {
    Symbol symbol(row.type, QString::fromLatin1(row.code));
    symbol.image.SetElementRatio(row.ratio);
    ASSERT_TRUE(symbol.image.BarDisped()) << row.code;
    EXPECT_EQ(barcodetest::scanElements(symbol.image.Picture(), barRow(symbol.image), 2), row.elements)
        << row.type;
  }
  // A wide element at ratio 30 is three narrow ones: read with a 2 px module, '3' becomes a
  // 3-module bar ('5').
  Symbol wide(cbarCTF, QStringLiteral("0"));
  wide.image.SetElementRatio(30);
  EXPECT_EQ(barcodetest::scanElements(wide.image.Picture(), barRow(wide.image), 2), "505010" "1010505010" "50105");
}

TEST(TBarImage, CustomerBarcodeReadsBackByThirds) {
  // "1234567": seven digits, thirteen CC4, check CC8 (sum 210, 210 mod 19 = 1, 19 - 1 = 18).
  const char* const digits[] = {"702020", "707020", "703060", "307060", "706030",
                                "702070", "306070", "607030", "603070", "207070"};
  std::string expected = "007030";
  for (char d : std::string("1234567")) expected += digits[d - '0'];
  for (int i = 0; i < 13; ++i) expected += "203060";
  expected += "707070";
  expected += "307000";
  // Read from the first bar position to the last one.
  expected = expected.substr(2, expected.find_last_not_of('0') - 1);

  Symbol symbol(cbarCUSTOMER, QStringLiteral("1234567"));
  ASSERT_TRUE(symbol.image.BarDisped());
  EXPECT_EQ(barcodetest::scanCustomer(symbol.image.Picture(), 0, 2), expected);
  EXPECT_EQ(symbol.image.CDN(), 18);
  // Long bars are 6 x Scale = 12 pixels high; BarHeight is the bars and the symbol text.
  EXPECT_EQ(symbol.image.BarHeight(), 12 + QFontMetrics(symbol.image.BarFont()).height());
  const QImage& picture = symbol.image.Picture();
  int firstDark = -1;
  for (int x = 0; x < picture.width() && firstDark < 0; ++x)
    if (barcodetest::dark(picture, x, 1)) firstDark = x;
  ASSERT_GE(firstDark, 0);
  int height = 0;
  while (barcodetest::dark(picture, firstDark, height)) ++height;
  EXPECT_EQ(height, 12);
}

TEST(TBarImage, BarEnabledPaintsOnceWhenSwitchedOn) {
  TBarImage image;
  int painted = 0;
  int started = 0;
  QObject::connect(&image, &TBarImage::OnPaintedBar, [&] { ++painted; });
  QObject::connect(&image, &TBarImage::OnPaintBar, [&] { ++started; });
  image.SetMatch(true);
  EXPECT_EQ(painted, 1);
  image.SetBarEnabled(false);
  image.SetBarType(cbarCODE39);
  image.SetCode(QStringLiteral("OFF"));
  image.SetScale(3);
  EXPECT_EQ(painted, 1);
  EXPECT_FALSE(image.BarDisped());
  image.SetBarEnabled(true);
  EXPECT_EQ(painted, 2);
  EXPECT_EQ(started, 2);
  EXPECT_TRUE(image.BarDisped());
  image.SetBarEnabled(true);
  EXPECT_EQ(painted, 2);
}

TEST(TBarImage, SettersKeepTheirRules) {
  TBarImage image;
  EXPECT_EQ(image.BarType(), cbarJAN);
  EXPECT_EQ(image.BarHeight(), 105);
  EXPECT_EQ(image.BarSpaceLeft(), 10);
  EXPECT_EQ(image.BarSpaceRight(), 10);
  EXPECT_EQ(image.ElementRatio(), 20);
  EXPECT_EQ(image.CDN(), -1);
  EXPECT_TRUE(image.SymbolDisp());
  EXPECT_TRUE(image.Automatic());
  EXPECT_TRUE(image.BarEnabled());
  EXPECT_EQ(image.BarColor(), QColor(Qt::black));
  EXPECT_EQ(image.BackColor(), QColor(Qt::white));

  image.SetStartChar(QLatin1Char('E'));
  EXPECT_EQ(image.StartChar(), QLatin1Char('A'));
  image.SetStartChar(QLatin1Char('D'));
  EXPECT_EQ(image.StartChar(), QLatin1Char('D'));
  image.SetStopChar(QLatin1Char('a'));
  EXPECT_EQ(image.StopChar(), QLatin1Char('A'));
  image.SetBarSpaceUp(-4);
  image.SetBarSpaceDown(-1);
  image.SetBarSpaceLeft(-10);
  image.SetBarSpaceRight(-3);
  EXPECT_EQ(image.BarSpaceUp() + image.BarSpaceDown() + image.BarSpaceLeft() + image.BarSpaceRight(), 0);
  image.SetAngle(270);
  image.SetAngle(-90);
  EXPECT_EQ(image.Angle(), 270);

  // Code 128 sets the start character: the automatic choice, or A for one it has no set for.
  TBarImage code128;
  code128.SetBarType(cbarCODE128);
  code128.SetStartChar(QLatin1Char('D'));
  code128.SetCode(QStringLiteral("abc"));
  EXPECT_EQ(code128.StartChar(), QLatin1Char('B'));
  code128.SetAutomatic(false);
  code128.SetStartChar(QLatin1Char('D'));
  EXPECT_EQ(code128.StartChar(), QLatin1Char('A'));
  EXPECT_FALSE(code128.BarDisped());  // lower case is not in set A
  // Other types leave it alone.
  TBarImage jan;
  jan.SetStartChar(QLatin1Char('C'));
  jan.SetCode(QStringLiteral("490123456789"));
  EXPECT_EQ(jan.StartChar(), QLatin1Char('C'));

  // Transparent, Match and the picture kind hold each other in check.
  struct Row {
    bool match;
    bool transparent;
    TPictures picture;
    const char* step;
    bool matchAfter;
    bool transparentAfter;
    TPictures pictureAfter;
  };
  const Row rows[] = {
      {false, false, picBMP, "picture EMF", false, false, picBMP},
      {true, false, picBMP, "picture EMF", true, false, picEMF},
      {true, false, picWMF, "transparent", false, true, picBMP},
      {false, true, picBMP, "match", true, false, picBMP},
      {true, false, picEMF, "no match", false, false, picBMP},
  };
  for (const Row& row : rows) {
    TBarImage item;
    item.SetMatch(row.match);
    item.SetBarPicture(row.picture);
    item.SetTransparent(row.transparent);
    const std::string step = row.step;
    if (step == "picture EMF") item.SetBarPicture(picEMF);
    if (step == "transparent") item.SetTransparent(true);
    if (step == "match") item.SetMatch(true);
    if (step == "no match") item.SetMatch(false);
    EXPECT_EQ(item.Match(), row.matchAfter) << row.step;
    EXPECT_EQ(item.Transparent(), row.transparentAfter) << row.step;
    EXPECT_EQ(item.BarPicture(), row.pictureAfter) << row.step;
  }
}

TEST(TBarImage, CheckCharactersAndRaisedHeight) {
  Symbol checked(cbarCODE39, QStringLiteral("ABC"));
  checked.image.SetCD(true);
  // A 10 + B 11 + C 12 = 33: 'X'.
  EXPECT_EQ(checked.image.CDC(), QStringLiteral("X"));
  EXPECT_EQ(checked.image.CDN(), 33);
  checked.image.SetCD(false);
  EXPECT_EQ(checked.image.CDC(), QString());
  EXPECT_EQ(checked.image.CDN(), -1);
  // A code that is not encoded, or no code, has no check character (not the last one's).
  checked.image.SetCD(true);
  ASSERT_EQ(checked.image.CDC(), QStringLiteral("X"));
  checked.image.SetCode(QStringLiteral("abc"));
  EXPECT_FALSE(checked.image.BarDisped());
  EXPECT_EQ(checked.image.CDC(), QString());
  EXPECT_EQ(checked.image.CDN(), -1);
  checked.image.SetCode(QStringLiteral("ABC"));
  ASSERT_EQ(checked.image.CDC(), QStringLiteral("X"));
  checked.image.SetCode(QString());
  EXPECT_EQ(checked.image.CDC(), QString());

  // A bar height below the text + 6 is raised and kept.
  Symbol low(cbarCODE39, QStringLiteral("LOW"));
  const int th = QFontMetrics(low.image.BarFont()).height();
  low.image.SetBarHeight(2);
  EXPECT_EQ(low.image.BarHeight(), th + 6);
  EXPECT_EQ(low.image.Picture().height(), th + 6);
  // A frame too thick for the box is lowered and kept.
  low.image.SetBarFrame(100);
  EXPECT_EQ(low.image.BarFrame(), (th + 6) / 2 - 1);
  low.image.SetBarFrame(500);
  EXPECT_LE(low.image.BarFrame(), 100);
}

TEST(TBarImage, EmptyUnencodableAndTooLargeCodesDrawNothing) {
  TempFolder dir;
  // Empty code: nothing drawn, Symbol empty, CDN -1, BarLeft and BarTop untouched.
  {
    TBarImage image;
    image.SetMatch(true);
    image.SetBarLeft(7);
    image.SetBarTop(9);
    EXPECT_FALSE(image.BarDisped());
    EXPECT_TRUE(image.Symbol().isEmpty());
    EXPECT_EQ(image.CDN(), -1);
    EXPECT_EQ(image.BarLeft(), 7);
    EXPECT_EQ(image.BarTop(), 9);
  }
  // A code the symbology cannot encode: OnPaintedBar still fires, BarDisped false; with
  // ClearOption the picture is emptied.
  {
    Symbol symbol(cbarCODE39, QStringLiteral("GOOD"));
    ASSERT_TRUE(symbol.image.BarDisped());
    const int before = symbol.painted;
    symbol.image.SetCode(QStringLiteral("design01"));
    EXPECT_EQ(symbol.painted, before + 1);
    EXPECT_FALSE(symbol.image.BarDisped());
    EXPECT_FALSE(symbol.image.Picture().isNull());  // the old picture stays without ClearOption
    symbol.image.SetClearOption(true);
    EXPECT_TRUE(symbol.image.Picture().isNull());
    symbol.image.SetCode(QStringLiteral("bad"));
    EXPECT_TRUE(symbol.image.Picture().isNull());
  }
  // BarDebug: the code is encoded and counts as shown, nothing is drawn.
  {
    TBarImage image;
    image.SetMatch(true);
    image.SetBarDebug(true);
    image.SetBarType(cbarCODE39);
    image.SetCode(QStringLiteral("DEBUG"));
    EXPECT_TRUE(image.BarDisped());
    EXPECT_EQ(image.Symbol(), QStringLiteral("*DEBUG*"));
    EXPECT_EQ(image.BarWidth(), 0);
  }
  // Geometry beyond the largest picture: refused, not allocated.
  {
    Symbol symbol(cbarCODE39, QStringLiteral("FAR"));
    symbol.image.SetBarSpaceLeft(1'000'000'000);
    EXPECT_FALSE(symbol.image.BarDisped());
    symbol.image.SetBarSpaceLeft(10);
    EXPECT_TRUE(symbol.image.BarDisped());
    symbol.image.SetBarLeft(2'000'000'000);
    EXPECT_FALSE(symbol.image.BarDisped());
    symbol.image.SetBarLeft(0);
    symbol.image.SetBarHeight(2'147'483'000);
    EXPECT_FALSE(symbol.image.BarDisped());
  }
  {
    Symbol symbol(cbarCODE128, QString(256, QLatin1Char('A')), 10);
    EXPECT_FALSE(symbol.image.BarDisped());
    EXPECT_LE(symbol.image.Picture().width(), int{MaxPictureSide});
  }
}

TEST(TBarImage, PasteTakesTheFirstLine) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  struct Row {
    QString clipboard;
    QString code;
  };
  const Row rows[] = {{QStringLiteral("123\r\nmore"), QStringLiteral("123")},
                      {QStringLiteral("456\nmore"), QStringLiteral("456")},
                      {QString(300, QLatin1Char('7')), QString(256, QLatin1Char('7'))},
                      {QStringLiteral("\r\nsecond"), QStringLiteral("OLD")}};
  for (const Row& row : rows) {
    TBarImage image;
    image.SetCode(QStringLiteral("OLD"));
    clipboard->setText(row.clipboard);
    image.PasteFromClipboard();
    EXPECT_EQ(image.Code(), row.code) << row.clipboard.toStdString();
  }
  // The same text again: no events.
  TBarImage image;
  image.SetCode(QStringLiteral("SAME"));
  int changes = 0;
  QObject::connect(&image, &TBarImage::OnChangeCode, [&] { ++changes; });
  clipboard->setText(QStringLiteral("SAME"));
  image.PasteFromClipboard();
  EXPECT_EQ(changes, 0);
  // No text on the clipboard: unchanged.
  auto* picture = new QMimeData;
  picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
  clipboard->setMimeData(picture);
  image.PasteFromClipboard();
  EXPECT_EQ(image.Code(), QStringLiteral("SAME"));
}

TEST(TBarImage, ClipboardWatchPastesLaterCopies) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(QStringLiteral("BEFORE"));
  TBarImage image;
  image.SetBarType(cbarCODE39);
  std::vector<bool> watches;
  QObject::connect(&image, &TBarImage::OnChangedCode, [&](bool watch) { watches.push_back(watch); });
  image.SetClipWatch(true);
  // Joining the watch is not a copy: what the clipboard held before stays out.
  QCoreApplication::processEvents();
  EXPECT_TRUE(image.Code().isEmpty());
  clipboard->setText(QStringLiteral("WATCHED"));
  ASSERT_TRUE(formtest::waitFor([&] { return image.Code() == QStringLiteral("WATCHED"); }));
  EXPECT_EQ(watches, std::vector<bool>{true});
  EXPECT_TRUE(image.BarDisped());
  // Off: copies are left alone; a manual assignment passes watch false.
  image.SetClipWatch(false);
  clipboard->setText(QStringLiteral("IGNORED"));
  QCoreApplication::processEvents();
  EXPECT_EQ(image.Code(), QStringLiteral("WATCHED"));
  image.SetCode(QStringLiteral("HAND"));
  EXPECT_EQ(watches, (std::vector<bool>{true, false}));
  // Without a handler there is no watch.
  image.SetOnClipChange(nullptr);
  image.SetClipWatch(true);
  clipboard->setText(QStringLiteral("NOHANDLER"));
  QCoreApplication::processEvents();
  EXPECT_EQ(image.Code(), QStringLiteral("HAND"));
}

TEST(TBarImage, CopiedPictureAndScalablePictureRead) {
  TempFolder dir;
  Symbol symbol(cbarCODE128, QStringLiteral("COPY128"));
  symbol.image.CopyToClipboard();
  const QImage copied = QGuiApplication::clipboard()->image();
  EXPECT_EQ(zbarDecode(copied, folderOf(dir)).text, QStringLiteral("COPY128"));
  EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/svg+xml")));

  // The scalable picture: rectangles only, one a bar and one for the background, one pixel
  // wider and higher than the control; drawn by hand here and read back.
  symbol.image.SetBarPicture(picEMF);
  ASSERT_TRUE(symbol.image.BarDisped());
  const QString svg = QString::fromUtf8(symbol.image.Metafile());
  const auto size = QRegularExpression(QStringLiteral("<svg[^>]* width=\"(\\d+)\" height=\"(\\d+)\"")).match(svg);
  ASSERT_TRUE(size.hasMatch());
  EXPECT_EQ(size.captured(1).toInt(), symbol.image.width() + 1);
  EXPECT_EQ(size.captured(2).toInt(), symbol.image.height() + 1);
  QImage drawn(size.captured(1).toInt(), size.captured(2).toInt(), QImage::Format_RGB32);
  drawn.fill(Qt::white);
  QPainter painter(&drawn);
  int rects = 0;
  auto it = QRegularExpression(
                QStringLiteral("<rect x=\"(-?\\d+)\" y=\"(-?\\d+)\" width=\"(\\d+)\" height=\"(\\d+)\" fill=\"(#\\w+)\"/>"))
                .globalMatch(svg);
  while (it.hasNext()) {
    const auto m = it.next();
    painter.fillRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                     QColor(m.captured(5)));
    ++rects;
  }
  painter.end();
  // One rectangle a bar, as many as the bitmap shows, and the background.
  const std::string elements = barcodetest::scanElements(symbol.image.Picture(), barRow(symbol.image), 2);
  EXPECT_EQ(rects, 1 + std::count_if(elements.begin(), elements.end(), [](char e) { return (e - '0') % 2 == 1; }));
  EXPECT_TRUE(svg.contains(QStringLiteral(">COPY128</text>")));
  EXPECT_EQ(zbarDecode(drawn, folderOf(dir)).text, QStringLiteral("COPY128"));
  symbol.image.CopyToClipboard();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  EXPECT_EQ(data->data(QStringLiteral("image/svg+xml")), symbol.image.Metafile());
  EXPECT_EQ(zbarDecode(QGuiApplication::clipboard()->image(), folderOf(dir)).text, QStringLiteral("COPY128"));
}

TEST(TBarImage, UpcAToUpcEAndBack) {
  TempFolder dir;
  Symbol symbol(cbarUPC, QStringLiteral("04210000526"));
  ASSERT_TRUE(symbol.image.BarDisped());
  int changes = 0;
  QObject::connect(&symbol.image, &TBarImage::OnChangeCode, [&] { ++changes; });
  symbol.image.RepaintUPCA2E();
  EXPECT_EQ(symbol.image.Code(), QStringLiteral("0425261"));
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(zbarDecode(symbol.image.Picture(), folderOf(dir), true).text, QStringLiteral("04252614"));
  symbol.image.RepaintUPCE2A();
  EXPECT_EQ(symbol.image.Code(), QStringLiteral("04210000526"));
  EXPECT_TRUE(symbol.image.BarDisped());
  // Wrong length, or not UPC: BarDisped false, Code kept.
  symbol.image.RepaintUPCE2A();
  EXPECT_FALSE(symbol.image.BarDisped());
  EXPECT_EQ(symbol.image.Code(), QStringLiteral("04210000526"));
  Symbol other(cbarCODE39, QStringLiteral("04210000526"));
  other.image.RepaintUPCA2E();
  EXPECT_FALSE(other.image.BarDisped());
  EXPECT_EQ(other.image.Code(), QStringLiteral("04210000526"));
}
