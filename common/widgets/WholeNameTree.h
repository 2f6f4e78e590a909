#pragma once
// Folder trees that never cut a folder's name short: the name column is as wide as the longest
// name shown and the tree scrolls sideways. A plain tree scrolled to a folder deep down shows the
// column's left edge, which leaves the folder's name out of view to the right: these trees bring
// the name into view whenever they scroll to a folder (opening on it, the selection moving to it)
// and keep it there while the folders around it are read in, until the operator scrolls sideways.

#include <QAbstractItemView>
#include <QPersistentModelIndex>
#include <QScrollBar>
#include <QTreeView>

// Sets `tree` up for whole names: every column as wide as its contents (a folder tree shows one).
void showWholeNames(QTreeView& tree);

// Scrolls `tree` sideways so that the name (icon and text) of the item at `index` is in view,
// with the expand mark before it when there is room; the name's start comes first when the name
// is wider than the view.
void bringNameIntoView(QTreeView& tree, const QModelIndex& index);

// Tree: QTreeView or a class derived from it.
template <class Tree>
class WholeNameTree : public Tree {
 public:
  explicit WholeNameTree(QWidget* parent = nullptr) : Tree(parent) {
    showWholeNames(*this);
    QObject::connect(this->horizontalScrollBar(), &QScrollBar::actionTriggered, this,
                     [this] { followed_ = QPersistentModelIndex(); });
  }

  void scrollTo(const QModelIndex& index,
                QAbstractItemView::ScrollHint hint = QAbstractItemView::EnsureVisible) override {
    Tree::scrollTo(index, hint);
    followed_ = index;
    bringNameIntoView(*this, index);
  }

 protected:
  // The name column grows as folders are read in, after the tree scrolled to the folder.
  void updateGeometries() override {
    Tree::updateGeometries();
    if (followed_.isValid()) bringNameIntoView(*this, followed_);
  }

 private:
  QPersistentModelIndex followed_;
};
