#pragma once
// Records of initiative, weather, declarations of war, pacts, minors, actions,
// conquest and saving (kinds 88 to 119).
//
// CNum fields are country numbers, UNum fields unit numbers. OldLoc is where
// a unit was, NewLoc where it goes.

#include <cstdint>
#include <string>

#include "recordlog/grl_record.h"
#include "units/unit_location.h"

namespace veltrana {

struct TRL_InRo : TGRLRecord {
  static constexpr TGRLKindId Kind = 88;
  std::uint8_t AxisRoll = 0;
  std::uint8_t AlliedRoll = 0;
  bool Rerolled = false;
  std::uint8_t Side = 0;
  std::uint8_t InitiativeSide = 0;  // a TSides ordinal
  std::uint8_t InitiativeBonus = 0;
};

struct TRL_IRRR : TGRLRecord {
  static constexpr TGRLKindId Kind = 89;
  bool Reroll = false;
};

struct TRL_Frst : TGRLRecord {
  static constexpr TGRLKindId Kind = 90;
  std::uint8_t Side = 0;  // the side that moves first
};

struct TRL_Weat : TGRLRecord {
  static constexpr TGRLKindId Kind = 91;
  bool ShowPhaseDialog = false;
  std::uint8_t DieRoll = 0;  // as rolled
  std::uint8_t Roll = 0;     // with the modifier, 1 to 12
  std::uint8_t OldModifier = 0;
  std::uint8_t NewModifier = 0;
  // The rest of the weather-table entry of the turn and roll.
  std::uint8_t ZoneWeather1 = 0;
  std::uint8_t ZoneWeather2 = 0;
  std::uint8_t ZoneWeather3 = 0;
  std::uint8_t ZoneWeather4 = 0;
  std::uint8_t ZoneWeather5 = 0;
  std::uint8_t ZoneWeather6 = 0;
  std::uint8_t ImpulseAdvance = 0;
};

struct TRL_WeUX : TGRLRecord {
  static constexpr TGRLKindId Kind = 92;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_DOWP : TGRLRecord {
  static constexpr TGRLKindId Kind = 93;
  std::uint8_t CNum = 0;   // the declaring major power
  std::uint8_t CNum2 = 0;  // the major power declared on
  bool Flag = false;
  bool Drawing_A_Chit = false;
};

struct TRL_DOWC : TGRLRecord {
  static constexpr TGRLKindId Kind = 94;
  std::uint8_t CNum = 0;
  std::uint8_t CNum2 = 0;  // the minor country
  bool Flag = false;
};

struct TRL_DOWA : TGRLRecord {
  static constexpr TGRLKindId Kind = 95;
  std::uint8_t CNum = 0;
  std::uint8_t CNum2 = 0;
};

struct TRL_DOWR : TGRLRecord {
  static constexpr TGRLKindId Kind = 96;
  std::int32_t Modifier = 0;  // the sum of the attempt's modifiers
  std::uint8_t DieRoll = 0;
  std::uint8_t Chance = 0;
};

struct TRL_DOWY : TGRLRecord {
  static constexpr TGRLKindId Kind = 97;
};

struct TRL_DOWN : TGRLRecord {
  static constexpr TGRLKindId Kind = 98;
  std::uint8_t CNum = 0;  // the country the United States tried to declare war on
};

struct TRL_DWNG : TGRLRecord {
  static constexpr TGRLKindId Kind = 99;
};

struct TRL_DWNJ : TGRLRecord {
  static constexpr TGRLKindId Kind = 100;
};

struct TRL_NPCr : TGRLRecord {
  static constexpr TGRLKindId Kind = 101;
  std::int32_t Pact = 0;
  std::uint8_t CNum = 0;
  std::uint8_t CNum2 = 0;
  std::uint16_t Year = 0;
  std::uint8_t Turn = 0;
};

struct TRL_NPMv : TGRLRecord {
  static constexpr TGRLKindId Kind = 102;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_NPBk : TGRLRecord {
  static constexpr TGRLKindId Kind = 103;
  std::int32_t Value = 0;  // never filled: always 0
  std::uint8_t CNum = 0;   // the two major powers
  std::uint8_t CNum2 = 0;
  std::uint16_t Year = 0;
  std::uint8_t Turn = 0;
};

struct TRL_CRes : TGRLRecord {
  static constexpr TGRLKindId Kind = 104;
  std::uint8_t CNum = 0;
};

struct TRL_URes : TGRLRecord {
  static constexpr TGRLKindId Kind = 105;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

// The unit number travels as a 32-bit integer; its effect uses the low 16 bits.
struct TRL_UAQS : TGRLRecord {
  static constexpr TGRLKindId Kind = 106;
  bool Clear = false;  // the first unit of a stack
  std::int32_t UNum = 0;
};

struct TRL_CMin : TGRLRecord {
  static constexpr TGRLKindId Kind = 107;
  std::uint8_t CNum = 0;   // the major power
  std::uint8_t CNum2 = 0;  // the minor country
};

struct TRL_UMin : TGRLRecord {
  static constexpr TGRLKindId Kind = 108;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_AMin : TGRLRecord {
  static constexpr TGRLKindId Kind = 109;
  std::uint8_t CNum = 0;   // the aligning major power
  std::uint8_t CNum2 = 0;  // the minor country
  std::uint8_t CNum3 = 0;
  bool InDeclarationWalk = false;
};

struct TRL_RejA : TGRLRecord {
  static constexpr TGRLKindId Kind = 110;
  std::uint8_t CNum = 0;   // the refusing major power
  std::uint8_t CNum2 = 0;  // the minor country
};

struct TRL_CAct : TGRLRecord {
  static constexpr TGRLKindId Kind = 111;
  std::uint8_t CNum = 0;  // the major power
  std::uint8_t Action = 0;
  bool OffChit_Used = false;
  bool OC_HQRestore = false;
  std::uint8_t OffChit_SeaArea = 0;  // 255 for none
  std::uint16_t OffChit_HQ = 0;      // 8191 for none
};

struct TRL_ActL : TGRLRecord {
  static constexpr TGRLKindId Kind = 112;
  bool Raise = false;
  std::uint8_t MajPow = 0;
  std::uint8_t CNum = 0;
  std::uint8_t Amount = 0;
  std::uint8_t LimitKind = 0;  // 0 air, 1 naval, 2 rail, 3 land
};

struct TRL_OffA : TGRLRecord {
  static constexpr TGRLKindId Kind = 113;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
};

struct TRL_OffL : TGRLRecord {
  static constexpr TGRLKindId Kind = 114;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
};

struct TRL_OffN : TGRLRecord {
  static constexpr TGRLKindId Kind = 115;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
};

struct TRL_ViDc : TGRLRecord {
  static constexpr TGRLKindId Kind = 116;
  bool Flag = false;
  std::uint8_t VichySubPhase = 0;
};

struct TRL_CqAk : TGRLRecord {
  static constexpr TGRLKindId Kind = 117;
  std::uint8_t C_er = 0;  // the conqueror
  std::uint8_t C_ed = 0;  // the conquered country
  bool Comp_Conq = false;
  std::string ConqMessage;
};

struct TRL_CqDo : TGRLRecord {
  static constexpr TGRLKindId Kind = 118;
};

struct TRL_SGAM : TGRLRecord {
  static constexpr TGRLKindId Kind = 119;
  std::string SaveGameName;  // empty for the automatic name
  std::string OriginatingMP;
  bool PhaseChanging = false;
};

}  // namespace veltrana
