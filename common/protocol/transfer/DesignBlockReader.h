#pragma once
// The block frames of one design file, read from the file as they are needed. Readers of the
// same file in the same state (one design sent to many machines at once) share its bytes:
// each block is read from the file once, by whichever reader needs it first.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "common/core/Bytes.h"
#include "common/protocol/transfer/DesignSendKind.h"
#include "common/protocol/transfer/DesignSource.h"

class DesignBlockReader {
 public:
  enum class Status { Ok, NotFound, NotRegularFile, CannotOpen, TooLarge, OutsideRoot };

  // Opens the file and plans its blocks by the kind its name says. With a root, the file is
  // opened confined to it (see DesignSource).
  Status open(const std::filesystem::path& path, const std::filesystem::path& canonicalRoot = {});
  void close();

  const DesignPayload& payload() const { return payload_; }
  std::uint32_t blockCount() const { return payload_.blockCount; }

  // The frame of block number (1..blockCount); the last block is padded with zeros.
  // False (with error()) when the file cannot give the block's bytes.
  bool frame(std::uint32_t number, Bytes& out);

  const std::string& error() const { return source_.error(); }

 private:
  struct SharedBlocks;
  DesignSource source_;
  DesignPayload payload_;
  std::shared_ptr<SharedBlocks> shared_;
};
