/*
 * Lets a simulated machine act as a folder browser. Each request method sends one FolderRequests
 * frame through the machine. onFrame sorts what comes back into a listing, a long name, a search
 * count or a design block, and gathers the blocks into a whole design.
 */
#include "tools/simulator/SimulatedBrowser.h"

#include "tools/simulator/SimulatedMachine.h"

SimulatedBrowser::SimulatedBrowser(SimulatedMachine* machine) : QObject(machine), machine_(machine) {
  // From now on the machine's incoming bytes are cut into frames by this browser's splitter, so
  // listings longer than a machine frame still reach frameReceived whole.
  machine_->setFrameSplitter([this](const QByteArray& bytes) { return splitter_.feed(bytes); });
  connect(machine_, &SimulatedMachine::frameReceived, this, &SimulatedBrowser::onFrame);
}

void SimulatedBrowser::goToRoot() { machine_->sendFrame(FolderRequests::goToRoot()); }
void SimulatedBrowser::changeFolder(const QByteArray& name) { machine_->sendFrame(FolderRequests::changeFolder(name)); }
void SimulatedBrowser::requestListing() { machine_->sendFrame(FolderRequests::list()); }
void SimulatedBrowser::requestLongName(const QByteArray& listedName) {
  machine_->sendFrame(FolderRequests::longName(listedName));
}
void SimulatedBrowser::fetch(const QByteArray& listedName, bool withSidecar) {
  machine_->sendFrame(FolderRequests::fetch(listedName, withSidecar));
}
void SimulatedBrowser::searchByName(const QByteArray& name, bool sidecarFirst) {
  machine_->sendFrame(FolderRequests::searchByName(name, sidecarFirst));
}

void SimulatedBrowser::onFrame(const QByteArray& frame) {
  if (auto entries = FolderRequests::listingIn(frame)) {
    listing_ = *entries;
    emit listingReceived(static_cast<int>(listing_.size()));
  } else if (auto name = FolderRequests::longNameIn(frame)) {
    longName_ = *name;
    emit longNameReceived(longName_);
  } else if (auto count = FolderRequests::searchCountIn(frame)) {
    emit searchAnswered(*count);
  } else if (auto block = FolderRequests::designBlockIn(frame)) {
    // A block counts as the sidecar only if it looks like one and neither design data nor an
    // earlier sidecar is pending. A sidecar-looking block in the middle of a design is kept as
    // design data.
    const bool sidecar = block->looksLikeSidecar() && incoming_.isEmpty() && pendingSidecar_.isEmpty();
    if (sidecar) {
      pendingSidecar_ = block->data;
    } else {
      // Block 1 starts the design afresh, dropping what an unfinished transfer left behind.
      if (block->number == 1) incoming_.clear();
      incoming_ += block->data;
    }
    emit blockReceived(block->number, block->count);
    // Every block is acknowledged, the sidecar included, before completion is checked.
    if (acknowledge_) machine_->sendFrame(FolderRequests::blockAnswer('Y'));
    // The design is complete when the block number reaches the count. For example, block 3 of 3
    // moves the gathered data and any pending sidecar into design() and sidecar() and clears both
    // buffers.
    if (!sidecar && block->number >= block->count) {
      design_ = incoming_;
      sidecar_ = pendingSidecar_;
      blockCount_ = block->count;
      incoming_.clear();
      pendingSidecar_.clear();
      emit designReceived(blockCount_);
    }
  }
}
