#pragma once
// Records of the end of turn, the initiative and impulse markers, partisans,
// legal countries, chat and two game options (kinds 350 to 366).
// Fields named by their type and place are never filled by any action.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "recordlog/grl_record.h"
#include "tables/small_point.h"
#include "units/unit_location.h"

namespace veltrana {

// Booleans of a country set, one per country id 0 to 255.
inline constexpr std::size_t kGRLCountryIdCount = 256;

// A partisan's effect on its country.
struct TGRLPartisanByteFields : TGRLRecord {
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  std::uint8_t Byte1 = 0;
};

struct TGRLOptionValueFields : TGRLRecord {
  bool Value = false;
};

// Roll is 255 when no die was rolled.
struct TRL_ImRo : TGRLRecord {
  static constexpr TGRLKindId Kind = 350;
  std::int32_t PassKind = 0;
  std::uint8_t Roll = 0;
  bool TurnEnds = false;
};

struct TRL_InAd : TGRLRecord {
  static constexpr TGRLKindId Kind = 351;
  std::int32_t Int1 = 0;
  std::int32_t Int2 = 0;
};

struct TRL_ImAd : TGRLRecord {
  static constexpr TGRLKindId Kind = 352;
  std::int32_t Int1 = 0;
  std::int32_t Impulse = 0;
};

struct TRL_PaSt : TGRLRecord {
  static constexpr TGRLKindId Kind = 353;
  std::array<bool, kGRLCountryIdCount> MinorsToSetup{};
  std::uint8_t MajPow = 0;
};

struct TRL_PaDo : TGRLRecord {
  static constexpr TGRLKindId Kind = 354;
};

struct TRL_PaR1 : TGRLRecord {
  static constexpr TGRLKindId Kind = 355;
  std::uint8_t Roll = 0;
};

struct TRL_PaR2 : TGRLRecord {
  static constexpr TGRLKindId Kind = 356;
  std::uint8_t CNum = 0;
  std::uint8_t Byte1 = 0;
  std::int32_t Int1 = 0;
  std::uint8_t Byte2 = 0;
  std::uint8_t Byte3 = 0;
  std::uint8_t Byte4 = 0;
};

struct TRL_PaSe : TGRLRecord {
  static constexpr TGRLKindId Kind = 357;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_PaOR : TGRLPartisanByteFields {
  static constexpr TGRLKindId Kind = 358;
};

struct TRL_PaOS : TGRLPartisanByteFields {
  static constexpr TGRLKindId Kind = 359;
};

struct TRL_PaBf : TGRLRecord {
  static constexpr TGRLKindId Kind = 360;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint Hex;
  std::uint8_t Byte1 = 0;
};

// A byte count, so never more addressees than that.
inline constexpr int kGRLMaxChatAddressees = 255;

// Chat travels outside the record log; the kind keeps its layout. The player
// numbers addressed are in player-table order, one field each.
struct TRL_Chat : TGRLRecord {
  static constexpr TGRLKindId Kind = 361;
  std::int32_t ReplyID = 0;
  std::uint8_t CountryID = 0;
  std::uint8_t FromPlayer = 0;
  std::uint8_t ToCount = 0;
  std::vector<std::uint8_t> ToPlayers;
  std::string Subject;
  std::uint16_t Year = 0;
  std::uint8_t Turn = 0;
  std::string Text;
};

struct TRL_LegC : TGRLRecord {
  static constexpr TGRLKindId Kind = 362;
  std::uint8_t MajPow = 0;
  bool Value = false;
  std::uint8_t CNum = 0;
};

struct TRL_PDic : TGRLOptionValueFields {
  static constexpr TGRLKindId Kind = 363;
};

struct TRL_Alig : TGRLOptionValueFields {
  static constexpr TGRLKindId Kind = 364;
};

struct TRL_PaUC : TGRLRecord {
  static constexpr TGRLKindId Kind = 365;
  std::uint16_t Word1 = 0;
  std::uint8_t CNum1 = 0;
  std::uint8_t CNum2 = 0;
};

struct TRL_PaHQ : TGRLRecord {
  static constexpr TGRLKindId Kind = 366;
  std::uint8_t CNum = 0;
  std::uint16_t Word1 = 0;
  std::uint16_t Word2 = 0;
  std::uint16_t Word3 = 0;
};

}  // namespace veltrana
