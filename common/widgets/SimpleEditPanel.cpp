/*
 * Builds the panel's controls in one fixed-width vertical column: the search group (two arrow
 * buttons above four caption and value rows), the radio group of search methods, a two-by-two grid
 * of edit buttons, and the closing push button, followed by a stretch. Each control is kept in a
 * public member, so the window that shows the panel can connect them; the other methods only read
 * or set those controls. One table ties the radio items to method bytes. A button's id in the
 * group is its index in that table, so SelectedMethod and ShowMethod convert through
 * SearchMethodOfItem and SearchItemOfMethod.
 */
#include "common/widgets/SimpleEditPanel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

#include "common/formats/EditSession.h"

namespace {

// Index is the radio button's id and the item's position in the constructor's caption array. If
// the order here and the captions differ, a selected caption reports another method.
constexpr std::array<std::uint8_t, SearchMethodItemCount> MethodOfItem = {
    SearchMethod::ColourChange, SearchMethod::Jump,    SearchMethod::StartEnd, SearchMethod::Step1,
    SearchMethod::Step10,       SearchMethod::Step100, SearchMethod::Step1000};

// Sets the same text as tool tip and status tip. An empty hint sets neither, so the widget keeps
// whatever tips it already had.
void giveHint(QWidget* widget, const QString& hint) {
  if (hint.isEmpty()) return;
  widget->setToolTip(hint);
  widget->setStatusTip(hint);
}

// The button shows text only and may widen but not grow taller, so the edit buttons share their
// grid's width. Its text is also its accessible name.
QToolButton* editButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(text);
  button->setAccessibleName(text);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  giveHint(button, hint);
  return button;
}

// An arrow button has no text, so its hint is also the name a screen reader gives it. Unlike
// giveHint, the hint is set here even when empty.
QToolButton* searchButton(QWidget* parent, const char* name, Qt::ArrowType arrow, const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setArrowType(arrow);
  button->setToolTip(hint);
  button->setStatusTip(hint);
  button->setAccessibleName(hint);
  return button;
}

}  // namespace

// Any id outside 0 to 6 falls back to the one-stitch step. This includes the -1 that
// QButtonGroup::checkedId gives when no button is checked.
std::uint8_t SearchMethodOfItem(int item) {
  if (item < 0 || item >= SearchMethodItemCount) return SearchMethod::Step1;
  return MethodOfItem[static_cast<std::size_t>(item)];
}

// Walks the seven table entries and returns the first item whose byte matches.
std::optional<int> SearchItemOfMethod(std::uint8_t method) {
  for (int item = 0; item < SearchMethodItemCount; ++item)
    if (MethodOfItem[static_cast<std::size_t>(item)] == method) return item;
  return std::nullopt;
}

