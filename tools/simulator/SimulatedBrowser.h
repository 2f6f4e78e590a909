#pragma once
// A simulated machine that browses the PC's shared design folders and fetches designs: it
// sends the folder and name-search requests, reads the answers (listings of up to 256
// entries), and takes the design blocks the PC sends, acknowledging each with 'Y'.

#include <QByteArray>
#include <QList>
#include <QObject>

#include "tools/simulator/FolderRequests.h"

class SimulatedMachine;

class SimulatedBrowser : public QObject {
  Q_OBJECT
 public:
  // Reads the machine's incoming frames from now on (listings larger than machine frames).
  explicit SimulatedBrowser(SimulatedMachine* machine);

  void goToRoot();
  void changeFolder(const QByteArray& name);
  void requestListing();
  void requestLongName(const QByteArray& listedName);
  void fetch(const QByteArray& listedName, bool withSidecar = false);
  void searchByName(const QByteArray& name, bool sidecarFirst = false);

  // Answer design blocks with 'Y' (on by default).
  void setAcknowledgeBlocks(bool acknowledge) { acknowledge_ = acknowledge; }

  const QList<FolderRequests::ListedEntry>& listing() const { return listing_; }
  QByteArray lastLongName() const { return longName_; }
  // The last design received whole: its blocks' data (the last block zero-padded) and the
  // sidecar block that came before it, if any.
  QByteArray design() const { return design_; }
  QByteArray sidecar() const { return sidecar_; }
  int designBlockCount() const { return blockCount_; }

 signals:
  void listingReceived(int entries);
  void longNameReceived(const QByteArray& name);
  void searchAnswered(int count);
  void blockReceived(int number, int count);
  void designReceived(int blockCount);

 private:
  void onFrame(const QByteArray& frame);

  SimulatedMachine* machine_;
  FolderRequests::PcFrameSplitter splitter_;
  bool acknowledge_ = true;
  QList<FolderRequests::ListedEntry> listing_;
  QByteArray longName_;
  QByteArray incoming_;
  QByteArray pendingSidecar_;
  QByteArray design_;
  QByteArray sidecar_;
  int blockCount_ = 0;
};
