#pragma once
// Cuts a byte stream into packets without waiting: bytes are appended as they
// arrive, and a packet comes out once its header and whole payload are there.
// A stream whose header cannot be right is lost for good: nothing after it
// is read, since where the next packet starts is no longer known.

#include <cstddef>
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
  // The next whole packet, when there is one; Damaged (with the reason in
  // Reason()) once the stream is lost.
  TStatus Next(TPacket& packet);
  // The next whole packet's payload, read in place: valid until the next
  // call of Append or Next.
  TStatus NextView(TPacketHeader& header, std::string_view& payload);

  bool Damaged() const { return !reason_.empty(); }
  const std::string& Reason() const { return reason_; }
  // Bytes waiting for the rest of their packet.
  std::size_t Waiting() const { return buffer_.size() - start_; }
  void Reset();

 private:
  // The payload length the header calls for, or a reason it is damaged.
  bool PayloadLength(const TPacketHeader& header, std::size_t& length);

  TEnd end_;
  std::string buffer_;
  std::size_t start_ = 0;
  std::string reason_;
};

// The reasons a stream is lost, as the computer shows them.
inline constexpr const char* kInvalidHeader = "Data Packet received had invalid header.";
inline constexpr const char* kEmptyPacket = "Data Packet received was empty.";

}  // namespace veltrana::net
