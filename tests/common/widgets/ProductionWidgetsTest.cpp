// The production report's table model.
#include <gtest/gtest.h>

#include "common/formats/ProductionSummary.h"
#include "common/widgets/ProductionTableModel.h"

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
