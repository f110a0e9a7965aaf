#pragma once
// Cuts a byte stream into packets without waiting: bytes are appended as they
// arrive, and a packet comes out once its header and whole payload are there.
// A stream whose header cannot be right is lost for good: nothing after it
// is read, since where the next packet starts is no longer known.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/packet.h"

namespace veltrana::net {

class TFrameDecoder {
 public:
  // Which end reads: a computer reads the relay's packets ("SPEK", login-
  // check replies of 8 bytes); the relay reads the computers' ("SR71",
  // initial packets of 64 bytes, login checks without payload).
  enum class TEnd { Computer, Relay };
  enum class TStatus { NeedMore, Packet, Damaged };

  struct TPacket {
    TPacketHeader Header;
    std::string Payload;
  };

  explicit TFrameDecoder(TEnd end) : end_(end) {}

  void Append(std::string_view bytes);
  // Appends what Read appends to the string it is given (the bytes read
  // straight into the buffer).
  template <class TRead>
  void AppendFrom(TRead&& Read) {
    if (Damaged()) return;
    DropRead();
    Read(buffer_);
  }
  // The next whole packet, when there is one; Damaged (with the reason in
  // Reason()) once the stream is lost.
  TStatus Next(TPacket& packet);
  // The next whole packet's payload, read in place: valid until the next
  // call of Append or Next. The common packet, a relayed data packet whose
  // payload is all here, is read without a call; anything else is checked
  // by NextViewChecked.
  TStatus NextView(TPacketHeader& header, std::string_view& payload) {
    const std::size_t waiting = buffer_.size() - start_;
    if (end_ == TEnd::Computer && waiting >= kHeaderSize && reason_.empty()) {
      const char* const p = buffer_.data() + start_;
      const std::uint32_t length = LE32(p + 8);
      if (p[0] == kIncomingMagic[0] && p[1] == kIncomingMagic[1] && p[2] == kIncomingMagic[2] &&
          p[3] == kIncomingMagic[3] &&
          static_cast<std::uint8_t>(p[6]) == static_cast<std::uint8_t>(TPacketKind::Data) &&
          length >= 1 && length <= kMaxPayload && waiting - kHeaderSize >= length) {
        header.Magic = {p[0], p[1], p[2], p[3]};
        header.Kind = static_cast<std::uint8_t>(TPacketKind::Data);
        header.Length = length;
        header.UserID = LE32(p + 12);
        payload = std::string_view(p + kHeaderSize, length);
        start_ += kHeaderSize + length;
        return TStatus::Packet;
      }
    }
    return NextViewChecked(header, payload);
  }

  bool Damaged() const { return !reason_.empty(); }
  const std::string& Reason() const { return reason_; }
  // Bytes waiting for the rest of their packet.
  std::size_t Waiting() const { return buffer_.size() - start_; }
  void Reset();

 private:
  // The payload length the header calls for, or a reason it is damaged.
  bool PayloadLength(const TPacketHeader& header, std::size_t& length);
  // What was read is dropped before the buffer grows, so it never holds more
  // than one packet and one read.
  void DropRead() {
    if (start_ > 0 && start_ >= buffer_.size() / 2) {
      buffer_.erase(0, start_);
      start_ = 0;
    }
  }
  // NextView for every packet, each header checked in full.
  TStatus NextViewChecked(TPacketHeader& header, std::string_view& payload);
  static std::uint32_t LE32(const char* p) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[0])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[3])) << 24;
  }

  TEnd end_;
  std::string buffer_;
  std::size_t start_ = 0;
  std::string reason_;
};

// The reasons a stream is lost, as the computer shows them.
inline constexpr const char* kInvalidHeader = "Data Packet received had invalid header.";
inline constexpr const char* kEmptyPacket = "Data Packet received was empty.";

}  // namespace veltrana::net
