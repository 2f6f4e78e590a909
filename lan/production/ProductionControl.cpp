#include "lan/production/ProductionControl.h"

namespace {
ProductionControl* theInstance = nullptr;
}  // namespace

ProductionControl::ProductionControl(Host host, QObject* parent) : QObject(parent), host_(std::move(host)) {}

ProductionControl::~ProductionControl() {
  if (theInstance == this) theInstance = nullptr;
}

ProductionControl* ProductionControl::instance() { return theInstance; }
void ProductionControl::setInstance(ProductionControl* control) { theInstance = control; }

bool ProductionControl::IsOn() const { return host_.isOn && host_.isOn(); }

ProductionFolder ProductionControl::Folder() const {
  return ProductionFolder(host_.folder ? host_.folder().toStdString() : std::string());
}

void ProductionControl::StoreOrderProgress(const QString&, ByteView) {}
void ProductionControl::SetProductionBlock(const QString&, ByteView) {}
void ProductionControl::StartOrderTimer(const QString&) {}
void ProductionControl::AttachWindow(const QString&, std::unique_ptr<WaitTimer>) {}
void ProductionControl::DetachWindow(const QString&) {}
bool ProductionControl::OrderTimerRunning(const QString&) const { return false; }
void ProductionControl::WindowOrderTimer(const QString&) {}
void ProductionControl::DispatchProductionOrders() {}
void ProductionControl::ResetProductionData() {}
