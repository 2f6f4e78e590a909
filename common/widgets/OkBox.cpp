#include "common/widgets/OkBox.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

#include <algorithm>

#include "common/widgets/FormSupport.h"

namespace {
constexpr int LabelTop = 20;
constexpr int ButtonHeight = 25;
constexpr int GapBelowLabel = 15;
constexpr int BottomMargin = 15;
// The text's margin on each side of the box.
constexpr int SideMargins = 50;
// Room left on each side of a box as wide as the screen, for the window's frame.
constexpr int ScreenEdge = 10;
}  // namespace

QString wrappedToWidth(const QString& text, const QFontMetrics& metrics, int width) {
  QStringList lines;
  for (QString rest : text.split(QLatin1Char('\n'))) {
    while (metrics.horizontalAdvance(rest) > width) {
      // The longest start that fits, at least one character (two halves of a surrogate pair stay together).
      qsizetype low = 1;
      qsizetype high = rest.size();
      while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(rest.left(middle)) <= width)
          low = middle;
        else
          high = middle - 1;
      }
      qsizetype cut = low;
      if (rest.at(cut).isLowSurrogate()) cut = cut > 1 ? cut - 1 : cut + 1;
      if (!rest.at(cut).isSpace()) {
        for (qsizetype i = cut; i > 0; --i) {
          if (rest.at(i - 1).isSpace() || rest.at(i - 1) == QLatin1Char('/')) {
            cut = i;
            break;
          }
        }
      }
      QString line = rest.left(cut);
      while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
      lines << line;
      rest = rest.mid(cut);
      while (!rest.isEmpty() && rest.front().isSpace()) rest.remove(0, 1);
    }
    lines << rest;
  }
  return lines.join(QLatin1Char('\n'));
}

OkBox::OkBox(QWidget* owner) : QDialog(owner) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  lblMessage = new QLabel(this);
  lblMessage->setObjectName(QStringLiteral("lblMessage"));
  lblMessage->setTextFormat(Qt::PlainText);

  btnOk = new QPushButton(QStringLiteral("OK"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnOk->resize(ButtonWidth, ButtonHeight);
  connect(btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });

  SetMessage(windowTitle(), QString());
}

void OkBox::SetMessage(const QString& caption, const QString& text) {
  setWindowTitle(caption);
  // A text wider than the screen (a long path) is wrapped to it: the box is never wider than
  // the screen it shows on, and every word of it can be read.
  const QScreen* shownOn = screen();
  const int widest = shownOn ? shownOn->availableGeometry().width() - 2 * ScreenEdge - SideMargins : 0;
  lblMessage->setText(shownOn ? wrappedToWidth(text, lblMessage->fontMetrics(),
                                               std::max(widest, MinimumWidth - SideMargins))
                              : text);
  lblMessage->setAccessibleName(text);
  lblMessage->adjustSize();

  const int labelWidth = lblMessage->width();
  const int boxWidth = std::max(labelWidth + SideMargins, MinimumWidth);
  lblMessage->move((boxWidth - labelWidth) / 2, LabelTop);

  // The designed height holds one line; a longer text makes the box taller rather than
  // hiding the button.
  const int buttonTop = std::max(DesignHeight - BottomMargin - ButtonHeight,
                                 LabelTop + lblMessage->height() + GapBelowLabel);
  btnOk->move(boxWidth / 2 - ButtonWidth / 2, buttonTop);
  setFixedSize(boxWidth, buttonTop + ButtonHeight + BottomMargin);
}
