/*
 * Builds and reads the relay's packets as plain byte strings. The packet makers all go through
 * MakePacket, which fixes the header layout that ReadHeader takes apart again. Nothing here keeps
 * state or touches a connection.
 */
#include "net/packet.h"

namespace veltrana::net {

namespace {

// Lowest byte first: 300 is stored as 2C 01 00 00. The string must already reach at + 4.
void PutLE32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
}

std::uint32_t GetLE32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Starts at the highest byte. The cast to uint8_t keeps bytes from 0x80 up from being
  // sign-extended.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

}  // namespace

std::string MakePacket(std::string_view magic, TPacketKind kind, std::uint32_t userID,
                       std::string_view payload) {
  // Bytes 4, 5 and 7 are not written later and stay zero.
  std::string bytes(kHeaderSize, '\0');
  // The magic needs four characters; a shorter one would shrink the header and shift every field.
  bytes.replace(0, 4, magic.substr(0, 4));
  bytes[6] = static_cast<char>(kind);
  PutLE32(bytes, 8, static_cast<std::uint32_t>(payload.size()));
  PutLE32(bytes, 12, userID);
  bytes.append(payload);
  return bytes;
}

// Needs at least 16 bytes and judges nothing: magic, kind and length are for the caller to check.
TPacketHeader ReadHeader(std::string_view bytes) {
  TPacketHeader header;
  for (std::size_t i = 0; i < 4; ++i) header.Magic[i] = bytes[i];
  header.Kind = static_cast<std::uint8_t>(bytes[6]);
  header.Length = GetLE32(bytes, 8);
  header.UserID = GetLE32(bytes, 12);
  return header;
}

std::uint32_t InitialPacketUser(std::string_view payload) {
  // A payload too short to hold an id gives 0.
  return payload.size() < 4 ? 0 : GetLE32(payload, 0);
}

// The own id goes into the payload's first four bytes, while the header's user id stays 0.
std::string InitialPacket(std::uint32_t ownUserID) {
  std::string payload(kInitialPayload, '\0');
  PutLE32(payload, 0, ownUserID);
  return MakePacket(kOutgoingMagic, TPacketKind::Initial, 0, payload);
}

std::string LoginCheckPacket(std::uint32_t userID) {
  return MakePacket(kOutgoingMagic, TPacketKind::LoginCheck, userID, {});
}

std::string DataPacket(std::uint32_t recipientID, std::string_view text) {
  return MakePacket(kOutgoingMagic, TPacketKind::Data, recipientID, text);
}

std::string RelayedDataPacket(std::uint32_t senderID, std::string_view text) {
  return MakePacket(kIncomingMagic, TPacketKind::Data, senderID, text);
}

std::string LoginCheckReply(std::uint32_t userID, bool loggedIn) {
  std::string payload(kLoginReplyPayload, '\0');
  payload[4] = loggedIn ? '\1' : '\0';
  return MakePacket(kIncomingMagic, TPacketKind::LoginCheck, userID, payload);
}

std::string GamePacketText(std::int32_t gameNumber, std::string_view commandAndRest) {
  std::string text = std::to_string(gameNumber);
  text += ',';
  text += commandAndRest;
  return text;
}

}  // namespace veltrana::net
