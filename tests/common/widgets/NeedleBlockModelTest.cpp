#include "common/widgets/NeedleBlockModel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>

#include "common/widgets/PaletteGrid.h"

namespace {

NeedleBlockRow row(int number, int colour, ColorChangeEntry entry) {
  NeedleBlockRow r;
  r.number = number;
  r.colour = colour;
  r.firstStitch = 120;
  r.entry = entry;
  return r;
}

QImage paintRow(const NeedleBlockModel& model, NeedleRowLayout layout, int index) {
  QImage image(300, NeedleBlockDelegate::RowHeight, QImage::Format_RGB32);
  image.fill(Qt::black);
  NeedleBlockDelegate delegate(layout);
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, 300, NeedleBlockDelegate::RowHeight);
  option.palette.setColor(QPalette::Base, QColor(0xFF, 0xFB, 0xF0));
  QPainter painter(&image);
  delegate.paint(&painter, option, model.index(index));
  return image;
}

}  // namespace

TEST(NeedleBlockModel, RowsAreTwentyFivePixelsHighWithSwatchAndSilverFrame) {
  NeedleBlockModel model;
  model.SetRows({row(1, 21, {0x03, 0x00}), row(2, 300, {0x83, 0x01})});
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.data(model.index(0)).toString(), QStringLiteral("120"));
  NeedleBlockDelegate delegate(NeedleRowLayout::NeedleSelection());
  QStyleOptionViewItem option;
  EXPECT_EQ(delegate.sizeHint(option, model.index(0)).height(), 25);

  struct Case {
    NeedleRowLayout layout;
    int swatchFrom, swatchTo;  // columns inside the swatch, clear of its text
    int beforeSwatch;
  };
  const QColor silver(0xC0, 0xC0, 0xC0);
  const QColor base(0xFF, 0xFB, 0xF0);
  for (const Case& c : {Case{NeedleRowLayout::NeedleSelection(), 39, 93, 36},
                        Case{NeedleRowLayout::FrameOut(), 49, 103, 46}}) {
    for (int index : {0, 1}) {
      const QImage image = paintRow(model, c.layout, index);
      // Colour numbers are drawn by their low eight bits: 300 is entry 44.
      const QColor swatch = toQColor(ThreadPalette[index == 0 ? 21 : 44]);
      EXPECT_EQ(QColor(image.pixel(c.swatchFrom, 23)), swatch);
      EXPECT_EQ(QColor(image.pixel(c.swatchTo, 23)), swatch);
      EXPECT_EQ(QColor(image.pixel(c.beforeSwatch, 23)), base);
      EXPECT_EQ(QColor(image.pixel(0, 0)), silver);
      EXPECT_EQ(QColor(image.pixel(299, 24)), silver);
      EXPECT_EQ(QColor(image.pixel(150, 24)), silver);
    }
  }
}

TEST(NeedleBlockModel, SameCountKeepsRowsOtherCountResets) {
  NeedleBlockModel model;
  model.SetRows({row(1, 1, {}), row(2, 2, {})});
  model.SetRows({row(1, 5, {0x01, 0}), row(2, 2, {})});
  EXPECT_EQ(model.Row(0)->colour, 5);
  model.SetRows({row(1, 1, {})});
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.Row(1), nullptr);
  EXPECT_EQ(model.Row(-1), nullptr);
}

// The frame-out list of a machine's colour changes draws its row numbers at 20 pixels with two
// blanks before a single digit and none before more, and "B " at the row's top; compared
// with the same texts drawn where that list puts them.
TEST(NeedleBlockModel, MachineFrameOutRowsDrawTheirNumbersAndBorerWhereThatListPutsThem) {
  struct Case {
    int number;
    ColorChangeEntry entry;
    const char* numberText;
  };
  const Case cases[] = {{7, {0x43, 0x00}, "  7"}, {12, {0x43, 0x00}, "12"}, {125, {0x43, 0x00}, "125"}};
  for (const Case& c : cases) {
    NeedleBlockModel model;
    NeedleBlockRow r = row(c.number, 21, c.entry);
    model.SetRows({r});
    const QImage drawn = paintRow(model, NeedleRowLayout::MachineFrameOut(), 0);

    QImage expected(300, NeedleBlockDelegate::RowHeight, QImage::Format_RGB32);
    expected.fill(Qt::black);
    {
      QStyleOptionViewItem option;
      option.palette.setColor(QPalette::Base, QColor(0xFF, 0xFB, 0xF0));
      QPainter painter(&expected);
      painter.fillRect(QRect(0, 0, 300, NeedleBlockDelegate::RowHeight), option.palette.base());
      QFont font = option.font;
      font.setBold(false);
      painter.setFont(font);
      painter.setPen(option.palette.text().color());
      painter.drawText(QRect(20, 2, 300, 25), Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(c.numberText));
      const ColorRef swatch = r.Swatch();
      painter.fillRect(QRect(QPoint(48, 0), QPoint(103, 24)), toQColor(swatch));
      font.setBold(true);
      painter.setFont(font);
      painter.setPen(toQColor(swatchTextColour(swatch, false)));
      painter.drawText(QRect(65, 0, 300, 25), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("B "));
    }
    EXPECT_EQ(drawn, expected) << "row " << c.number;
  }
}
