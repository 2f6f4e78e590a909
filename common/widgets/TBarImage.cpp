/*
 * A widget that draws a barcode into an image it owns and paints that image on itself. Most
 * property setters store their value and call PaintBar when the value can change the drawing.
 * PaintBar encodes the code (EncodeForPainting), lays it out with texts measured in the bar font
 * (Measure), and draws one of two pictures. DrawBitmap draws into picture_, then turns and mirrors
 * it; DrawMetafile builds an SVG in metafile_ together with a bitmap copy. barDisped_ records
 * whether the last paint produced a barcode, and with ClearOption a paint without one empties the
 * widget. While the clipboard watch is on and a handler is set, each clipboard change pastes the
 * first line of its text in as the code.
 */
#include "common/widgets/TBarImage.h"

#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cstdint>

using namespace barcode;

namespace {

// The pasted text is cut to this many characters after its first line is taken.
constexpr int MaxPastedLength = 256;

// Every picture uses this one 32-bit format, so remapped can read and write whole pixels as 32-bit
// words.
QImage::Format pictureFormat() { return QImage::Format_ARGB32_Premultiplied; }

// Gives a null image for a side that is zero, negative or over the limits. The area is multiplied
// in 64 bits, so two large sides cannot overflow int before the comparison. The transparent fill
// leaves every pixel that is not painted see-through.
QImage newPicture(int width, int height) {
  if (width <= 0 || height <= 0 || width > MaxPictureSide || height > MaxPictureSide ||
      std::int64_t{width} * height > MaxPictureArea)
    return QImage();
  QImage image(width, height, pictureFormat());
  image.fill(Qt::transparent);
  return image;
}

// BarRect's right and bottom lie one past the last pixel, while this QRect constructor takes
// inclusive corners. For example, left 0 and right 10 become columns 0 to 9, a width of 10.
QRect toQRect(const BarRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

// Gives #rrggbb; any alpha of the colour is dropped.
QString svgColour(const QColor& colour) { return colour.name(QColor::HexRgb); }

// Text for the scalable picture: XML has no place for control characters.
QString xmlEscaped(QString text) {
  // Control characters other than tab become U+FFFD, then toHtmlEscaped escapes the markup
  // characters.
  for (QChar& c : text)
    if (c.unicode() < 0x20 && c != QLatin1Char('\t')) c = QChar::ReplacementCharacter;
  return text.toHtmlEscaped();
}

// A picture of the same size with every pixel taken from the old one through `from`
// (new column, new row -> old column, old row).
template <typename From>
QImage remapped(const QImage& old, int width, int height, From from) {
  // `from` is called with the new row first and then the new column, and it returns the old column
  // first. The caller must pass a 32-bit image as `old`, as RotatePicture and MirrorPicture do by
  // converting first.
  QImage image(width, height, old.format());
  for (int i = 0; i < height; ++i) {
    auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(i));
    for (int j = 0; j < width; ++j) {
      const auto [column, oldRow] = from(i, j);
      row[j] = reinterpret_cast<const std::uint32_t*>(old.constScanLine(oldRow))[column];
    }
  }
  return image;
}

}  // namespace

// The default handler is ClipChanged, so a watched clipboard change pastes its text as the code.
TBarImage::TBarImage(QWidget* owner) : QWidget(owner) {
  SetOnClipChange([this] { ClipChanged(); });
}

// Turns the watch off, which disconnects from the clipboard's signal if the widget was connected.
TBarImage::~TBarImage() { SetClipWatch(false); }

// --- properties

void TBarImage::SetBarType(TBarTypes value) {
  barType_ = value;
  PaintBar();
}

void TBarImage::SetCode(const QString& value) {
  // The before and after signals both carry watch_, which is true only while ClipChanged pastes. A
  // receiver can tell from it that a clipboard change drove the new code.
  emit OnChangeCode(watch_);
  code_ = value;
  PaintBar();
  emit OnChangedCode(watch_);
}

void TBarImage::SetCommentUp(const QString& value) {
  commentUp_ = value;
  PaintBar();
}

void TBarImage::SetCommentUpLoc(TLocation value) {
  // The location only matters when there is an upper comment to place, so an empty comment skips
  // the repaint.
  commentUpLoc_ = value;
  if (!commentUp_.isEmpty()) PaintBar();
}

