#pragma once
// The simple edit panel both programs show beside a design: the data search (Before, Next, the
// values of the record at the edit cursor), the search method, the four record edits and the
// button that ends the editor. The panel only holds the controls; the window that shows it binds
// them to its edit session. Each program gives its own texts and object names (the policy).

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

// The search methods in the order of the "Method" items: "Change" 0x81, "Jump" 0x82,
// "Start /End" 0x80, "1" 0, "10" 1, "100" 2, "1000" 3.
inline constexpr int SearchMethodItemCount = 7;
inline constexpr int FirstStepSearchItem = 3;  // "1", selected at creation
// The method of an item; the one-stitch step for an item outside the list.
std::uint8_t SearchMethodOfItem(int item);
// The item that shows a method; nullopt for a byte that is none of the seven.
std::optional<int> SearchItemOfMethod(std::uint8_t method);

struct SimpleEditPanelTexts {
  int width = 138;
  QString dataSearch;    // the search group
  QString before;        // hint of the backward arrow
  QString next;          // hint of the forward arrow
  QString stitch;        // captions of the four value lines
  QString function;
  QString x;
  QString y;
  const char* functionValueName = "lbFunction";  // object name of the function value label
  QString method;      // the method group
  QString methodHint;  // empty: none
  std::array<QString, 3> kindItems;  // "Change", "Jump", "Start /End"
  QString functionTitle;  // the label over the edit buttons
  QString change, insert, erase, null;
  QString changeHint, insertHint, eraseHint, nullHint;  // empty: none
  QString close;
  QString closeHint;  // empty: none
};

class SimpleEditPanel : public QWidget {
  Q_OBJECT

 public:
  explicit SimpleEditPanel(const SimpleEditPanelTexts& texts, QWidget* parent = nullptr);

  QToolButton* tbtnSearchLeft = nullptr;
  QToolButton* tbtnSearchNext = nullptr;
  QLabel* lbCurrentNumber = nullptr;
  QLabel* lbFunction = nullptr;
  QLabel* lbThreadX = nullptr;
  QLabel* lbThreadY = nullptr;
  QGroupBox* rgpSearchData = nullptr;
  QButtonGroup* rgpSearchDataItems = nullptr;
  QWidget* pnlEditFunction = nullptr;
  QToolButton* spbChange = nullptr;
  QToolButton* spbInsert = nullptr;
  QToolButton* spbDelete = nullptr;
  QToolButton* spbNull = nullptr;
  QPushButton* btnEditReturn = nullptr;

  // The selected method (the one-stitch step before any choice).
  std::uint8_t SelectedMethod() const;
  // Selects the item of `method`; a byte of no item leaves the selection as it is.
  void ShowMethod(std::uint8_t method);
  // The four edit buttons.
  void EnableFunctions(bool on);
  // Every control of the panel.
  void EnableAll(bool on);
  // The four value labels.
  void ShowValues(const QString& number, const QString& function, const QString& x, const QString& y);
};
