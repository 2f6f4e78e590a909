#pragma once
// Plugs production control into the LAN program: the one ProductionControl of the program (its
// switch is the main window's, its folder the program's production folder), the main window's
// OrderTimer feeding the machine table, every machine window's tmPRD_ORDER feeding its own
// machine, and the machines reached through their windows and links (LanOrderMachines). Called
// once at start, before the main window is made.

#include <QPointer>
#include <QString>

#include <functional>

#include "common/core/BoundedRetry.h"
#include "common/services/StateWait.h"
#include "lan/production/ProductionControl.h"
#include "lan/production/model/OrderFeed.h"

class MachineLink;

// The machines as the order feed reaches them: the machine window captioned with the name and
// that window's link. "RJ" and the bounded state wait on that link (start value 68; the main
// feed waits up to 5 s for 0, a window's feed up to 4 s and gives up at once on 4 or 64; only
// 0 counts as ready), then the design send with the sidecar first, carrying the order.
class LanOrderMachines : public OrderMachines {
 public:
  // The connected link of the machine whose window is captioned with the name; null when none.
  using LinkFinder = std::function<MachineLink*(const QString& name)>;
  // `findLink` empty: the machine windows of the running program's main window. Clock and
  // timers of the state wait default to the real ones.
  explicit LanOrderMachines(LinkFinder findLink = {}, StateWait::Clock clock = {}, StateWait::TimerFactory timers = {});

  static StateWaitSetup readyWait(OrderFeedKind feed);

  bool MakeReady(const std::string& machineName, OrderFeedKind feed) override;
  bool SendProductionDesign(const std::string& machineName, const std::filesystem::path& designPath,
                            const OrderInformation& order, const DesignDataRecord& design) override;

 private:
  LinkFinder findLink_;
  StateWait::Clock clock_;
  StateWait::TimerFactory timers_;
};

void installProductionControlParts();
