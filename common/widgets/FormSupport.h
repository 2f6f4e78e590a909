#pragma once
// Small things every form of the program shares: the modal results a form ends with, the
// main window that boxes centre on, and the window style of the whole program.

#include <QPointer>
#include <QString>

class QDialog;
class QLabel;
class QPushButton;
class QToolBar;
class QWidget;

// The results a modal form ends with (QDialog::exec() returns them). 0 means the box was
// closed without a choice (window close, Escape).
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// The main window, set by the main window itself; boxes and dialogs centre on it.
void setMainWindow(QWidget* window);
QWidget* mainWindow();
// Moves a top-level form so that it is centred on the main window (on its owner's window
// when there is no main window; left alone when there is neither).
void centreOnMainWindow(QWidget* form, QWidget* owner = nullptr);

// Names the button behind which a tool bar too narrow for its buttons folds the rest (Qt draws
// it as an arrow only), so that a screen reader can tell what it opens.
void nameToolBarExtension(QToolBar* bar);

// Shows a value in a label and names the label by it, so that a screen reader reads the value
// (the connection count, the machine's model, the current design), not the label's hint.
void showValue(QLabel* label, const QString& text);

// Applies a window style by name (one of QStyleFactory::keys(), any case). Returns false and
// changes nothing when there is no style of that name.
bool applyWindowStyle(const QString& name);

// The layout of the program's two-button boxes: the message centred above, the two buttons
// side by side centred below; at least 200 pixels wide.
void layOutTwoButtonBox(QDialog* box, QLabel* message, QPushButton* first, QPushButton* second);

// The hourglass over the whole program while a command runs, for the command's scope.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};
