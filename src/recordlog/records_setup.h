/*
 * Holds the plain data types of kinds 1 to 24, one struct per kind, each derived from TGRLRecord
 * and carrying its number as the constant Kind. The structs have no methods; DeclareRecords_setup
 * reaches their members through member pointers, so a member's type and the call that declares it
 * have to change together. Members have default initialisers or, as strings, start empty, so a new
 * record begins with zeros, false flags and empty text in its own fields.
 */
#pragma once
// Records of game set-up, players and deciders (kinds 1 to 24).

#include <array>
#include <cstdint>
#include <string>

#include "recordlog/grl_record.h"

namespace veltrana {

// Booleans of a phase set, one per phase from pSetup to pNone.
inline constexpr std::size_t kGRLPhaseCount = 65;
// Booleans of a major-power set, one per major power from mcGermany on.
inline constexpr std::size_t kGRLMajorPowerCount = 9;

struct TRL_Mode : TGRLRecord {
  static constexpr TGRLKindId Kind = 1;
  std::uint8_t Mode = 0;
  std::int32_t RandomNum = 0;
  std::string Date;
  std::string Time;
  std::string Player;
};

struct TRL_Scen : TGRLRecord {
  static constexpr TGRLKindId Kind = 2;
  std::int32_t Scenario = 0;
};

struct TRL_OptR : TGRLRecord {
  static constexpr TGRLKindId Kind = 3;
  std::uint8_t RuleNum = 0;
  bool RuleOn = false;
};

struct TRL_AddP : TGRLRecord {
  static constexpr TGRLKindId Kind = 4;
  std::string Player;
  std::uint8_t PlayerNum = 0;
  std::string PlayerAlias;
  // By the record's description true adds the player and false removes him, so a record left at
  // its default asks for a removal.
  bool AddRemove = false;
};

struct TRL_Adde : TGRLRecord {
  static constexpr TGRLKindId Kind = 5;
  std::uint8_t PlayerNum = 0;
  std::string eKROVName;
};

struct TRL_ARDi : TGRLRecord {
  static constexpr TGRLKindId Kind = 6;
  std::uint8_t PlayerNum = 0;
  std::uint8_t MajorPower = 0;
  std::uint8_t Side = 0;
  std::string Role;
};

struct TRL_Bid : TGRLRecord {
  static constexpr TGRLKindId Kind = 7;
  // A byte here, although TRL_Mode and TRL_AddP hold a Player that is a string.
  std::uint8_t Player = 0;
  std::int32_t Bid = 0;
  bool Auto = false;
};

struct TRL_UInt : TGRLRecord {
  static constexpr TGRLKindId Kind = 8;
  std::uint8_t NCNum = 0;
  std::uint16_t UNum = 0;
  bool Value = false;
};

struct TRL_InGa : TGRLRecord {
  // Static, so the number belongs to the type and takes no room in a record; this kind adds no
  // data to what it inherits.
  static constexpr TGRLKindId Kind = 9;
};

struct TRL_CAPO : TGRLRecord {
  static constexpr TGRLKindId Kind = 10;
  // The empty braces set all 65 flags to false; without them a default-initialised record would
  // hold indeterminate values here.
  std::array<bool, kGRLPhaseCount> Phases{};
  std::uint8_t MajPow = 0;
};

// Must keep the member names Phases and MajPow in common with TRL_CAPO, as DeclarePhaseSet refers
// to both types by those names.
struct TRL_DisP : TGRLRecord {
  static constexpr TGRLKindId Kind = 11;
  std::array<bool, kGRLPhaseCount> Phases{};
  std::uint8_t MajPow = 0;
};

struct TRL_PhDo : TGRLRecord {
  static constexpr TGRLKindId Kind = 12;
  std::uint8_t NewPhase = 0;
  bool SubPhaseChange = false;
  std::uint8_t SubPhaseKind = 0;
  std::uint8_t SubPhase = 0;
  std::uint8_t MajPow = 0;
};

struct TRL_Deci : TGRLRecord {
  static constexpr TGRLKindId Kind = 13;
  // In this and the next four arrays an index means the same major power, with mcGermany at index
  // 0.
  std::array<bool, kGRLMajorPowerCount> NeedToDecideMajorPowers{};
  std::array<bool, kGRLMajorPowerCount> NextDeciderMPs{};
  std::array<bool, kGRLMajorPowerCount> AirReservesMPs{};
  std::array<bool, kGRLMajorPowerCount> ReinforcementMPs{};
  std::array<bool, kGRLMajorPowerCount> RemoveableAirMPs{};
  bool Unused = false;
};

struct TRL_DeDo : TGRLRecord {
  static constexpr TGRLKindId Kind = 14;
  std::uint8_t Phase = 0;
  bool HasSubPhase = false;
  std::uint8_t SubPhaseKind = 0;
  std::uint8_t SubPhase = 0;
  std::uint8_t SavedBPs = 0;
  std::uint8_t BuiltConvoys = 0;
  std::uint8_t BuiltPilots = 0;
  std::uint8_t BuiltForts = 0;
  std::uint8_t BuiltOChits = 0;
  std::uint8_t BuiltFactories = 0;
  std::uint8_t MajPow = 0;
};

struct TRL_SkpA : TGRLRecord {
  static constexpr TGRLKindId Kind = 15;
  std::uint8_t MajPow = 0;
};

struct TRL_SkpR : TGRLRecord {
  static constexpr TGRLKindId Kind = 16;
  std::uint8_t MajPow = 0;
};

struct TRL_YrSe : TGRLRecord {
  static constexpr TGRLKindId Kind = 17;
  // Sixteen bits, since a year such as 1939 does not fit in a byte, which ends at 255.
  std::uint16_t Year = 0;
  std::uint8_t Turn = 0;
};

struct TRL_InSe : TGRLRecord {
  static constexpr TGRLKindId Kind = 18;
  // Signed, so the type can hold a negative bonus as well.
  std::int32_t InitiativeBonus = 0;
  std::uint8_t Side = 0;
};

struct TRL_ImSe : TGRLRecord {
  static constexpr TGRLKindId Kind = 19;
  std::uint8_t Impulse = 0;
};

struct TRL_OPsP : TGRLRecord {
  static constexpr TGRLKindId Kind = 20;
};

struct TRL_StWr : TGRLRecord {
  static constexpr TGRLKindId Kind = 21;
  std::uint8_t CNum2 = 0;
  std::uint8_t CNum3 = 0;
};

struct TRL_StHs : TGRLRecord {
  static constexpr TGRLKindId Kind = 22;
  std::uint8_t CNum = 0;
};

struct TRL_SEAC : TGRLRecord {
  static constexpr TGRLKindId Kind = 23;
  std::uint8_t Action = 0;
};

struct TRL_SEOC : TGRLRecord {
  static constexpr TGRLKindId Kind = 24;
  std::uint8_t Option = 0;
};

}  // namespace veltrana
