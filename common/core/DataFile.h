#pragma once
// Raw byte reading and writing over one file descriptor. Neither class seeks.

#include <cstddef>
#include <filesystem>

class TDataRead {
 public:
  TDataRead() = default;
  TDataRead(const TDataRead&) = delete;
  TDataRead& operator=(const TDataRead&) = delete;
  ~TDataRead() { Close(); }

  // Opens an existing file for reading. False when it cannot be opened.
  bool Open(const std::filesystem::path& path);
  // Reads up to n bytes; true when at least one byte arrived, false at end of file or on error.
  // bytesRead, when given, receives the count.
  bool Read(void* buffer, std::size_t n, std::size_t* bytesRead = nullptr);
  void Close();
  bool IsOpen() const { return handle_ != -1; }

 private:
  int handle_ = -1;  // 0 is a valid descriptor
};

class TDataWrite {
 public:
  TDataWrite() = default;
  TDataWrite(const TDataWrite&) = delete;
  TDataWrite& operator=(const TDataWrite&) = delete;
  ~TDataWrite() { Close(); }

  // Creates or truncates the file for writing.
  bool Open(const std::filesystem::path& path);
  // Writes all n bytes; a short write that cannot be completed is a failure.
  bool Write(const void* buffer, std::size_t n);
  // False when closing reports an error (data may not have reached the file).
  bool Close();
  bool IsOpen() const { return handle_ != -1; }

 private:
  int handle_ = -1;
};
