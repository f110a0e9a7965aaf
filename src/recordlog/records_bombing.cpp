// Declarations of the mission-mark, strategic bombing, carpet bombing and
// ground strike records (kinds 217 to 261).

#include "recordlog/records_bombing.h"

#include <string>

#include "recordlog/grl_kind.h"
#include "recordlog/record_shapes.h"

namespace veltrana {

namespace {

using namespace record_shapes;

// Declares a kind laid out as TUnitMark. The kind number is not an argument: it is fixed in the
// type as R::Kind, so the code passed in must belong to the same record as R. Value tells a mark
// being set from one being cleared, so one kind serves both.
template <class R>
void DeclareUnitMark(TGRLKindTable& table, std::string_view code, std::string_view description) {
  // Moving a string_view only copies its pointer and length, so no text is owned here; the callers
  // pass string literals, which last for the whole run.
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .W("UNum", &R::UNum)
      .B("Value", &R::Value);
}

// Serves SBAA, CBAA and riAA, so a field added or reordered here changes all three alike.
// AAFactors counts hundredths and is signed: 250 stands for 2.5 factors given to the hex, and -250
// takes the same amount back.
template <class R>
void DeclareAntiAirDefends(TGRLKindTable& table, std::string_view code,
                           std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("CNum", &R::CNum)
      .W("UNum", &R::UNum)
      .I("AAFactors", &R::AAFactors)
      .H("Hex", &R::Hex)
      .B("Night", &R::Night);
}

// Used for the table indices of SBAT, CBAT and riAT. It would also compile for TRL_CBSu, which has
// fields of the same names, but would leave out that record's unit and hex.
template <class R>
void DeclareTwoBytes(TGRLKindTable& table, std::string_view code, std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("Byte1", &R::Byte1)
      .b("Byte2", &R::Byte2);
}

// Returns nothing, like the other helpers here, so MasterOnly cannot be chained onto a call; kinds
// that have fields and need that flag are written out in full below.
template <class R>
void DeclareRoll(TGRLKindTable& table, std::string_view code, std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description)).Header().b("Roll", &R::Roll);
}

// What was lost is told by the kind alone: a Count of 3 is three production points in SBPL but
// three green factories in SBGF. Count is a byte, so one report holds at most 255.
template <class R>
void DeclareBombingLoss(TGRLKindTable& table, std::string_view code, std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("MajPow", &R::MajPow)
      .H("Hex", &R::Hex)
      .b("Count", &R::Count);
}

