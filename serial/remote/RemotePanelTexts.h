#pragma once
// The remote panel's captions and hints, by the name of their control ("tbFrmMove" say); a
// language module may replace each (ids "TfrmRemoteMain.<name>" and "TfrmRemoteMain.<name>.Hint").

#include <QString>

// The caption of a control (or the form's, "Caption"); the name itself when there is none.
QString remotePanelText(const char* name);
// The hint of a control; empty when it has none.
QString remotePanelHint(const char* name);
