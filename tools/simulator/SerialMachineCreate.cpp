// What the machine on the serial line does with the letter and data-creation settings it is
// sent: it keeps them, and answers nothing.
#include "tools/simulator/SerialMachine.h"

bool SerialMachine::takeCreateSetting(const QByteArray& frame) {
  if (RemoteSettings::applyCreateOptions(frame, profile_, 'Y')) {
    emit createOptionsChanged(QByteArray(reinterpret_cast<const char*>(profile_.createOptions.data()),
                                         static_cast<qsizetype>(profile_.createOptions.size())));
    return true;
  }
  if (const auto order = RemoteSettings::letterOrder(frame)) {
    letterOrders_.append(*order);
    emit letterOrderReceived(*order);
    return true;
  }
  return false;
}
