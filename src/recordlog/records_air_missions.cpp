// Declarations of the air mission, transport and paradrop records (kinds 275
// to 300, 304 to 313, 341 to 349 and 399). The four missions share seven
// layouts: combat air patrol, way station, mission flight, interception or
// escort, and the three anti-aircraft records.

#include "recordlog/records_air_missions.h"

#include "recordlog/grl_kind.h"
#include "recordlog/record_shapes.h"

namespace veltrana {

namespace {

using namespace record_shapes;

// For flights whose type has two bytes but no Bool1 (PdAC and UREB). The shared way station shape
// also declares Bool1 and would not compile for them.
template <class R>
void DeclareFlightTwoBytes(TGRLKindTable& table, std::string_view code,
                           std::string_view description) {
  // The bytes continue the declaration that DeclareFlight returns, so they come after ToHex.
  DeclareFlight<R>(table, std::move(code), std::move(description))
      .b("Byte1", &R::Byte1)
      .b("Byte2", &R::Byte2);
}

// One layout for the anti-aircraft fire of all four missions. Night comes last; the port attack
// counterpart, PoAA, has no such field.
template <class R>
void DeclareAAFire(TGRLKindTable& table, std::string_view code, std::string_view description) {
  // AAFactors is declared as a 32-bit value and not as a byte or word, since it counts hundredths:
  // 12 factors are 1200, more than a byte can hold.
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("CNum", &R::CNum)
      .W("UNum", &R::UNum)
      .I("AAFactors", &R::AAFactors)
      .H("Hex", &R::Hex)
      .B("Night", &R::Night);
}

// Carries the two table indices without a unit or hex, so a line of this kind does not itself say
// which fire it belongs to.
template <class R>
void DeclareAATable(TGRLKindTable& table, std::string_view code, std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("Byte1", &R::Byte1)
      .b("Byte2", &R::Byte2);
}

template <class R>
void DeclareAARoll(TGRLKindTable& table, std::string_view code, std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description)).Header().b("Roll", &R::Roll);
}

// Used by LAup and LAAB, where the kind alone tells an air unit from artillery.
template <class R>
void DeclareUnitWord(TGRLKindTable& table, std::string_view code, std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("CNum", &R::CNum)
      .W("UNum", &R::UNum)
      .W("Word1", &R::Word1);
}

// The types that use this have no UNum member, so neither DeclareCountryUnit nor DeclareUnitWord
// would compile for them.
template <class R>
void DeclareTwoWords(TGRLKindTable& table, std::string_view code, std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("CNum", &R::CNum)
      .W("Word1", &R::Word1)
      .W("Word2", &R::Word2)
      .b("Byte1", &R::Byte1)
      .b("Byte2", &R::Byte2);
}

}  // namespace