void TBarImage::SetCommentDown(const QString& value) {
  commentDown_ = value;
  PaintBar();
}

void TBarImage::SetCommentDownLoc(TLocation value) {
  commentDownLoc_ = value;
  if (!commentDown_.isEmpty()) PaintBar();
}

namespace {
QChar startStop(QChar value) {
  // Any character other than A to D becomes A.
  return value >= QLatin1Char('A') && value <= QLatin1Char('D') ? value : QLatin1Char('A');
}
}  // namespace

void TBarImage::SetStartChar(QChar value) {
  startChar_ = startStop(value);
  // The start character redraws NW7 and CODE128, while the stop character redraws NW7 only.
  if (barType_ == cbarNW7 || barType_ == cbarCODE128) PaintBar();
}

void TBarImage::SetStopChar(QChar value) {
  stopChar_ = startStop(value);
  if (barType_ == cbarNW7) PaintBar();
}

void TBarImage::SetCD(bool value) {
  cd_ = value;
  // Only these types have their drawing changed by the check-digit switch; for other types the
  // value is stored without a repaint.
  switch (barType_) {
    case cbarCODE39:
    case cbarNW7:
    case cbarITF:
    case cbarCTF:
    case cbarMATRIX:
    case cbarNEC:
      PaintBar();
      break;
    default:
      break;
  }
}

QString TBarImage::CDC() const {
  // Computed from encoded_, which EncodeForPainting resets and fills on each paint.
  if (workSymbol_.isEmpty()) return QString();
  return QString::fromStdU16String(checkCharacters(barType_, encoded_));
}

void TBarImage::SetScale(int value) {
  // For example, 0 becomes 1 and 15 becomes 10.
  scale_ = std::clamp(value, 1, 10);
  PaintBar();
}

void TBarImage::SetAngle(int value) {
  // Any other angle is ignored, without a repaint.
  if (value != 0 && value != 90 && value != 180 && value != 270) return;
  angle_ = value;
  PaintBar();
}

void TBarImage::SetReverse(bool value) {
  reverse_ = value;
  PaintBar();
}

void TBarImage::SetSymbolDisp(bool value) {
  symbolDisp_ = value;
  PaintBar();
}

void TBarImage::SetAutomatic(bool value) {
  automatic_ = value;
  if (barType_ == cbarCODE128) PaintBar();
}

void TBarImage::SetBarFont(const QFont* value) {
  // A null pointer, or the widget's own font passed back, changes nothing.
  if (!value || value == &barFont_) return;
  barFont_ = *value;
  if (symbolDisp_) PaintBar();
}

void TBarImage::SetTransparent(bool value) {
  // Transparency and match exclude each other: turning transparency on drops match and returns to
  // the bitmap picture, and SetMatch(true) turns transparency off.
  transparent_ = value;
  if (value) {
    match_ = false;
    barPicture_ = picBMP;
  }
  PaintBar();
}

void TBarImage::SetBarColor(const QColor& value) {
  barColor_ = value;
  PaintBar();
}

void TBarImage::SetBackColor(const QColor& value) {
  backColor_ = value;
  PaintBar();
}

void TBarImage::SetBarHeight(int value) {
  // DrawBitmap and DrawMetafile write the layout's bar height back into barHeight_, so the value
  // set here may be replaced on the next paint.
  barHeight_ = value;
  if (barType_ != cbarCUSTOMER) PaintBar();
}

void TBarImage::SetBarLeft(int value) {
  barLeft_ = value;
  PaintBar();
}

void TBarImage::SetBarTop(int value) {
  barTop_ = value;
  PaintBar();
}

void TBarImage::SetBarSpaceUp(int value) {
  spaceUp_ = std::max(value, 0);
  PaintBar();
}

void TBarImage::SetBarSpaceDown(int value) {
  spaceDown_ = std::max(value, 0);
  PaintBar();
}

void TBarImage::SetBarSpaceLeft(int value) {
  spaceLeft_ = std::max(value, 0);
  PaintBar();
}

void TBarImage::SetBarSpaceRight(int value) {
  spaceRight_ = std::max(value, 0);
  PaintBar();
}

void TBarImage::SetMatch(bool value) {
  match_ = value;
  if (!value) barPicture_ = picBMP;
  if (value) transparent_ = false;
  PaintBar();
}

