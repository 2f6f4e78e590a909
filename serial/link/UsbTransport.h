#pragma once
// How the USB link finds the machine's device and opens its two pipes: "PIPE00" (the program
// writes) and "PIPE02" (the program reads).
//
// The folder back-end: the setting [USBDEVICE] DeviceRoot names a folder; each sub-folder
// (taken by name) that holds both pipes is a device. A device is present when its write pipe
// opens, that is when the machine's end reads it (a pipe without a reader refuses to open
// for writing); the first present device is used. For each device tried the line
// "Attempting to open (<path>)" goes to standard output. Without a root there is no device.
// Nothing is ever created in the root, and a device folder that leads outside it (a link)
// is not used.

#include <QString>

#include <memory>
#include <optional>

#include "common/core/SerialSettings.h"

// An open file descriptor, closed with its owner.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1);

 private:
  int fd_ = -1;
};

// The two pipes of one device, both non-blocking.
struct UsbPipes {
  QString devicePath;
  UniqueFd write;  // PIPE00
  UniqueFd read;   // PIPE02
};

class UsbTransport {
 public:
  virtual ~UsbTransport() = default;
  // The first present device with both pipes open; none when there is no device.
  virtual std::optional<UsbPipes> open() = 0;
};

class FolderUsbTransport final : public UsbTransport {
 public:
  static constexpr const char* WritePipe = "PIPE00";
  static constexpr const char* ReadPipe = "PIPE02";

  explicit FolderUsbTransport(QString root) : root_(std::move(root)) {}
  const QString& root() const { return root_; }
  std::optional<UsbPipes> open() override;

 private:
  QString root_;
};

// The transport the program's settings name.
std::unique_ptr<UsbTransport> makeUsbTransport(SettingsStore& store);
