/*
 * Registers the main window's design-data list: each time it is opened, a modal list over the
 * production folder as set then.
 */
#include "lan/wiring/DesignListParts.h"

#include "lan/link/forms/TMainForm.h"
#include "lan/production/TDesignListForm.h"
#include "lan/production/model/ProductionFolder.h"
#include "lan/ui/ProgramValues.h"

void installDesignListParts() {
  TMainForm::windows().designDataList = [](QWidget* owner) {
    TDesignListForm list(ProductionFolder(programValues().productionFolder.toStdString()), owner);
    list.exec();
  };
}
