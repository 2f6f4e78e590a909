#pragma once
// The machine's side of a design transfer, for a SimulatedMachine: it takes the sidecar and
// design blocks (M "PPS"), answers each with M "PPR" ('Y', or 'N' at a chosen block, or
// nothing), keeps what it received, and sends the frames a machine sends about the designs in
// its memory (PPE/PPF confirmations, PPN names, PPM list pages).

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <cstdint>

class SimulatedMachine;

struct SimulatedDesign {
  std::uint16_t number = 0;
  QByteArray name;  // up to 8 bytes
  std::uint32_t stitches = 0;
};

class SimulatedDesignReceiver : public QObject {
  Q_OBJECT
 public:
  // Listens to the machine's frames; lives as long as the machine.
  explicit SimulatedDesignReceiver(SimulatedMachine* machine);

  // Design block k (1-based) is answered with 'N'; 0: never.
  void setRefuseAtBlock(int block) { refuseAt_ = block; }
  // Design block k is not answered at all; 0: never.
  void setSilentAtBlock(int block) { silentAt_ = block; }
  // The connection is cut when design block k arrives; 0: never.
  void setDisconnectAtBlock(int block) { disconnectAt_ = block; }
  // Each answer goes this many milliseconds after its block (0: at once).
  void setAnswerDelay(int milliseconds) { answerDelay_ = milliseconds; }
  // Keep the received blocks (on by default); a benchmark that only counts may switch it off.
  void setKeepData(bool keep) { keepData_ = keep; }
  // A running checksum of the design's blocks as they arrived (every block's 3072 bytes, in
  // order), kept with or without the data: a check that keeps no data compares it with
  // checksumOf() the bytes sent, padded to whole blocks.
  std::size_t designChecksum() const { return checksum_; }
  static std::size_t checksumOf(QByteArrayView blocks);

  // The last sidecar block received (3072 bytes), empty when none came with the last design.
  const QByteArray& sidecar() const { return sidecar_; }
  // The design's data as it arrived: every block's 3072 bytes, so the last block's padding
  // is included.
  const QByteArray& design() const { return design_; }
  int blocksReceived() const { return blocksReceived_; }
  int blockCount() const { return blockCount_; }
  int designsCompleted() const { return designsCompleted_; }
  // Every block frame received, sidecar blocks included.
  int framesReceived() const { return framesReceived_; }
  // Writes design() (and the sidecar beside it, as path + ".zv1", when there was one).
  bool save(const QString& path) const;
  // A design is saved to this path each time its last block has arrived (empty: none).
  void setSaveEachDesignTo(const QString& path) { saveTo_ = path; }

  // M "PPE": the machine stored the design under an 8-bit number.
  void confirm8(const SimulatedDesign& design);
  // M "PPF": the same with a 16-bit number.
  void confirm16(const SimulatedDesign& design);
  // M "PPN": the current design number and the list of designs in memory (at most 99).
  void sendPatternNames(std::uint8_t current, const QList<SimulatedDesign>& designs);
  // M "PPM": one page of the pattern list, as raw values after the letters.
  void sendPatternListPage(const QByteArray& values);

 signals:
  void blockReceived(int blockNumber, int blockCount, bool sidecar);
  // The last block of a design arrived (and was answered).
  void designReceived();

 private:
  void frameFromPc(const QByteArray& frame);
  void answer(char letter);

  QPointer<SimulatedMachine> machine_;
  int refuseAt_ = 0;
  int silentAt_ = 0;
  int disconnectAt_ = 0;
  int answerDelay_ = 0;
  bool keepData_ = true;
  bool lastWasSidecar_ = false;
  QByteArray sidecar_;
  QByteArray design_;
  std::size_t checksum_ = 0;
  QString saveTo_;
  int blocksReceived_ = 0;
  int blockCount_ = 0;
  int designsCompleted_ = 0;
  int framesReceived_ = 0;
};
