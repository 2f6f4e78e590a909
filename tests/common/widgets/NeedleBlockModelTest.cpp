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
