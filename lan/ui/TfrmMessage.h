#pragma once
// The program's OK box: a caption, one centred line of text and "Ok". Its layout (the width of
// the text plus 50, at least 200, a text too wide for the screen wrapped to it) is the shared
// OK box's.

#include "common/widgets/OkBox.h"

class TfrmMessage : public OkBox {
  Q_OBJECT

 public:
  explicit TfrmMessage(QWidget* owner = nullptr);
};

// The box being shown, empty while there is none.
extern TfrmMessage* frmMessage;
