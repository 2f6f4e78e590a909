#pragma once
// What the USB link tests share: a device folder the test drives by hand (its own ends of the
// FIFOs), and the program's standard output caught in a file.

#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/core/Bytes.h"
#include "tests/support/TempFolder.h"

namespace usbtest {

inline QString qpath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// A device folder whose machine end is the test itself: the FIFOs are made, and the test
// opens the machine's ends when it wants them.
class HandDevice {
 public:
  explicit HandDevice(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    ::mkfifo((folder_ / "PIPE00").c_str(), 0600);
    ::mkfifo((folder_ / "PIPE02").c_str(), 0600);
  }
  ~HandDevice() {
    closeReader();
    closeWriter();
  }
  // The machine reads PIPE00: from now on the device is present.
  void openReader() { reader_ = ::open((folder_ / "PIPE00").c_str(), O_RDONLY | O_NONBLOCK); }
  void closeReader() {
    if (reader_ >= 0) ::close(reader_);
    reader_ = -1;
  }
  // The machine's end of PIPE02 (it does not read from it).
  void openWriter() { writer_ = ::open((folder_ / "PIPE02").c_str(), O_RDWR | O_NONBLOCK); }
  void closeWriter() {
    if (writer_ >= 0) ::close(writer_);
    writer_ = -1;
  }
  bool write(const Bytes& bytes) {
    return ::write(writer_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  // Takes what the PC has written so far.
  const Bytes& read() {
    std::uint8_t buffer[65536];
    for (;;) {
      const ssize_t got = ::read(reader_, buffer, sizeof buffer);
      if (got <= 0) break;
      received_.insert(received_.end(), buffer, buffer + got);
    }
    return received_;
  }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  int reader_ = -1;
  int writer_ = -1;
  Bytes received_;
};

// Standard output goes to a file until text() is asked for.
class CapturedStdout {
 public:
  CapturedStdout() {
    std::fflush(stdout);
    saved_ = ::dup(STDOUT_FILENO);
    const int file = ::open((folder_ / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, STDOUT_FILENO);
    ::close(file);
  }
  ~CapturedStdout() { restore(); }
  std::string text() {
    restore();
    return readBytes(folder_ / "stdout");
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stdout);
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
    saved_ = -1;
  }
  TempFolder folder_;
  int saved_ = -1;
};

}  // namespace usbtest
