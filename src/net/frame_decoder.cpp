/*
 * Keeps the stream buffer and checks each packet header in full. Taking a packet only moves
 * `start_` forward; the bytes read are dropped by a later append. A non-empty `reason_` marks the
 * stream as lost, and appends and reads then do nothing until Reset clears it.
 */
#include "net/frame_decoder.h"

namespace veltrana::net {

void TFrameDecoder::Append(std::string_view bytes) {
  if (Damaged()) return;
  DropRead();
  buffer_.append(bytes);
}

void TFrameDecoder::Reset() {
  buffer_.clear();
  start_ = 0;
  reason_.clear();
}

bool TFrameDecoder::PayloadLength(const TPacketHeader& header, std::size_t& length) {
  const auto kind = static_cast<TPacketKind>(header.Kind);
  if (end_ == TEnd::Computer) {
    // The login-check reply is read by its kind alone.
    if (kind == TPacketKind::LoginCheck) {
      length = kLoginReplyPayload;
      return true;
    }
    if (!header.HasMagic(kIncomingMagic)) {
      reason_ = kInvalidHeader;
      return false;
    }
  } else {
    if (!header.HasMagic(kOutgoingMagic)) {
      reason_ = "wrong magic";
      return false;
    }
    if (kind == TPacketKind::Initial) {
      if (header.Length != kInitialPayload) {
        reason_ = "initial packet of length " + std::to_string(header.Length);
        return false;
      }
    } else if (kind == TPacketKind::LoginCheck) {
      if (header.Length != 0) {
        reason_ = "login check of length " + std::to_string(header.Length);
        return false;
      }
      // Returns at once, because the check below refuses a length of zero.
      length = 0;
      return true;
    } else if (kind != TPacketKind::Data) {
      reason_ = "unknown kind " + std::to_string(header.Kind);
      return false;
    }
  }
  if (header.Length < 1) {
    reason_ = end_ == TEnd::Computer ? kEmptyPacket : "empty packet";
    return false;
  }
  // Without a limit, a wrong length would keep the decoder waiting while the buffer grows.
  if (header.Length > kMaxPayload) {
    reason_ = "length " + std::to_string(header.Length) + " above the limit of " +
              std::to_string(kMaxPayload);
    return false;
  }
  length = header.Length;
  return true;
}

TFrameDecoder::TStatus TFrameDecoder::NextViewChecked(TPacketHeader& header,
                                                      std::string_view& payload) {
  if (Damaged()) return TStatus::Damaged;
  const std::string_view waiting = std::string_view(buffer_).substr(start_);
  if (waiting.size() < kHeaderSize) return TStatus::NeedMore;
  header = ReadHeader(waiting);
  std::size_t length = 0;
  if (!PayloadLength(header, length)) {
    buffer_.clear();
    start_ = 0;
    return TStatus::Damaged;
  }
  // `start_` has not moved, so the next call reads the same header again.
  if (waiting.size() < kHeaderSize + length) return TStatus::NeedMore;
  payload = waiting.substr(kHeaderSize, length);
  start_ += kHeaderSize + length;
  return TStatus::Packet;
}

// Copies the payload, so unlike the view it survives the next append. The packet's header may be
// overwritten even when no packet comes out.
TFrameDecoder::TStatus TFrameDecoder::Next(TPacket& packet) {
  std::string_view payload;
  const TStatus status = NextView(packet.Header, payload);
  if (status == TStatus::Packet) packet.Payload.assign(payload);
  return status;
}

}  // namespace veltrana::net
