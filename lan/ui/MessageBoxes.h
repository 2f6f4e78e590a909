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

// The same OK boxes, shown from the event loop after the caller has returned. When the
// owner is gone by then the box is shown over the main window.
void PostInformation(QWidget* owner, const QString& text);
void PostError(QWidget* owner, const QString& text);
