// Declarations of the port attack, air-to-air and anti-aircraft records
// (kinds 120 to 166).

#include "recordlog/records_air_combat.h"

#include <string>

#include "recordlog/grl_kind.h"
#include "recordlog/record_shapes.h"

namespace veltrana {

namespace {

using namespace record_shapes;

// Lacks the Bool1 of the shared DeclareWayStationFlight: TWayStationFlight has no such member, so
// the shared template would not compile for WSPo or WSNv. The name has to differ as well. The
// using directive makes the shared shapes visible next to these local ones, and two templates with
// the same name and parameters would make the calls below ambiguous.
template <class R>
void DeclareCombatWayStationFlight(TGRLKindTable& table, std::string_view code,
                             std::string_view description) {
  // DeclareFlight already puts down the header, CNum, UNum, FromHex and ToHex, and returns the
  // declaration so that it can be continued. The two bytes therefore become the fifth and sixth
  // fields after the header.
  DeclareFlight<R>(table, std::move(code), std::move(description))
      .b("Byte1", &R::Byte1)
      .b("Byte2", &R::Byte2);
}

// Four bytes and again no Bool1, unlike the shared DeclareMissionFlight. It returns nothing, so a
// kind declared through it cannot be given further fields or MasterOnly at the call.
template <class R>
void DeclareCombatMissionFlight(TGRLKindTable& table, std::string_view code,
                          std::string_view description) {
  // Moving a string_view just copies its pointer and length. The text itself stays where it is,
  // which works because the callers below pass string literals, and those live as long as the
  // program.
  DeclareFlight<R>(table, std::move(code), std::move(description))
      .b("Byte1", &R::Byte1)
      .b("Byte2", &R::Byte2)
      .b("Byte3", &R::Byte3)
      .b("Byte4", &R::Byte4);
}

// Has no fighter flag, although ACFP and ACBP both use it: the kind tells whether the placed unit
// is a fighter or a bomber.
template <class R>
void DeclareArrangedUnit(TGRLKindTable& table, std::string_view code,
                         std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("Side", &R::Side)
      .W("UNum", &R::UNum)
      .b("Position", &R::Position);
}

// Returns the declaration, unlike the other templates of this namespace, because both of its
// callers go on to add MasterOnly.
template <class R>
TGRLKindDeclaration<R> DeclareAirCombatResult(TGRLKindTable& table, std::string_view code,
                                              std::string_view description) {
  // The name in quotes and the member pointer are given separately. FiringMajPow, TargetMajPow,
  // Roll, Result1, Result2 and State are all bytes, so a swapped pair would still compile and put
  // a value under the wrong name.
  return table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("FiringMajPow", &R::FiringMajPow)
      .b("TargetMajPow", &R::TargetMajPow)
      .b("Roll", &R::Roll)
      .B("DefenderFires", &R::DefenderFires)
      .b("Result1", &R::Result1)
      .b("Result2", &R::Result2)
      .B("PilotKilled", &R::PilotKilled)
      .b("State", &R::State);
}

// Needs no Fighter field, since both kinds that use it are about bombers.
template <class R>
void DeclareClearedThrough(TGRLKindTable& table, std::string_view code,
                           std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("Side", &R::Side)
      .W("UNum", &R::UNum);
}

// PilotKilled stands between Fighter and UNum, so the unit is the fourth field here but the third
// in DeclareAbortedInCombat.
template <class R>
void DeclareDestroyedInCombat(TGRLKindTable& table, std::string_view code,
                              std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("Side", &R::Side)
      .B("Fighter", &R::Fighter)
      .B("PilotKilled", &R::PilotKilled)
      .W("UNum", &R::UNum);
}

// TAbortedInCombat has no PilotKilled member, so the layout for destroyed units cannot serve for
// aborts.
template <class R>
void DeclareAbortedInCombat(TGRLKindTable& table, std::string_view code,
                            std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("Side", &R::Side)
      .B("Fighter", &R::Fighter)
      .W("UNum", &R::UNum);
}

}  // namespace

// Declares the kinds in ascending order of their numbers, each under its own type. R appears in no
// parameter of the templates, so it cannot be deduced and has to be named in each call. A new type
// or alias in the header declares nothing by itself; it needs a line here too.
void DeclareRecords_air_combat(TGRLKindTable& table) {
  DeclareFlight<TRL_CAPP>(table, "CAPP", "Unit flies CAP against port attack missions.");
  DeclareCombatWayStationFlight<TRL_WSPo>(table, "WSPo",
                                    "Unit flies to a way station enroute to port attack.");
  DeclareCombatMissionFlight<TRL_UAPo>(table, "UAPo",
                                 "Unit flies port attack mission or last leg of same.");
  // Same fields as CAPP above. The two stay apart because TFlight<120> and TFlight<123> are
  // different types.
  DeclareFlight<TRL_UAIP>(table, "UAIP", "Unit flies interception/escort against/in support.");
  {
    using R = TRL_PoSR;
    // The four bytes do not go side by side: AxisTotal is followed by AlliedRoll, then AlliedTotal
    // by AxisRoll. Sorting them by side would compile but change the order of the fields.
    table.Declare<R>("PoSR", "Search rolls for port attack.")
        .Header()
        .H("Hex", &R::Hex)
        .b("AxisTotal", &R::AxisTotal)
        .b("AlliedRoll", &R::AlliedRoll)
        .b("AlliedTotal", &R::AlliedTotal)
        .b("AxisRoll", &R::AxisRoll)
        .MasterOnly();
  }
  {
    using R = TRL_PoSP;
    table.Declare<R>("PoSP", "Port attack winner & surprise points.")
        .Header()
        .H("Hex", &R::Hex)
        .b("MajPow", &R::MajPow)
        .b("SurprisePoints", &R::SurprisePoints)
        .MasterOnly();
  }
  {
    using R = TRL_PoSE;
    // Not marked MasterOnly, unlike the two search and surprise kinds before it.
    table.Declare<R>("PoSE", "How surprise points are used.")
        .Header()
        .b("Side", &R::Side)
        .b("Byte1", &R::Byte1)
        .b("Byte2", &R::Byte2)
        .W("Word1", &R::Word1);
  }
  // ACSu and ACSD carry the combat's index and nothing about the points themselves; the kind alone
  // separates deciding from having used them.
  DeclareCombatIndex<TRL_ACSu>(table, "ACSu",
                               "Decide about surprise points for air-to-air/anti-air combat.");
  DeclareCombatIndex<TRL_ACSD>(table, "ACSD",
                               "Used surprise points for air-to-air/anti-air combat.");
  {
    using R = TRL_ACRd;
    table.Declare<R>("ACRd", "Initiate air-to-air combat round.")
        .Header()
        .I("CombatIndex", &R::CombatIndex)
        .b("CombatRound", &R::CombatRound);
  }
  DeclareSide<TRL_ACDn>(table, "ACDn", "Terminate an air-to-air combat for a side.");
  // The mark can be chained because DeclareHeaderOnly returns the declaration. ACPA on the next
  // line has the same empty layout but is left unmarked.
  DeclareHeaderOnly<TRL_ACMC>(table, "ACMC", "Check for more air-to-air combats.").MasterOnly();
  DeclareHeaderOnly<TRL_ACPA>(table, "ACPA", "Prepare to arrange units for air-to-air combat.");
  DeclareSide<TRL_ArRy>(table, "ArRy", "One side has arranged its units.");
  DeclareArrangedUnit<TRL_ACFP>(table, "ACFP", "Position fighter for air-to-air combat.");
  DeclareArrangedUnit<TRL_ACBP>(table, "ACBP", "Position bomber for air-to-air combat.");
  DeclareSide<TRL_ArDn>(table, "ArDn", "All units for one side have been transmitted.");
  // Carries the side alone, so the record does not say which bomber got through.
  DeclareSide<TRL_ACAu>(table, "ACAu", "Bomber cleared thru because there are no fighters.");
  {
    using R = TRL_ACDi;
    // The factors need the 32-bit letter: a factor of 4 is held as 4000000, far beyond the 65535
    // that a W field can hold.
    table.Declare<R>("ACDi", "Air-to-air combat die roll for one side.")
        .Header()
        .B("DefenderFires", &R::DefenderFires)
        .B("NoRoll", &R::NoRoll)
        .b("FiringSide", &R::FiringSide)
        .b("FiringMajPow", &R::FiringMajPow)
        .b("TargetMajPow", &R::TargetMajPow)
        .I("FiringFactor", &R::FiringFactor)
        .I("TargetFactor", &R::TargetFactor);
  }
  // Whose die it was is told by the kind, ACRx or ACRi, and not by a field; the layout of the two
  // is the same.
  DeclareAirCombatResult<TRL_ACRx>(table, "ACRx", "Air-to-air combat result (Axis die roll).")
      .MasterOnly();
  DeclareAirCombatResult<TRL_ACRi>(table, "ACRi", "Air-to-air combat result (Allied die roll).")
      .MasterOnly();
  DeclareClearedThrough<TRL_ACAC>(table, "ACAC", "Bomber cleared through on AC result.");
  DeclareClearedThrough<TRL_ACDC>(table, "ACDC", "Bomber cleared through on DC result.");
  DeclareDestroyedInCombat<TRL_ACAX>(table, "ACAX", "Air unit destroyed on AX result.");
  DeclareDestroyedInCombat<TRL_ACDX>(table, "ACDX", "Air unit destroyed on DX result.");
  // Names the unit only, without the Side, Fighter and PilotKilled fields of the two destroyed
  // kinds.
  DeclareUnit<TRL_ACXX>(table, "ACXX", "Air unit could not return to base.");
  DeclareAbortedInCombat<TRL_ACAA>(table, "ACAA", "Air unit aborted on AA result.");
  DeclareAbortedInCombat<TRL_ACDA>(table, "ACDA", "Air unit aborted on DA result.");
  {
    using R = TRL_ACBo;
    table.Declare<R>("ACBo", "Bounce combat result chosen.")
        .Header()
        .b("Side", &R::Side)
        .W("UNum", &R::UNum)
        .W("UNum2", &R::UNum2);
  }
  // PLiv is marked MasterOnly and PDie is not, though they share a shape. The mark belongs to the
  // kind, so it is set here and not inside DeclareUnit.
  DeclareUnit<TRL_PLiv>(table, "PLiv", "Pilot lives.").MasterOnly();
  DeclareUnit<TRL_PDie>(table, "PDie", "Pilot dies.");
  {
    using R = TRL_ACIU;
    // Has almost the fields of DeclareDestroyedInCombat, but with State in place of Side and with
    // UNum before Fighter, so it is spelled out.
    table.Declare<R>("ACIU", "Identified unit for result of air-to-air combat.")
        .Header()
        .B("PilotKilled", &R::PilotKilled)
        .b("State", &R::State)
        .W("UNum", &R::UNum)
        .B("Fighter", &R::Fighter);
  }
  DeclareHeaderOnly<TRL_ACUD>(table, "ACUD", "Disposition of affected unit made.").MasterOnly();
  DeclareSide<TRL_ACAb>(table, "ACAb", "One side has decided to abort from an air-to-air combat.");
  DeclareSide<TRL_ACSt>(table, "ACSt", "One side has decided to stay in an air-to-air combat.");
  // The description speaks of a major power, but the one field is the unit's number.
  DeclareUnit<TRL_DoAA>(table, "DoAA", "A major power finished firing an AA unit.");
  {
    using R = TRL_PoAA;
    // Close to the anti-aircraft layout of the air missions, but without its Night field.
    table.Declare<R>("PoAA", "Port attack, anti-aircraft unit defends.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .I("AAFactors", &R::AAFactors)
        .H("Hex", &R::Hex);
  }
  {
    using R = TRL_PoAT;
    // Takes a third value, Integer1, which the air-to-sea indices in PoTL do not have.
    table.Declare<R>("PoAT", "Port attack, anti-aircraft table indices.")
        .Header()
        .b("Byte1", &R::Byte1)
        .b("Byte2", &R::Byte2)
        .I("Integer1", &R::Integer1);
  }
  {
    using R = TRL_PoAR;
    table.Declare<R>("PoAR", "Port attack, anti-aircraft die roll.")
        .Header()
        .b("DamagePoints", &R::DamagePoints);
  }
  {
    using R = TRL_AADm;
    table.Declare<R>("AADm", "Apply effect of AA fire to a bomber.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .b("Effect", &R::Effect)
        .b("DamageLeft", &R::DamageLeft);
  }
  {
    using R = TRL_PoTL;
    table.Declare<R>("PoTL", "Port attack air-to-sea table indices.")
        .Header()
        .b("Byte1", &R::Byte1)
        .b("Byte2", &R::Byte2);
  }
  table.Declare<TRL_PoNR>("PoNR", "Port attack air-to-sea die roll.")
      .Header()
      .b("Roll", &TRL_PoNR::Roll);
  {
    using R = TRL_PoDs;
    table.Declare<R>("PoDs", "Naval unit disorganized instead of aborted in port attack.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum);
  }
  {
    using R = TRL_AURB;
    // The places are declared with L, not H as for flights, because OldLoc and NewLoc are
    // TUnitLocation members and not hexes.
    table.Declare<R>("AURB", "Air unit returns to base after an air mission (all)")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .L("OldLoc", &R::OldLoc)
        .L("NewLoc", &R::NewLoc);
  }
  DeclareHeaderOnly<TRL_ClAA>(table, "ClAA", "Clear anti-aircraft fire after an air phase (all).")
      .MasterOnly();
  // The naval air kinds reuse the two port attack layouts, so a change to either template changes
  // both missions.
  DeclareCombatWayStationFlight<TRL_WSNv>(table, "WSNv",
                                    "Unit flies to a way station enroute to naval air mission.");
  DeclareCombatMissionFlight<TRL_UANv>(table, "UANv",
                                 "Unit flies naval air mission or last leg of same.");
}

}  // namespace veltrana
