#pragma once
// Where a folder tree shows the name of its current folder: the operator must be able to read it
// without scrolling.

#include <QAbstractItemView>
#include <QRect>
#include <QString>
#include <QTreeView>

namespace treetest {

// Empty when the current item's name (icon and text) lies whole inside the tree's view, or, for
// a name wider than the view, starts at the view's left edge; else where it lies instead.
// `sidewaysOnly` looks at the name's place across the view alone (its row may lie above or
// below the view).
inline QString nameOutOfView(QTreeView& tree, bool sidewaysOnly = false) {
  const QModelIndex index = tree.currentIndex();
  if (!index.isValid()) return QStringLiteral("no current item");
  const QRect cell = tree.visualRect(index);
  QRect view = tree.viewport()->rect();
  if (sidewaysOnly) {
    view.setTop(cell.top());
    view.setBottom(cell.bottom());
  }
  const QRect name(cell.left(), cell.top(), tree.sizeHintForIndex(index).width(), cell.height());
  const bool whole = name.width() <= view.width() ? view.contains(name)
                                                  : cell.left() >= 0 && cell.left() <= tree.indentation() &&
                                                        cell.top() >= view.top() && cell.bottom() <= view.bottom();
  if (whole) return {};
  return QStringLiteral("name of %1 at x %2..%3, y %4; view %5 x %6")
      .arg(index.data().toString())
      .arg(name.left())
      .arg(name.right())
      .arg(name.top())
      .arg(view.width())
      .arg(view.height());
}

}  // namespace treetest