void TBarImage::SetBarPicture(TPictures value) {
  // Only a matched widget may use the scalable picture; otherwise the picture is forced to a
  // bitmap and nothing is repainted.
  if (!match_) {
    barPicture_ = picBMP;
    return;
  }
  barPicture_ = value;
  PaintBar();
}

void TBarImage::SetElementRatio(int value) {
  elementRatio_ = std::clamp(value, 20, 30);
  if (isTwoWidthType(barType_)) PaintBar();
}

void TBarImage::SetBarEnabled(bool value) {
  // Turning painting off only stops later paints. Turning it back on repaints at once, using every
  // setting changed in between.
  if (!value) {
    barEnabled_ = false;
    return;
  }
  if (barEnabled_) return;
  barEnabled_ = true;
  PaintBar();
}

void TBarImage::SetClearOption(bool value) {
  // Turning the option on clears the widget at once when the last paint produced no barcode.
  if (!value) {
    clearOption_ = false;
    return;
  }
  if (clearOption_) return;
  clearOption_ = true;
  if (!barDisped_) Clear();
}

void TBarImage::SetBarFrame(int value) {
  barFrame_ = std::clamp(value, 0, 100);
  PaintBar();
}

void TBarImage::SetClipWatch(bool value) {
  // skip_ is set only when the watch goes from off to on. Joining the watch reports a change at
  // once (UpdateClipboardViewer), and ClipChanged swallows that first report, so whatever was
  // already on the clipboard is not pasted.
  skip_ = !clipWatch_ && value;
  clipWatch_ = value;
  UpdateClipboardViewer();
}

void TBarImage::SetOnClipChange(std::function<void()> handler) {
  // Setting or removing the handler can connect or disconnect the watch, as can SetClipWatch.
  onClipChange_ = std::move(handler);
  UpdateClipboardViewer();
}

// --- the picture

QImage& TBarImage::Canvas() {
  // Made at the widget's present size when missing; it stays null if that size is outside
  // newPicture's limits.
  if (picture_.isNull()) picture_ = newPicture(width(), height());
  return picture_;
}

void TBarImage::Clear() {
  barDisped_ = false;
  picture_ = QImage();
  metafile_.clear();
  update();
}

