#pragma once
// The print and printer setup dialogs answered at once, counted: a print confirmed or
// cancelled as `answer` says, the setup always confirmed.

#include "common/widgets/PagePrinting.h"

namespace formtest {

class AnsweringPrinterDialogs final : public PrinterDialogs {
 public:
  bool Print(QWidget*, QPrinter&) override {
    ++prints;
    return answer;
  }
  bool PageSetup(QWidget*, QPrinter&) override {
    ++setups;
    return true;
  }
  bool answer = true;
  int prints = 0;
  int setups = 0;
};

}  // namespace formtest
