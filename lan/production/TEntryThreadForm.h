#pragma once
// The editor of the user thread list, "Entry thread list": a grid of the 1000 entries (No.,
// colour swatch, code, thread number, name) under a heading row, and "Entry" (store the list
// and send its first page to every connected machine that is ready), "Delete(Line)" and
// "Close". The list lives in the production folder; without one the editor shows an empty
// list and stores nothing.
//
// Editing a code, number or name marks the row's entry in use; a colour chosen in the colour
// dialog alone does not. Storing decides each marked entry: kept when any of its fields holds
// something, else a free slot; unmarked rows are free slots whatever they show.

#include <QDialog>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/core/BoundedRetry.h"
#include "common/core/Bytes.h"
#include "lan/production/model/UserThreadList.h"

class QColorDialog;
class QPushButton;
class QTableWidget;

class TEntryThreadForm : public QDialog {
  Q_OBJECT
 public:
  // A connected machine as the editor sends to it.
  struct Machine {
    // Marks the machine busy, asks for its state and waits (the event loop running) at most
    // 3 s for 0, 4 or 64; the state then. The machine may have gone when it returns.
    std::function<int()> waitForState;
    // Marks the machine busy and sends it the frame; nothing when it has gone.
    std::function<void(ByteView frame)> send;
  };
  struct Host {
    // The list's file; none without a production folder.
    std::function<std::optional<std::filesystem::path>()> threadListFile;
    RetryWait wait;
    RetryClock clock;
    // How many machines are connected, and their windows' machines in the main window's order.
    std::function<int()> connectionCount;
    std::function<std::vector<Machine>()> machines;
    // The program's information box ("Machine is busy").
    std::function<void(QWidget* owner, const QString& text)> showInformation;
  };

  static constexpr int RowCount = static_cast<int>(userthreads::EntryCount);
  enum Column { NumberColumn, ColorColumn, CodeColumn, ThreadNumColumn, NameColumn, ColumnCount };

  explicit TEntryThreadForm(Host host, QWidget* owner = nullptr);
  ~TEntryThreadForm() override;

  // Copies the grid into the table and saves the list.
  void StoreGrid();
  const UserThreadTable& table() const { return *table_; }

  // Grid row of entry n (1 to 1000).
  static int rowOf(int entry) { return entry - 1; }

  // The colour a "Color" cell's text stands for (0x00BBGGRR); 6 when it is empty or no number.
  static std::uint32_t cellColour(const QString& text);

  QTableWidget* TL_SG;
  QPushButton* BitBtn1;
  QPushButton* DeleteList;
  QPushButton* Close;
  QColorDialog* ColorDialog;

 public slots:
  void EntryClick();
  void DeleteListClick();
  void CloseClick();
  void ThreadListStringGridDblClick(int row, int column);

 private:
  void buildControls();
  void fillGrid();
  // A code, number or name typed into row `row` (from 0).
  void TL_SGSetEditText(int row, const QString& text);

  Host host_;
  std::unique_ptr<UserThreadTable> table_;
  friend class ThreadCellDelegate;
};