SimpleEditPanel::SimpleEditPanel(const SimpleEditPanelTexts& texts, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("editMainPanel"));
  setFixedWidth(texts.width);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(2, 4, 2, 4);

  auto* search = new QGroupBox(texts.dataSearch, this);
  search->setObjectName(QStringLiteral("gbxSearch"));
  auto* searchGrid = new QGridLayout(search);
  searchGrid->setContentsMargins(4, 4, 4, 4);
  searchGrid->setHorizontalSpacing(2);
  // Only column 1 stretches: the right arrow and the value labels take the spare width, while the
  // captions keep their natural width.
  searchGrid->setColumnStretch(1, 1);
  tbtnSearchLeft = searchButton(search, "tbtnSearchLeft", Qt::LeftArrow, texts.before);
  tbtnSearchNext = searchButton(search, "tbtnSearchNext", Qt::RightArrow, texts.next);
  searchGrid->addWidget(tbtnSearchLeft, 0, 0);
  searchGrid->addWidget(tbtnSearchNext, 0, 1);
  // Binds a caption, the member that receives its value label, and that label's object name. The
  // reference and pointer are only used inside the loop below, while `texts` and `this` are alive.
  struct ValueLine {
    const QString& caption;
    QLabel** value;
    const char* name;
  };
  // Only the function line takes its object name from the texts, so each program can choose it;
  // the other three names are fixed.
  const ValueLine lines[] = {{texts.stitch, &lbCurrentNumber, "lbCurrentNumber"},
                             {texts.function, &lbFunction, texts.functionValueName},
                             {texts.x, &lbThreadX, "lbThreadX"},
                             {texts.y, &lbThreadY, "lbThreadY"}};
  // Row 0 holds the two arrows, so the four value lines fill rows 1 to 4.
  int row = 1;
  for (const ValueLine& line : lines) {
    auto* caption = new QLabel(line.caption, search);
    auto* value = new QLabel(QStringLiteral("-"), search);
    value->setObjectName(QString::fromLatin1(line.name));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for the widest value, "-12.1" or "jump".
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("-12.1 ")));
    // The value is what a screen reader reads as the label's name; its caption describes it.
    value->setAccessibleDescription(line.caption);
    searchGrid->addWidget(caption, row, 0);
    searchGrid->addWidget(value, row, 1);
    *line.value = value;
    ++row;
  }
  column->addWidget(search);

  rgpSearchData = new QGroupBox(texts.method, this);
  rgpSearchData->setObjectName(QStringLiteral("rgpSearchData"));
  giveHint(rgpSearchData, texts.methodHint);
  auto* methods = new QVBoxLayout(rgpSearchData);
  rgpSearchDataItems = new QButtonGroup(rgpSearchData);
  // The first three captions come from the program; the step sizes are fixed numerals matching
  // Step1 to Step1000 in MethodOfItem.
  const QString items[SearchMethodItemCount] = {
      texts.kindItems[0],  texts.kindItems[1],  texts.kindItems[2],   QStringLiteral("1"),
      QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("1000")};
  for (int id = 0; id < SearchMethodItemCount; ++id) {
    auto* item = new QRadioButton(items[id], rgpSearchData);
    // A QButtonGroup is exclusive by default. Checking item 3 here means SelectedMethod gives the
    // one-stitch step before the operator picks anything.
    item->setChecked(id == FirstStepSearchItem);
    rgpSearchDataItems->addButton(item, id);
    methods->addWidget(item);
  }
  column->addWidget(rgpSearchData);

  pnlEditFunction = new QWidget(this);
  pnlEditFunction->setObjectName(QStringLiteral("pnlEditFunction"));
  auto* functions = new QVBoxLayout(pnlEditFunction);
  functions->setContentsMargins(0, 0, 0, 0);
  functions->addWidget(new QLabel(texts.functionTitle, pnlEditFunction));
  // The grid is made without a parent; addLayout below adopts it into the function panel's layout.
  auto* edits = new QGridLayout;
  spbChange = editButton(pnlEditFunction, "spbChange", texts.change, texts.changeHint);
  spbInsert = editButton(pnlEditFunction, "spbInsert", texts.insert, texts.insertHint);
  spbDelete = editButton(pnlEditFunction, "spbDelete", texts.erase, texts.eraseHint);
  spbNull = editButton(pnlEditFunction, "spbNull", texts.null, texts.nullHint);
  edits->addWidget(spbChange, 0, 0);
  edits->addWidget(spbInsert, 0, 1);
  edits->addWidget(spbDelete, 1, 0);
  edits->addWidget(spbNull, 1, 1);
  functions->addLayout(edits);
  column->addWidget(pnlEditFunction);

  btnEditReturn = new QPushButton(texts.close, this);
  btnEditReturn->setObjectName(QStringLiteral("btnEditReturn"));
  // Keeps the button from becoming a dialog's default button when it takes focus, so Enter does
  // not close the editor by accident.
  btnEditReturn->setAutoDefault(false);
  giveHint(btnEditReturn, texts.closeHint);
  column->addWidget(btnEditReturn);
  // The stretch takes the leftover height, keeping every control packed at the top of the panel.
  column->addStretch(1);
}

std::uint8_t SimpleEditPanel::SelectedMethod() const { return SearchMethodOfItem(rgpSearchDataItems->checkedId()); }

void SimpleEditPanel::ShowMethod(std::uint8_t method) {
  // Two cases leave the current selection as it is: a byte with no item, or an id the group does
  // not hold.
  if (const std::optional<int> item = SearchItemOfMethod(method))
    if (QAbstractButton* button = rgpSearchDataItems->button(*item)) button->setChecked(true);
}

void SimpleEditPanel::EnableFunctions(bool on) {
  // Only the four buttons change; pnlEditFunction and its title label stay enabled.
  for (QWidget* w : std::initializer_list<QWidget*>{spbChange, spbInsert, spbDelete, spbNull}) w->setEnabled(on);
}

void SimpleEditPanel::EnableAll(bool on) {
  // The search group itself and its value labels stay enabled; disabling the method group box also
  // disables its radio buttons.
  for (QWidget* w : std::initializer_list<QWidget*>{tbtnSearchLeft, tbtnSearchNext, rgpSearchData, btnEditReturn})
    w->setEnabled(on);
  EnableFunctions(on);
}

void SimpleEditPanel::ShowValues(const QString& number, const QString& function, const QString& x, const QString& y) {
  lbCurrentNumber->setText(number);
  lbFunction->setText(function);
  lbThreadX->setText(x);
  lbThreadY->setText(y);
}