void TBarImage::paintEvent(QPaintEvent*) {
  // With no picture, nothing is painted, so the widget shows its parent through it.
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

void TBarImage::mouseReleaseEvent(QMouseEvent* event) {
  // A click counts only when the left button is released inside the widget.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit OnClick();
  QWidget::mouseReleaseEvent(event);
}

// --- painting

EncodeResult TBarImage::Encode() {
  EncodeInput input;
  input.barType = barType_;
  input.code = code_.toStdU16String();
  input.startChar = startChar_.unicode();
  input.stopChar = stopChar_.unicode();
  input.cd = cd_;
  input.automatic = automatic_;
  return encode(input);
}

void TBarImage::PaintBar() {
  // While painting is disabled, nothing is encoded and the present picture stays.
  if (!barEnabled_) return;
  emit OnPaintBar(watch_);
  if (picture_.isNull()) picture_ = newPicture(width(), height());
  if (barPicture_ == picBMP)
    DrawBitmap();
  else
    DrawMetafile();
  emit OnPaintedBar(watch_);
  // With ClearOption on, a paint that ended without a barcode leaves an empty widget instead of
  // the previous picture.
  if (!barDisped_ && clearOption_ && !barDebug_) Clear();
  update();
}

Layout TBarImage::Measure(const EncodeResult& encoded, int left, int top) {
  // Texts are measured for a 32-bit image device, not for the screen, like the pictures they are
  // drawn into.
  static const QImage device(1, 1, pictureFormat());
  const QFontMetrics metrics(barFont_, &device);
  const auto size = [&metrics](const QString& text) {
    // An empty text measures 0 by 0, so the layout gives it no room.
    return text.isEmpty() ? TextSize{} : TextSize{metrics.horizontalAdvance(text), metrics.height()};
  };
  LayoutInput input;
  input.barType = barType_;
  input.elements = encoded.elements;
  input.scale = scale_;
  input.elementRatio = elementRatio_;
  input.barHeight = barHeight_;
  input.barLeft = left;
  input.barTop = top;
  input.spaceUp = spaceUp_;
  input.spaceDown = spaceDown_;
  input.spaceLeft = spaceLeft_;
  input.spaceRight = spaceRight_;
  input.barFrame = barFrame_;
  input.commentUpLoc = commentUpLoc_;
  input.commentDownLoc = commentDownLoc_;
  if (symbolDisp_) input.symbol = size(QString::fromStdU16String(encoded.symbol));
  input.commentUp = size(commentUp_);
  input.commentDown = size(commentDown_);
  return layOut(input);
}

void TBarImage::PaintLayout(QPainter& painter, const Layout& layout) {
  painter.setPen(Qt::NoPen);
  for (const BarRect& bar : layout.bars) painter.fillRect(toQRect(bar), barColor_);
  for (const BarRect& side : layout.frame) painter.fillRect(toQRect(side), barColor_);
  painter.setFont(barFont_);
  painter.setPen(barColor_);
  const QFontMetrics metrics(barFont_, painter.device());
  const auto write = [&](const BarPoint& at, const QString& text) {
    // The layout places each text by its top; adding the ascent turns that into the baseline
    // drawText expects.
    if (!text.isEmpty()) painter.drawText(at.x, at.y + metrics.ascent(), text);
  };
  if (symbolDisp_) write(layout.symbolAt, symbol_);
  write(layout.commentUpAt, commentUp_);
  write(layout.commentDownAt, commentDown_);
}

// The first steps of both pictures: the code is encoded and its readable forms kept. False
// when nothing is to be drawn (no code, a code the symbology refuses, or the debug switch).
bool TBarImage::EncodeForPainting() {
  // Everything is reset before any early return, so a refused code leaves no stale symbol, check
  // number or SVG behind.
  barDisped_ = false;
  symbol_.clear();
  cdn_ = -1;
  metafile_.clear();
  // No check characters survive a code that is not encoded.
  encoded_ = EncodeResult{};
  if (code_.isEmpty()) return false;
  const EncodeResult encoded = Encode();
  // For CODE128, the start character the encoder chose is written back into startChar_.
  if (barType_ == cbarCODE128) startChar_ = QChar(encoded.startChar);
  // No elements means the symbology refused the code.
  if (encoded.elements.empty()) return false;
  encoded_ = encoded;
  symbol_ = QString::fromStdU16String(encoded.symbol);
  workSymbol_ = QString::fromStdU16String(encoded.workSymbol);
  cdn_ = encoded.cdn;
  // The debug switch counts as displayed, though nothing is drawn.
  if (barDebug_) {
    barDisped_ = true;
    return false;
  }
  return true;
}

void TBarImage::DrawBitmap() {
  if (!EncodeForPainting()) return;
  const EncodeResult encoded = encoded_;

  Layout layout = Measure(encoded, barLeft_, barTop_);
  // barHeight_ takes the layout's value even when the layout cannot be drawn.
  barHeight_ = layout.barHeight;
  if (!layout.drawable) return;

  if (!match_) {
    // The box goes where the turn that follows brings it to BarLeft, BarTop; the present
    // picture is turned back first.
    if (picture_.isNull()) return;
    // Without match, the picture keeps the widget's size. The position is chosen so that, after
    // the turn at the end, the barcode lands at BarLeft, BarTop. Turning by 360 minus the angle
    // undoes the last turn first. For example, at 90 degrees the picture is turned 270, and at 0
    // degrees the 360 turn does nothing.
    const BarPoint placed =
        placeForRotation(angle_, barLeft_, barTop_, layout.totalWidth, layout.totalHeight, width(), height());
    layout = Measure(encoded, placed.x, placed.y);
    if (!layout.drawable) return;
    RotatePicture(360 - angle_);
  } else {
    // With match, the widget grows to the barcode's right and bottom edges, checked in 64 bits
    // against the same limits as newPicture.
    const std::int64_t right = std::int64_t{barLeft_} + layout.totalWidth;
    const std::int64_t bottom = std::int64_t{barTop_} + layout.totalHeight;
    if (right <= 0 || bottom <= 0 || right > MaxPictureSide || bottom > MaxPictureSide ||
        right * bottom > MaxPictureArea)
      return;
    resize(static_cast<int>(right), static_cast<int>(bottom));
    QImage sized = newPicture(static_cast<int>(right), static_cast<int>(bottom));
    if (!picture_.isNull()) {
      QPainter copy(&sized);
      // Source mode copies the old pixels with their alpha, rather than blending them onto the
      // transparent new picture.
      copy.setCompositionMode(QPainter::CompositionMode_Source);
      copy.drawImage(0, 0, picture_);
    }
    picture_ = sized;
  }
  barWidth_ = layout.barWidth;
  barFrame_ = layout.barFrame;

  {
    QPainter painter(&picture_);
    if (!transparent_) {
      const BarRect& box = layout.box;
      // A matched picture is filled from the origin to the box's far corner; otherwise only the
      // box is filled, keeping the rest of the old picture.
      painter.fillRect(match_ ? QRect(0, 0, box.right, box.bottom) : toQRect(box), backColor_);
    }
    PaintLayout(painter, layout);
  }
  RotatePicture(angle_);
  if (!match_) show();
  barDisped_ = true;
}

void TBarImage::DrawMetafile() {
  if (!EncodeForPainting()) return;
  const EncodeResult encoded = encoded_;
  const Layout layout = Measure(encoded, barLeft_, barTop_);
  barHeight_ = layout.barHeight;
  if (!layout.drawable) return;
  const std::int64_t right = std::int64_t{barLeft_} + layout.totalWidth;
  const std::int64_t bottom = std::int64_t{barTop_} + layout.totalHeight;
  // The picture made below is one pixel wider and higher, so the sides must stay below the limit.
  // A right edge equal to MaxPictureSide would give a picture past newPicture's limit.
  if (right <= 0 || bottom <= 0 || right >= MaxPictureSide || bottom >= MaxPictureSide ||
      right * bottom > MaxPictureArea)
    return;
  const int w = static_cast<int>(right);
  const int h = static_cast<int>(bottom);
  resize(w, h);
  barWidth_ = layout.barWidth;
  barFrame_ = layout.barFrame;

  // The scalable picture: one rectangle per bar, the texts as text; one pixel wider and
  // higher than the control, as such pictures have always been.
  const QFontMetrics metrics(barFont_);
  // The SVG text takes the pixel size the font resolves to, which matches the bitmap's text.
  const QFontInfo info(barFont_);
  QString svg;
  const auto rect = [&svg](const BarRect& r, const QColor& colour) {
    svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
               .arg(r.left)
               .arg(r.top)
               .arg(r.right - r.left)
               .arg(r.bottom - r.top)
               .arg(svgColour(colour));
  };
  const auto text = [&](const BarPoint& at, const QString& value) {
    if (value.isEmpty()) return;
    svg += QStringLiteral("<text x=\"%1\" y=\"%2\" font-family=\"%3\" font-size=\"%4\" fill=\"%5\">%6</text>\n")
               .arg(at.x)
               .arg(at.y + metrics.ascent())
               .arg(xmlEscaped(barFont_.family()))
               .arg(info.pixelSize())
               .arg(svgColour(barColor_))
               .arg(xmlEscaped(value));
  };
  // arg fills every %1 and every %2, so the size appears both as width and height and in the
  // viewBox.
  svg += QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%1\" height=\"%2\" "
             "viewBox=\"0 0 %1 %2\">\n")
             .arg(w + 1)
             .arg(h + 1);
  // The SVG always has a background: the scalable picture needs match, and match turns
  // transparency off.
  rect({0, 0, w, h}, backColor_);
  for (const BarRect& bar : layout.bars) rect(bar, barColor_);
  for (const BarRect& side : layout.frame) rect(side, barColor_);
  if (symbolDisp_) text(layout.symbolAt, symbol_);
  text(layout.commentUpAt, commentUp_);
  text(layout.commentDownAt, commentDown_);
  svg += QStringLiteral("</svg>\n");
  metafile_ = svg.toUtf8();

  // The same drawing as a bitmap, for the screen and the clipboard's image.
  picture_ = newPicture(w + 1, h + 1);
  {
    QPainter painter(&picture_);
    painter.fillRect(QRect(0, 0, w, h), backColor_);
    PaintLayout(painter, layout);
  }
  barDisped_ = true;
}

