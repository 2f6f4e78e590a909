#pragma once
// The program's own message boxes, as every window shows them. Each is modal and returns
// when the operator has answered; the owner may be empty.
//
// Never call these from inside a socket or timer handler that another wait may be running
// under: post the box instead (PostInformation/PostError), which shows it once control is
// back in the event loop.

#include <QString>

class QWidget;

// The OK box titled "INFORMATION" (STitleInformation) or "ERROR" (STitleError).
void ShowInformation(QWidget* owner, const QString& text);
void ShowError(QWidget* owner, const QString& text);
// The OK box with a caption of the caller's.
void ShowMessage(QWidget* owner, const QString& caption, const QString& text);
// The OK/Cancel box; mrOk or mrCancel (closing it counts as Cancel).
int AskOkCancel(QWidget* owner, const QString& text);
// The Yes/No box; mrYes or mrNo (closing it counts as No).
int AskYesNo(QWidget* owner, const QString& caption, const QString& text);

// The same OK boxes for what a machine's frames or a connection's timer report: shown from
// the event loop after the caller has returned, without a loop of their own (the caller
// never waits for the answer). An owner has at most one box of a caption and text at a
// time: the same message posted again while its box is waiting or shown is only counted,
// in the log line written when the box goes. When the owner is gone by the time the box
// is shown, it is shown over the main window.
void PostInformation(QWidget* owner, const QString& text);
void PostError(QWidget* owner, const QString& text);
// Posted boxes waiting to be shown or shown now (for tests and the program's log).
int PostedBoxCount();