// Declares kinds 220 to 241 in ascending order. The first seven use the same shapes, in the same
// order, as the first seven of the carpet bombing and ground strike groups, so a change to a
// shared helper reaches all three.
void DeclareStrategicBombingRecords(TGRLKindTable& table) {
  DeclareFlight<TRL_CAPS>(table, "CAPS", "Unit flies CAP against strategic bombing missions.");
  // The two legs have different tails: after the flight fields WSSB has a Boolean and two bytes,
  // UASB a Boolean and four bytes, so each needs its own helper.
  DeclareWayStationFlight<TRL_WSSB>(
      table, "WSSB", "Unit flies to a way station enroute to strategic bombing mission.");
  DeclareMissionFlight<TRL_UASB>(table, "UASB",
                                 "Unit flies strategic bombing mission or last leg of same.");
  // Interception and escort share this kind, and TFlight has no field that tells them apart.
  DeclareFlight<TRL_UAIS>(table, "UAIS",
                          "Unit flies interception/escort against/in support of strat. bombing.");
  DeclareAntiAirDefends<TRL_SBAA>(table, "SBAA", "Strategic bombing, anti-aircraft unit defends.");
  DeclareTwoBytes<TRL_SBAT>(table, "SBAT", "Strategic bombing, anti-aircraft table indices.");
  DeclareRoll<TRL_SBAR>(table, "SBAR", "Strategic bombing, anti-aircraft roll.");
  {
    using R = TRL_SBRo;
    // Modification is a signed 32-bit integer, so it can be negative. The result is kept as two
    // separate bytes beside the unmodified roll.
    table.Declare<R>("SBRo", "Strategic bombing die roll and results.")
        .Header()
        .H("Hex", &R::Hex)
        .b("Roll", &R::Roll)
        .I("Modification", &R::Modification)
        .b("Factors", &R::Factors)
        .b("ResultPoints", &R::ResultPoints)
        .b("ResultHits", &R::ResultHits)
        .MasterOnly();
  }
  DeclareBombingLoss<TRL_SBPL>(table, "SBPL", "# of production points lost for the turn.");
  DeclareBombingLoss<TRL_SBSL>(table, "SBSL", "# of synth oil points lost for the turn.");
  DeclareBombingLoss<TRL_SBOL>(table, "SBOL", "# of oil resource points lost for the turn.");
  DeclareBombingLoss<TRL_SBOS>(table, "SBOS", "# of saved oil points lost for the turn.");
  DeclareBombingLoss<TRL_SBBS>(table, "SBBS", "# of saved build points lost for the turn.");
  DeclareBombingLoss<TRL_SBGF>(table, "SBGF", "# of green factories destroyed by bombing.");
  DeclareBombingLoss<TRL_SBBF>(table, "SBBF", "# of blue factories destroyed by bombing.");
  DeclareBombingLoss<TRL_SBRF>(table, "SBRF", "# of red factories destroyed by bombing.");
  {
    using R = TRL_SBSO;
    // One record stands for one plant, so there is no Count; DeclareBombingLoss takes &R::Count
    // and would not compile for this type.
    table.Declare<R>("SBSO", "Synthetic oil plant destroyed by bombing.")
        .Header()
        .b("MajPow", &R::MajPow)
        .H("Hex", &R::Hex);
  }
  // Back to the loss layout: this counts resource points destroyed, where SBOL counts those lost
  // for the turn.
  DeclareBombingLoss<TRL_SBOH>(table, "SBOH", "# of oil resource points destroyed by bombing.");
  DeclareCountryUnit<TRL_SBVD>(table, "SBVD", "V-weapon destroyed in attack.");
  DeclareCountryUnit<TRL_SBAD>(table, "SBAD", "A-bomb destroyed in attack.");
  {
    using R = TRL_SBSu;
    table.Declare<R>("SBSu", "Missile sub performs strategic bombing attack.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .H("Hex", &R::Hex)
        .b("Byte1", &R::Byte1);
  }
  // DeclareHeaderOnly hands back the declaration, which is why MasterOnly can be chained here.
  DeclareHeaderOnly<TRL_SBDo>(table, "SBDo", "All strategic bombing done for 1 hex.").MasterOnly();
}

void DeclareCarpetBombingRecords(TGRLKindTable& table) {
  DeclareFlight<TRL_CAPC>(table, "CAPC", "Unit flies CAP against carpet bombing missions.");
  DeclareWayStationFlight<TRL_WSCB>(
      table, "WSCB", "Unit flies to a way station enroute to carpet bombing mission");
  DeclareMissionFlight<TRL_UACB>(table, "UACB",
                                 "Unit flies carpet bombing mission or last leg of same..");
  DeclareFlight<TRL_UAIC>(table, "UAIC",
                          "Unit flies interception/escort against/in support of carpet bombing.");
  DeclareAntiAirDefends<TRL_CBAA>(table, "CBAA", "Carpet bombing, anti-aircraft unit defends.");
  DeclareTwoBytes<TRL_CBAT>(table, "CBAT", "Carpet bombing, anti-aircraft table indices.");
  DeclareRoll<TRL_CBAR>(table, "CBAR", "Carpet bombing, anti-aircraft roll.");
  {
    using R = TRL_CBRo;
    // Modification is an unsigned byte here, 0 to 255, unlike the signed integer of SBRo.
    table.Declare<R>("CBRo", "Carpet bombing attack factors & die roll.")
        .Header()
        .H("Hex", &R::Hex)
        .b("Roll", &R::Roll)
        .b("Modification", &R::Modification)
        .b("Factors", &R::Factors)
        .b("UnitsDestroyed", &R::UnitsDestroyed)
        .MasterOnly();
  }
  {
    using R = TRL_CBUX;
    // Names a single unit, so a hex that loses two units takes two of these, while UnitsDestroyed
    // in CBRo holds just the number.
    table.Declare<R>("CBUX", "Unit destroyed by carpet bombing.")
        .Header()
        .H("Hex", &R::Hex)
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .MasterOnly();
  }
  DeclareHeaderOnly<TRL_CBDo>(table, "CBDo", "All carpet bombing done for 1 hex.").MasterOnly();
  {
    using R = TRL_CBSu;
    // Has one byte more than SBSu, so the two submarine attacks cannot share a layout.
    table.Declare<R>("CBSu", "Missile sub performs carpet bombing attack.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .H("Hex", &R::Hex)
        .b("Byte1", &R::Byte1)
        .b("Byte2", &R::Byte2);
  }
}

void DeclareGroundStrikeRecords(TGRLKindTable& table) {
  DeclareFlight<TRL_CAPi>(table, "CAPi", "Unit flies CAP against ground strike missions.");
  DeclareWayStationFlight<TRL_WSri>(
      table, "WSri", "Unit flies to a way station enroute to ground strike mission.");
  DeclareMissionFlight<TRL_UAri>(table, "UAri",
                                 "Unit flies ground strike mission or last leg of same.");
  DeclareFlight<TRL_UAIi>(table, "UAIi",
                          "Unit flies interception/escort against/in support of ground strike.");
  DeclareAntiAirDefends<TRL_riAA>(table, "riAA", "Ground strike, anti-aircraft unit defends.");
  DeclareTwoBytes<TRL_riAT>(table, "riAT", "Ground strike, anti-aircraft table indices.");
  DeclareRoll<TRL_riAR>(table, "riAR", "Ground strike, anti-aircraft roll.");
  {
    using R = TRL_riRo;
    // Holds two unit numbers, attacker and target, and stores the outcome in Success beside the
    // roll and the number it was made against. Unlike SBRo and CBRo it is not marked MasterOnly.
    table.Declare<R>("riRo", "Die roll for ground strike.")
        .Header()
        .W("AttackerUNum", &R::AttackerUNum)
        .b("TargetNumber", &R::TargetNumber)
        .W("TargetUNum", &R::TargetUNum)
        .b("Roll", &R::Roll)
        .B("Success", &R::Success);
  }
  DeclareHeaderOnly<TRL_riDo>(table, "riDo", "All die rolls for ground strike made.").MasterOnly();
}

}  // namespace

// Fills the caller's table with 45 kinds: three marks, then groups of 22, 11 and 9. The calls run
// in ascending kind order from 217 to 261, which makes a missing kind easy to spot.
void DeclareRecords_bombing(TGRLKindTable& table) {
  DeclareUnitMark<TRL_Nght>(table, "Nght", "Unit flies a night mission.");
  DeclareUnitMark<TRL_Extd>(table, "Extd", "Unit flies an extended range mission.");
  DeclareUnitMark<TRL_ExtF>(table, "ExtF", "Unit is forced to fly an extended range mission.");
  DeclareStrategicBombingRecords(table);
  DeclareCarpetBombingRecords(table);
  DeclareGroundStrikeRecords(table);
}

}  // namespace veltrana
