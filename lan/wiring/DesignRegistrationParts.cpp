#include "lan/wiring/DesignRegistrationParts.h"

#include <QByteArray>

#include <algorithm>

#include "common/services/EventLoopWait.h"
#include "lan/link/forms/TListSelectForm.h"
#include "lan/ui/ProgramValues.h"
#include "lan/wiring/DesignViewerParts.h"
#include "lan/wiring/ProductionServiceParts.h"

namespace {

// The pick list of TListSelectForm: one 16-byte field per design number (15 bytes and a NUL,
// as the record holds it), so that each number is one item and the index is the number's.
std::size_t chooseRegistration(QWidget* owner, const std::vector<std::string>& numbers) {
  constexpr std::size_t Field = DesignDataRecord::DesignNoSize;
  QByteArray items(static_cast<qsizetype>(numbers.size() * Field), '\0');
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const std::string& number = numbers[i];
    std::copy_n(number.begin(), std::min(number.size(), Field - 1), items.begin() + static_cast<qsizetype>(i * Field));
  }
  TListSelectForm picker(owner);
  picker.SetItems(items.constData(), static_cast<std::size_t>(items.size()), static_cast<int>(numbers.size()));
  picker.exec();
  return static_cast<std::size_t>(picker.ChosenIndex());
}

}  // namespace

TEntryThreadToPattern::Host designRegistrationHost() {
  TEntryThreadToPattern::Host host;
  host.folder = [] { return ProductionFolder(programValues().productionFolder.toStdString()); };
  host.wait = eventLoopRetryWait(productionServiceSettings().timers);
  host.clock = productionServiceSettings().clock;
  host.chooseRecord = chooseRegistration;
  return host;
}

void installDesignRegistrationParts() {
  pluggedViewerDialogs().threads = [](QWidget* viewer, ThreadEntryDialogData& design) {
    TEntryThreadToPattern window(designRegistrationHost(), viewer);
    window.SetDesign(design);
    window.exec();
    // The viewer repaints whatever the window did.
    return true;
  };
}