// Declares the kinds in ascending order of their numbers, with jumps from 300 to 304, 313 to 341
// and 349 to 399. Within each mission the order is patrol, way station, mission flight,
// interception, then fire, table and roll. The missions differ in the type named in each call, so
// when copying a block the type, the code and the description must change together.
void DeclareRecords_air_missions(TGRLKindTable& table) {
  // Air transport.
  DeclareFlight<TRL_CAPT>(table, "CAPT", "Unit flies CAP against air transport missions.");
  // The shared shape fits here, unlike for port attacks, because TGRLAirWayStationFields does have
  // a Bool1.
  DeclareWayStationFlight<TRL_WSTR>(table, "WSTR",
                              "Unit flies to a way station enroute to air transport mission.");
  DeclareMissionFlight<TRL_UATR>(table, "UATR",
                                 "Unit flies air transport mission or last leg of same.");
  DeclareFlight<TRL_UAIT>(table, "UAIT",
                          "Unit flies interception/escort against/in support of air transport.");
  {
    using R = TRL_AEmb;
    // Gives no country and no hex, just the two units by number. Transport is a unit number of the
    // same type as UNum, so swapping the two would compile.
    table.Declare<R>("AEmb", "Air or naval transport loads a unit.")
        .Header()
        .W("UNum", &R::UNum)
        .W("Transport", &R::Transport)
        .B("InSupply", &R::InSupply);
  }
  DeclareAAFire<TRL_ATAA>(table, "ATAA", "Air transport, anti-aircraft unit defends.");
  DeclareAATable<TRL_ATAT>(table, "ATAT", "Air transport, anti-aircraft table indices.");
  DeclareAARoll<TRL_ATAR>(table, "ATAR", "Air transport, anti-aircraft roll.");
  // Follows the carried land unit and not the aircraft, but with the same four fields as a flight.
  DeclareFlight<TRL_LATR>(table, "LATR", "Land unit is transported to a new location by air.");
  {
    using R = TRL_ADeb;
    // Gives the hex of arrival alone; where the unit came from is not in the record.
    table.Declare<R>("ADeb", "Air transport debarks/unloads a unit.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .W("Transport", &R::Transport)
        .B("Night", &R::Night)
        .H("ToHex", &R::ToHex);
  }
  // Just the header: the hex that the description mentions is not among the fields. PdDo below is
  // declared in the same way.
  table.Declare<TRL_ATDo>("ATDo", "All air transport missions for a hex are done.").Header();
  {
    using R = TRL_NDeb;
    // Apart from CNum, the fields are named by type and place and match no shared shape, so they
    // are listed in full in the order of the struct.
    table.Declare<R>("NDeb", "Naval transport debarks a unit.")
        .Header()
        .b("CNum", &R::CNum)
        .W("Word1", &R::Word1)
        .B("Bool1", &R::Bool1)
        .I("Int1", &R::Int1)
        .H("Hex1", &R::Hex1)
        .H("Hex2", &R::Hex2)
        .b("Byte1", &R::Byte1)
        .b("Byte2", &R::Byte2);
  }
  DeclareFlight<TRL_UDeb>(table, "UDeb", "Air or land unit is debarked from a naval transport.");
  {
    using R = TRL_IAtt;
    // Like DeclareMissionFlight but without Bool1, which TRL_IAtt does not have. So it continues
    // DeclareFlight with the four bytes itself.
    DeclareFlight<R>(table, "IAtt", "Unit invades a coastal hex.")
        .b("Byte1", &R::Byte1)
        .b("Byte2", &R::Byte2)
        .b("Byte3", &R::Byte3)
        .b("Byte4", &R::Byte4);
  }

  // Paradrop.
  DeclareFlight<TRL_CAPd>(table, "CAPd", "Unit flies CAP against paradrop missions.");
  DeclareWayStationFlight<TRL_WSPd>(table, "WSPd",
                              "Unit flies to a way station enroute to paradrop mission.");
  DeclareMissionFlight<TRL_ACPd>(table, "ACPd", "Unit flies paradrop mission or last leg of same.");
  DeclareFlight<TRL_UAId>(table, "UAId",
                          "Unit flies interception/escort against/in support of a paradrop.");
  DeclareAAFire<TRL_PdAA>(table, "PdAA", "Paradrop, anti-aircraft unit defends.");
  DeclareAATable<TRL_PdAT>(table, "PdAT", "Paradrop, anti-aircraft table indices.");
  DeclareAARoll<TRL_PdAR>(table, "PdAR", "Paradrop, anti-aircraft roll.");
  // Shares its layout with UReo, although one loads for a drop and the other reorganizes; a change
  // made for one kind reaches the other.
  DeclareTwoWords<TRL_PdLd>(table, "PdLd", "Unit loads for paradropping.");
  DeclareFlight<TRL_PdUL>(table, "PdUL", "Unit paradrops.");
  // An attack from the air that is declared like a rebase: a flight with two bytes after it.
  DeclareFlightTwoBytes<TRL_PdAC>(table, "PdAC", "Air cav unit attacks from the air.");
  table.Declare<TRL_PdDo>("PdDo", "All paradrops for a hex are done.").Header();
  {
    using R = TRL_PdUA;
    // Holds locations and not hexes, so that both ends of the aborted move are TUnitLocation
    // values. These are the fields of the shared DeclareUnitMove, written out.
    table.Declare<R>("PdUA", "Paradropping MTN/Air Landing aborts because PARA failed to land.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .L("OldLoc", &R::OldLoc)
        .L("NewLoc", &R::NewLoc);
  }

  // Ground support.
  DeclareFlight<TRL_CAPu>(table, "CAPu", "Unit flies CAP against ground support missions.");
  DeclareWayStationFlight<TRL_WSup>(table, "WSup",
                              "Unit flies to a way station enroute to ground support mission.");
  // The mission flight uses the way station shape on purpose of its type: TRL_UAup derives from
  // TGRLAirWayStationFields, which has no Byte3 or Byte4, so DeclareMissionFlight would not
  // compile for it.
  DeclareWayStationFlight<TRL_UAup>(table, "UAup",
                              "Unit flies ground support mission or last leg of same.");
  DeclareFlight<TRL_UAIu>(table, "UAIu",
                          "Unit flies interception/escort against/in support of ground support.");
  DeclareAAFire<TRL_upAA>(table, "upAA", "Ground support, anti-aircraft unit defends.");
  DeclareAATable<TRL_upAT>(table, "upAT", "Ground support, anti-aircraft table indices.");
  DeclareAARoll<TRL_upAR>(table, "upAR", "Ground support, anti-aircraft roll.");
  DeclareUnitWord<TRL_LAup>(table, "LAup", "Air unit provides ground support.");
  DeclareUnitWord<TRL_LAAB>(table, "LAAB", "Artillery unit provide ground support.");
  {
    using R = TRL_upDo;
    // Both totals are in one record for the hex, as 32-bit hundredths: 7.25 factors for the
    // attacker appear as 725.
    table.Declare<R>("upDo", "All ground support done.")
        .Header()
        .H("Hex", &R::Hex)
        .I("AttackerSupport", &R::AttackerSupport)
        .I("DefenderSupport", &R::DefenderSupport);
  }

  // Rebasing, air resupply and reorganisation.
  DeclareFlightTwoBytes<TRL_UREB>(table, "UREB", "Unit rebases.");
  DeclareFlight<TRL_CPAR>(table, "CPAR", "Unit flies CAP against air resupply missions.");
  DeclareWayStationFlight<TRL_WSRs>(table, "WSRs",
                              "Unit flies to a way station enroute to air resupply.");
  // Back to the full mission shape with Bool1 and four bytes, unlike ground support.
  DeclareMissionFlight<TRL_UARs>(table, "UARs",
                                 "Unit flies air resupply mission or last leg of same.");
  DeclareFlight<TRL_UAIR>(table, "UAIR",
                          "Unit flies interception/escort against/in support of air resupply.");
  DeclareAAFire<TRL_ARAA>(table, "ARAA", "Air resupply, anti-aircraft unit defends.");
  DeclareAATable<TRL_ARAT>(table, "ARAT", "Air resupply, anti-aircraft table indices.");
  DeclareAARoll<TRL_ARAR>(table, "ARAR", "Air resupply, anti-aircraft roll.");
  DeclareTwoWords<TRL_UReo>(table, "UReo", "Unit reorganized by an ATR, HQ, TRS, and supply sub.");
  {
    using R = TRL_DBar;
    // Mirrors AEmb without InSupply. Unlike ADeb, it gives no country, no night flag and no hex.
    table.Declare<R>("DBar", "Unload a unit from an air or naval transport.")
        .Header()
        .W("UNum", &R::UNum)
        .W("Transport", &R::Transport);
  }
}

}  // namespace veltrana
