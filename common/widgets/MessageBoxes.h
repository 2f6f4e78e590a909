#pragma once
// The program's own message boxes, as every window shows them. Each is modal and returns
// when the operator has answered; the owner may be empty.
//
// Never call these from inside a socket or timer handler that another wait may be running
// under: post the box instead (PostInformation/PostError), which shows it once control is
// back in the event loop.

#include <QString>

class QDialog;
class QWidget;

// How a program's boxes look. The LAN program has boxes of its own (lan/ui); a program that
// installs none gets the platform's message boxes, titled from the named texts
// ("INFORMATION", "ERROR") with the matching icon.
class MessageBoxKind {
 public:
  enum class Icon { Information, Warning, Error };

  virtual ~MessageBoxKind() = default;
  // The OK box, shown modally; returns once it is answered or closed.
  virtual void showOk(QWidget* owner, Icon icon, const QString& caption, const QString& text) = 0;
  // The OK box opened without a loop of its own, freeing itself when it closes.
  virtual QDialog* openOk(QWidget* shownOver, Icon icon, const QString& caption, const QString& text) = 0;
  // A box openOk gave shows a new text (the platform's boxes and those a kind leaves to it).
  virtual void updateOk(QDialog* box, const QString& text);
  // mrOk or mrCancel; mrYes or mrNo.
  virtual int askOkCancel(QWidget* owner, const QString& text) = 0;
  virtual int askYesNo(QWidget* owner, const QString& caption, const QString& text) = 0;
  // A question under a warning icon: mrYes or mrNo, and a Cancel button when `offerCancel`.
  // Closing the box (Esc, the close box) gives mrCancel either way: a dismissal is never taken
  // for "No". The platform's box unless a program's kind draws its own.
  virtual int askWarningQuestion(QWidget* owner, const QString& caption, const QString& text, bool offerCancel);
  // The standard OK/Cancel box under an information icon with the caller's caption, where a
  // window asks in the platform's box rather than the program's own: mrOk or mrCancel
  // (closing it counts as Cancel). The platform's box unless a program's kind draws its own.
  virtual int askInformationOkCancel(QWidget* owner, const QString& caption, const QString& text);
  // The OK box under the caller's icon and caption, where a window tells in the platform's box
  // rather than the program's own (the design layout window): the platform's box unless a
  // program's kind draws its own.
  virtual void showStandardOk(QWidget* owner, Icon icon, const QString& caption, const QString& text);
  // The OK box for a text that must be read whole however long it is (a path the operator
  // named): wrapped to the screen, no word cut, the button in reach. The program's own OK box
  // where it wraps so, else the shared OkBox (the platform's box cuts a word wider than itself).
  // The icon is the caller's kind of message; the shared box, like the program's own, shows
  // none.
  virtual void showWholeOk(QWidget* owner, Icon icon, const QString& caption, const QString& text);
};

// The boxes of the whole program from now on; null gives the platform's boxes back. The
// kind must outlive its use.
void useMessageBoxKind(MessageBoxKind* kind);
MessageBoxKind& messageBoxKind();

// The OK box titled "INFORMATION" (STitleInformation), "ERROR" (STitleError) or
// "Warning" (STitleWarning).
void ShowInformation(QWidget* owner, const QString& text);
void ShowError(QWidget* owner, const QString& text);
void ShowWarning(QWidget* owner, const QString& text);
// The OK box with a caption of the caller's.
void ShowMessage(QWidget* owner, const QString& caption, const QString& text);
// The platform's standard OK box (showStandardOk) titled "Warning" (STitleWarning) or "ERROR"
// (STitleError), for the windows that tell in it.
void ShowStandardWarning(QWidget* owner, const QString& text);
void ShowStandardError(QWidget* owner, const QString& text);
// The OK/Cancel box; mrOk or mrCancel (closing it counts as Cancel).
int AskOkCancel(QWidget* owner, const QString& text);
// The Yes/No box; mrYes or mrNo (closing it counts as No).
int AskYesNo(QWidget* owner, const QString& caption, const QString& text);
// The same questions under a warning icon ("This file changed. Do you want to save this
// file?"): mrYes, mrNo or mrCancel; the second offers only Yes and No, and mrCancel when the
// box was closed without an answer.
int AskYesNoCancelWarning(QWidget* owner, const QString& caption, const QString& text);
int AskYesNoWarning(QWidget* owner, const QString& caption, const QString& text);
// The standard OK/Cancel box titled "INFORMATION" (STitleInformation) under an information
// icon: mrOk or mrCancel.
int AskOkCancelInformation(QWidget* owner, const QString& text);

// The same OK boxes for what a machine's frames or a connection's timer report: shown from
// the event loop after the caller has returned, without a loop of their own (the caller
// never waits for the answer). An owner has at most one box of a caption and kind of notice
// at a time: a notice posted again while its box is waiting or shown replaces the box's text
// with the newest and counts it ("(3 times)"), so a machine that sends ever new codes costs
// one box, not one per code. The kind is the text itself unless the caller names one, which
// it must when the text carries a value from outside ("Machine error:N"). When the owner is
// gone by the time the box is shown, it is shown over the main window.
void PostInformation(QWidget* owner, const QString& text, const QString& kind = {});
void PostError(QWidget* owner, const QString& text, const QString& kind = {});
// A posted box with a caption and icon of the caller's ("ERROR" over an information icon).
void PostMessage(QWidget* owner, MessageBoxKind::Icon icon, const QString& caption, const QString& text,
                 const QString& kind = {});
// Posted boxes waiting to be shown or shown now (for tests and the program's log).
int PostedBoxCount();
