// The production report's printed page and its table model.
#include <gtest/gtest.h>

#include <QColor>
#include <QLine>

#include "common/formats/ProductionSummary.h"
#include "common/widgets/ProductionPrint.h"
#include "common/widgets/ProductionTableModel.h"

namespace {

// 10-point text at 600 pixels an inch: h = trunc(round(83.33) x 1.4) = 116.
constexpr PageMetrics Page{4800, 6600, 600};
constexpr int H = 116;

const PageItem* textAt(const std::vector<PageItem>& items, int left, int top) {
  for (const PageItem& item : items)
    if (item.kind == PageItem::Kind::Text && item.left == left && item.top == top) return &item;
  return nullptr;
}

}  // namespace

TEST(ProductionPrint, PageLayout) {
  ProductionPageTexts texts;
  texts.title = QStringLiteral("Production Data");
  texts.clock = QStringLiteral("14/12/2026  PM01:07:00");
  texts.stillTime = QStringLiteral("Still-time  120");
  texts.runningTime = QStringLiteral("Running time  480");
  texts.operatingRate = QStringLiteral("Operating rate  80.00");
  texts.headings = {QStringLiteral("Head"),        QStringLiteral("Production"),    QStringLiteral("Thread-break"),
                    QStringLiteral("Product./hr"), QStringLiteral("Product./8hrs"), QStringLiteral("Product/16hrs")};
  const std::vector<ProductionPrintRow> rows{{"1", "240", "5", "30.0000", "240.0000", "480.0000"},
                                            {"2", "200", "3", "25.0000", "200.0000", "400.0000"}};
  const std::vector<PageItem> items = layoutProductionPage(Page, 10, texts, rows);
  const struct {
    int x, y;
    const char* text;
  } expected[] = {
      {300, 2 * H, "Production Data"}, {4800 - 850, 3 * H, "14/12/2026  PM01:07:00"},
      {300, 6 * H, "Still-time  120"}, {300, 7 * H, "Running time  480"},
      {300, 8 * H, "Operating rate  80.00"}, {300, 10 * H, "Head"},
      {708, 10 * H, "Production"},     {2340, 10 * H, "Product/16hrs"},
      {300, 11 * H, "1"},              {2340, 11 * H, "480.0000"},
      {300, 12 * H, "2"},              {1116, 12 * H, "3"},
  };
  for (const auto& e : expected) {
    const PageItem* item = textAt(items, e.x, e.y);
    ASSERT_NE(item, nullptr) << e.text;
    EXPECT_EQ(item->text, QString::fromLatin1(e.text));
  }
  std::vector<QLine> rules;
  for (const PageItem& item : items)
    if (item.kind == PageItem::Kind::Line) rules.emplace_back(item.left, item.top, item.right, item.bottom);
  EXPECT_EQ(rules, (std::vector<QLine>{QLine(200, 5 * H, 4600, 5 * H), QLine(200, 35 * H, 4600, 35 * H)}));
}

TEST(ProductionTableModel, ReadOnlyRowsWithTheSchemasTitles) {
  const FixedWidthSchema schema = productionTextSchema({"Head", "Production", "Thread-break", "a", "b", "c"});
  FixedWidthTable table;
  table.rows = {{"1", "240", "5", "30.0000", "240.0000", "480.0000"}, {"2", "0", "0", "0.0000", "0.0000", "0.0000"}};
  ProductionTableModel model;
  EXPECT_EQ(model.rowCount(), 0);
  model.setTable(table, schema);
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.columnCount(), 6);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Production"));
  EXPECT_EQ(model.data(model.index(0, 3)).toString(), QStringLiteral("30.0000"));
  EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("2"));
  EXPECT_TRUE(model.data(model.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
  EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model.data(model.index(2, 0)).isValid());
  model.clear();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.columnCount(), 6);
}
