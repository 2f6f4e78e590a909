#pragma once
// The production design list, "Design data list": the designs registered for production in
// the production folder's "DesignData", as a tree of design files and their design numbers.
// Selecting a design number shows the record's data, the colour of the user thread of each
// colour block and a drawing of the design in those colours; "Delete" removes the record
// file. Modal, opened from the main window while production control is on.
//
// The list is read once when the window opens; deleting updates the tree without reading the
// folder again. A record that cannot be read when selected gets the "unreadable" picture and
// can only be deleted.

#include <QDialog>
#include <QImage>
#include <QString>

#include <optional>
#include <vector>

#include "common/protocol/transfer/ProductionRecords.h"
#include "lan/production/model/DesignDataList.h"
#include "lan/production/model/ProductionFolder.h"

class QFrame;
class QPushButton;
class QTableWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TDesignListForm : public QDialog {
  Q_OBJECT
 public:
  // The pictures of the tree's nodes.
  enum Picture { UnreadablePicture = 0, DesignFilePicture = 1, DesignNumberPicture = 2 };
  // Item data of a tree node: its Picture, and for a design number the record file's name.
  static constexpr int PictureRole = Qt::UserRole + 1;
  static constexpr int RecordFileRole = Qt::UserRole + 2;
  // Item data of a colour-grid cell: true for a block without thread (drawn hatched).
  static constexpr int NoThreadRole = Qt::UserRole + 3;

  static constexpr int DataRows = 8;
  static constexpr int DrawDelayMs = 100;

  TDesignListForm(ProductionFolder folder, QWidget* owner = nullptr);
  ~TDesignListForm() override;

  // The preview as last drawn (the paint box's size).
  const QImage& PreviewImage() const { return preview_; }

  QTreeWidget* DL_TreeView;
  QFrame* DrawFrame;
  QWidget* PrevPaintBox;
  QTableWidget* DC_StringGrid;
  QTableWidget* DP_StringGrid;
  QToolButton* DeleteBtn;
  QToolButton* SendBtn;
  QPushButton* Close;
  // Draws the selected record's design a moment after the selection (single shot).
  QTimer* DrawTimer;

 public slots:
  void DL_TreeViewChange(QTreeWidgetItem* node);
  void DeleteBtnClick();
  void CloseClick();
  void DrawTimerTimer();

 private:
  void BuildTree(const std::vector<DesignListEntry>& entries);
  void FillColorGrid(const DesignDataRecord* record);
  void DrawPreview(const DesignDataRecord* record);
  void ClearDataGrid();
  void SetPanelsShown(bool grids, bool frame);
  std::filesystem::path designDataFolder() const;

  ProductionFolder folder_;
  std::optional<DesignDataRecord> selected_;
  QImage preview_;
};
