#pragma once
// The browser's list: one row per listed item with the columns "Name", "Size", "Date" and
// "Attribute". Dragging rows hands over the browser's own list of design paths (never text:
// a path is never rebuilt from words).

#include <QSize>
#include <QStandardItemModel>

class PatternItemModel : public QStandardItemModel {
  Q_OBJECT

 public:
  static constexpr int PathRole = Qt::UserRole + 1;
  static constexpr int FolderRole = Qt::UserRole + 2;
  static constexpr int ThumbnailRole = Qt::UserRole + 3;  // true once the item shows its thumbnail

  explicit PatternItemModel(QObject* parent = nullptr);

  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // The place every name gets when the items stand in a grid (the icon view): each name is
  // shown within its whole cell, whatever the first item's name. Invalid: each item's own size.
  void setItemCell(const QSize& cell) { itemCell_ = cell; }

 private:
  QSize itemCell_;
};
