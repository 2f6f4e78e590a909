#pragma once
// The registration of a design for production, "Entry thread to pattern": the operator gives
// every colour block of the design open in the viewer a thread of the user thread list (a
// double-click in the thread grid assigns the selected thread to the selected block, "Auto
// Increment" then moves on to the next block), types a design number and presses "Design
// Entry", which writes the design's record "DesignData/<number>.dat" and its preview
// "DesignBMP/<number>.bmp" in the production folder. A design registered before comes back
// with its threads and number. The viewer opens the window modally from its ThreadColor button.
//
// Nothing is written before "Design Entry", and nothing at all without a production folder
// ("Design entry failure"). When a record of that number exists the operator is asked before
// anything is replaced; the record and the preview are each written whole or not at all.
// (The preview is written only after that question: written before it, as first drawn up, a
// Cancel left the old record beside another design's picture.)

#include <QDialog>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/core/BoundedRetry.h"
#include "common/formats/DesignDialogData.h"
#include "lan/production/model/DesignRegistration.h"
#include "lan/production/model/ProductionFolder.h"
#include "lan/production/model/UserThreadList.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class RegistrationPreviewBox;

class TEntryThreadToPattern : public QDialog {
  Q_OBJECT
 public:
  struct Host {
    // The production folder as it is set now.
    std::function<ProductionFolder()> folder;
    // Between tries of reading the thread list (another program may hold it for a moment).
    RetryWait wait;
    RetryClock clock;
    // The pick list of several registrations of the design: their design numbers in search
    // order; the index chosen. None installed: the first.
    std::function<std::size_t(QWidget* owner, const std::vector<std::string>& designNumbers)> chooseRecord;
  };

  static constexpr int ThreadRows = static_cast<int>(userthreads::EntryCount);
  enum ThreadColumn { ThreadNoColumn, ThreadColorColumn, ThreadCodeColumn, ThreadNumColumn, ThreadNameColumn,
                      ThreadColumnCount };
  enum PatternColumn { BlockNoColumn, BlockColorColumn, ListNoColumn, BlockCodeColumn, BlockThreadNumColumn,
                       PatternColumnCount };
  static constexpr int PreviewWidth = 280;
  static constexpr int PreviewHeight = 220;

  explicit TEntryThreadToPattern(Host host, QWidget* owner = nullptr);
  ~TEntryThreadToPattern() override;

  // Takes the viewer's design: looks for an earlier registration, fills the colour grid and
  // rebuilds the viewer's colour-block list and stitch copy. Called once, before the window is
  // shown; the design must outlive the window.
  void SetDesign(ThreadEntryDialogData& design);

  // The thread grid's row of thread n (1 to 1000), the colour grid's row of block k (from 1).
  static int threadRow(int thread) { return thread - 1; }
  static int blockRow(int block) { return block - 1; }

  // The preview as drawn into a picture of the given size (white where the design is not).
  QImage RenderPreview(int width, int height) const;
  // What the last search for an earlier registration answered.
  DesignRecordResult FoundResult() const { return found_; }

  QTableWidget* ThreadListStringGrid = nullptr;
  QTableWidget* PatternList = nullptr;
  RegistrationPreviewBox* PrevPaintBox = nullptr;
  QLineEdit* edDesignNumber = nullptr;
  QCheckBox* AutoIncrement = nullptr;
  QPushButton* SendButton = nullptr;

 public slots:
  void ThreadListStringGridDblClick();
  void ThreadListStringGridSelectCell();
  void edDesignNumberChange();
  void SendButtonClick();

 private:
  void buildControls();
  void fillThreadGrid();
  QString patternText(int row, int column) const;
  void setPatternText(int row, int column, const QString& text);
  std::vector<std::uint16_t> assignedThreads() const;
  // Shows the standard box; the button pressed.
  int showBox(int icon, const QString& caption, const QString& text, int buttons);
  bool writeRegistration(const ProductionFolder& folder, const std::string& designNo, const DesignDataRecord& record);
  void repaintAll();

  Host host_;
  std::unique_ptr<UserThreadTable> table_;
  ThreadEntryDialogData* design_ = nullptr;
  DesignRecordResult found_ = DesignRecordResult::NoFiles;
};
