#pragma once
// The relay's packets: a 16-byte header and a payload. The header holds a
// magic (outgoing "SR71", incoming "SPEK"), the kind at byte 6, the payload
// length in bytes 8 to 11 and a user id in bytes 12 to 15, both little-endian.
// Texts travel as their UTF-8 bytes, the length counting bytes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace veltrana::net {

inline constexpr std::size_t kHeaderSize = 16;
// No payload is longer: a longer length field means a damaged stream.
inline constexpr std::uint32_t kMaxPayload = 1u << 20;
// The payload of an initial packet, and that of a login-check reply.
inline constexpr std::uint32_t kInitialPayload = 64;
inline constexpr std::uint32_t kLoginReplyPayload = 8;

inline constexpr std::string_view kOutgoingMagic = "SR71";
inline constexpr std::string_view kIncomingMagic = "SPEK";

enum class TPacketKind : std::uint8_t { Data = 1, Initial = 16, LoginCheck = 17 };

struct TPacketHeader {
  std::array<char, 4> Magic{};
  std::uint8_t Kind = 0;
  std::uint32_t Length = 0;
  std::uint32_t UserID = 0;

  bool HasMagic(std::string_view magic) const {
    return std::string_view(Magic.data(), Magic.size()) == magic;
  }
};

// A header and its payload in one string of bytes.
std::string MakePacket(std::string_view magic, TPacketKind kind, std::uint32_t userID,
                       std::string_view payload);
// Reads the first 16 bytes.
TPacketHeader ReadHeader(std::string_view bytes);
// The user id an initial packet's payload gives.
std::uint32_t InitialPacketUser(std::string_view payload);

// The packets a computer sends.
std::string InitialPacket(std::uint32_t ownUserID);
std::string LoginCheckPacket(std::uint32_t userID);
std::string DataPacket(std::uint32_t recipientID, std::string_view text);

// The packets the relay sends: a data packet with its sender, and the reply
// to a login check (byte 4 of its 8-byte payload is 1 when the user is on).
std::string RelayedDataPacket(std::uint32_t senderID, std::string_view text);
std::string LoginCheckReply(std::uint32_t userID, bool loggedIn);

// The text of a game packet: the game's number, a comma, then the command
// word, a blank and the rest ("4711,Chat Go").
std::string GamePacketText(std::int32_t gameNumber, std::string_view commandAndRest);

}  // namespace veltrana::net