void TBarImage::RotatePicture(int angle) {
  // Only bitmaps are turned; the scalable picture and its bitmap copy stay unturned.
  if (picture_.isNull() || barPicture_ != picBMP) return;
  const QImage old = picture_.convertToFormat(pictureFormat());
  const int W = old.width();
  const int H = old.height();
  switch (angle) {
    case 90:
      // The picture is turned clockwise. For example, with W 3 and H 2, new row 0, column 0 comes
      // from old column 0, row 1: the old bottom-left becomes the new top-left. The widget's width
      // and height swap with it.
      picture_ = remapped(old, H, W, [H](int i, int j) { return std::pair{i, H - 1 - j}; });
      resize(height(), width());
      break;
    case 180:
      picture_ = remapped(old, W, H, [W, H](int i, int j) { return std::pair{W - 1 - j, H - 1 - i}; });
      break;
    case 270:
      // The picture is turned counter-clockwise: new row 0, column 0 comes from old column W-1,
      // row 0, so the old top-right becomes the new top-left.
      picture_ = remapped(old, H, W, [W](int i, int j) { return std::pair{W - 1 - i, j}; });
      resize(height(), width());
      break;
    default:
      break;
  }
  // Mirroring follows every turn, including an angle of 0 or 360.
  update();
  MirrorPicture();
}

