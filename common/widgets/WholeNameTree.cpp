/*
 * Sets a tree up to show whole names and scrolls it sideways to one item's name; the WholeNameTree
 * template calls these from its constructor, scrollTo and updateGeometries.
 */
#include "common/widgets/WholeNameTree.h"

#include <QHeaderView>

void showWholeNames(QTreeView& tree) {
  tree.header()->setStretchLastSection(false);
  tree.header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  tree.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  tree.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  tree.setTextElideMode(Qt::ElideNone);
}

void bringNameIntoView(QTreeView& tree, const QModelIndex& index) {
  if (!index.isValid()) return;
  const QRect cell = tree.visualRect(index);
  if (!cell.isValid()) return;
  const int view = tree.viewport()->width();
  const int start = cell.left() - tree.indentation();
  const int end = cell.left() + tree.sizeHintForIndex(index).width();
  int shift = 0;
  // A name wider than the view puts its start at the left edge. Example: left 40, indentation 20,
  // hint width 300, view 200 gives a span of 320, so the shift is 40.
  if (end - start > view)
    shift = cell.left();
  else if (start < 0)
    shift = start;
  else if (end > view)
    shift = end - view;
  if (shift != 0) tree.horizontalScrollBar()->setValue(tree.horizontalScrollBar()->value() + shift);
}
