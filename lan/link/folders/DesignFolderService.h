#pragma once
// What one machine may do with the PC's design folders: browse the shared folder tree (N "CDI",
// "CDF", "CDR"), ask the long name of a listed file ("CDL"), fetch a listed design ("CDS", "CDH")
// and fetch a design by the name typed at the machine (M "SFR").
//
// The machine window hands these frames over (onFolderFrame, onSearchFrame) and the service
// answers its machine itself. Requests are answered in the order they came, one at a time; the
// folder reads and searches run on a worker thread, so a large tree never stalls the program
// while machines wait for answers. A design to send goes to the machine's design transfer,
// which also keeps the machine's sidecar-first choice.
//
// Nothing outside the access folder is shared: with none set, or one that does not exist,
// listings are empty, no folder is entered, nothing is sent and searches find nothing. A design
// goes out only with the share's root handed to the transfer, which sends it and its sidecar
// only as regular files inside that root.

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

#include "common/protocol/FrameView.h"
#include "common/protocol/folders/BrowseFolder.h"
#include "lan/link/MachineLink.h"

template <typename T>
class QFutureWatcher;

// The folders the service works with, looked up afresh for each "CDI" and name search.
struct DesignFolderPaths {
  QString accessFolder;  // the folder shared with machines; empty when none is set
  QString searchList;    // the search list file ("Design_DB.txt" in the data folder)
};

class DesignFolderService : public QObject {
  Q_OBJECT
 public:
  using PathsProvider = std::function<DesignFolderPaths()>;

  // Paths: by default the access folder from the LAN settings and the search list in the data folder.
  explicit DesignFolderService(MachineLink* link, PathsProvider paths = {}, QObject* parent = nullptr);
  ~DesignFolderService() override;

  // N "CDI", "CDF", "CDR", "CDS", "CDH", "CDL": queued and answered; false for any other frame.
  bool onFolderFrame(const FrameView& frame);
  // M "SFR": queued and answered; false for any other frame.
  bool onSearchFrame(const FrameView& frame);

  static DesignFolderPaths defaultPaths();

  // Where the machine is in the tree (empty before its first request was answered).
  QString browseFolder() const;
  // Requests queued or running.
  bool isBusy() const { return running_ || !queue_.empty(); }

  static constexpr int SearchSendDelayMilliseconds = 500;
  // A machine that floods the PC with requests loses the excess, not the PC its memory.
  static constexpr std::size_t MaxQueuedRequests = 64;

 signals:
  // Every request received so far has been answered.
  void requestsAnswered();
  // A transfer of this design was started (sidecarFirst: the machine's choice at that moment).
  void designSent(const QString& path, bool sidecarFirst);

 public:
  enum class Kind { GoToRoot, ChangeFolder, List, Send, SendWithSidecar, LongName, Search };
  struct Request {
    Kind kind = Kind::List;
    std::string name;
    bool sidecarFirst = false;  // "SFR" byte 9 was 1
    DesignFolderPaths paths;
    bool chooseRoot = false;    // place the machine at the root before the request
  };
  struct Outcome {
    folders::BrowseFolder browse;
    Bytes reply;
    std::filesystem::path design;  // empty: nothing to send
    std::filesystem::path root;    // the canonical share root the design was found in
    int found = 0;                 // designs found by a name search
  };
  // The work of one request, on a worker thread: pure apart from reading the file system.
  static Outcome answer(const Request& request, folders::BrowseFolder browse,
                        std::shared_ptr<const std::atomic<bool>> cancel);

 private:
  void enqueue(Request request);
  void startNext();
  void finish(const Request& request, Outcome outcome);
  void sendDesign(const std::filesystem::path& path, const std::filesystem::path& root);
  // "CDH" and "SFR" with byte 9 = 1 set the machine's sidecar-first choice, "CDS" clears it.
  void setSidecarFirst(bool first);

  QPointer<MachineLink> link_;
  PathsProvider paths_;
  folders::BrowseFolder browse_;
  bool rootChosen_ = false;
  std::deque<Request> queue_;
  bool running_ = false;
  int dropped_ = 0;
  QFutureWatcher<Outcome>* watcher_ = nullptr;
  std::shared_ptr<std::atomic<bool>> cancel_;
};