void TBarImage::MirrorPicture() {
  if (picture_.isNull() || barPicture_ != picBMP || !reverse_) return;
  const QImage old = picture_.convertToFormat(pictureFormat());
  const int W = old.width();
  // Flips left to right: new column j comes from old column W-1-j of the same row.
  picture_ = remapped(old, W, old.height(), [W](int i, int j) { return std::pair{W - 1 - j, i}; });
}

// --- UPC-A and UPC-E

void TBarImage::RepaintUPCA2E() {
  // Only a displayed 11-character UPC code is converted. If upcAToUpcE gives nothing, the code is
  // kept and barDisped_ is cleared.
  if (barType_ == cbarUPC && barDisped_ && code_.size() == 11) {
    const std::u16string upcE = upcAToUpcE(code_.toStdU16String());
    if (!upcE.empty()) {
      code_ = QString::fromStdU16String(upcE);
      PaintBar();
      return;
    }
  }
  barDisped_ = false;
}

void TBarImage::RepaintUPCE2A() {
  // The reverse: a displayed 7-character UPC-E code becomes UPC-A, and a code that does not
  // convert clears barDisped_.
  if (barType_ == cbarUPC && barDisped_ && code_.size() == 7) {
    const std::u16string upcA = upcEToUpcA(code_.toStdU16String());
    if (!upcA.empty()) {
      code_ = QString::fromStdU16String(upcA);
      PaintBar();
      return;
    }
  }
  barDisped_ = false;
}

// --- the clipboard

void TBarImage::CopyToClipboard() const {
  if (picture_.isNull()) return;
  auto* data = new QMimeData;
  data->setImageData(picture_);
  // The bitmap is always copied; the SVG is added only when the scalable picture was drawn.
  if (barPicture_ != picBMP && !metafile_.isEmpty()) data->setData(QStringLiteral("image/svg+xml"), metafile_);
  // The clipboard takes ownership of the mime data made above.
  QGuiApplication::clipboard()->setMimeData(data);
}

void TBarImage::PasteFromClipboard() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return;
  QString text = data->text();
  // The first line, whichever line break the copying program used.
  const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
  if (end >= 0) text.truncate(end);
  text.truncate(MaxPastedLength);
  // Empty or unchanged text is ignored, so no change signals are sent for it.
  if (!text.isEmpty() && text != code_) SetCode(text);
}

void TBarImage::UpdateClipboardViewer() {
  // The widget is connected only when both the watch is on and a handler is set.
  const bool wanted = clipWatch_ && static_cast<bool>(onClipChange_);
  // registered_ prevents connecting twice or disconnecting a signal that was never connected.
  if (wanted == registered_) return;
  registered_ = wanted;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!wanted) {
    disconnect(clipboard, &QClipboard::dataChanged, this, &TBarImage::ClipboardChanged);
    return;
  }
  connect(clipboard, &QClipboard::dataChanged, this, &TBarImage::ClipboardChanged);
  // Joining the watch is itself told as a change, at once.
  ClipboardChanged();
}

void TBarImage::ClipboardChanged() {
  if (onClipChange_) onClipChange_();
}

void TBarImage::ClipChanged() {
  if (skip_) {
    skip_ = false;
    return;
  }
  // watch_ is true only while this paste runs, so the signals of SetCode and PaintBar report the
  // clipboard as the cause.
  watch_ = true;
  PasteFromClipboard();
  watch_ = false;
}
