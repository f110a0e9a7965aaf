// The fate of a unit whose hex enemy land units enter or conquer: land and
// special units are destroyed, relocated or captured, aircraft escape to a
// new base or are lost, and ships escape, sink or are captured on a roll that
// only one computer makes. Everything travels as records.

#include <charconv>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "game/land_combat.h"
#include "game/land_combat_phase.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/flag_scope.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/air_unit_actions.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_unit_move.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "units/overrun_rolls.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "game/message_pump.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TPhase;

constexpr int kOverrunVideo = 16;
constexpr std::string_view kFateCaption = "Overrun Naval Unit ";
constexpr std::string_view kRollText = "Roll = ";

bool VichyCollapsing(const Session& session) {
  return DigressionIs(session, TDigression::digCollapseVichy);
}

// Whether the units of OCountries took the country by surprise.
bool SurprisedByAny(const Session& session, TCountryID Country, const TCountrySet& OCountries) {
  if (!session.countries) return false;
  const TGovernedArea* area = session.countries->AllCountries.GetItem(Country);
  const TMinorCountry* minor = area ? area->AsMinorCountry() : nullptr;
  return minor && (minor->SurprisedBy & OCountries).any();
}

void PilotDies(Session& session, const TUnit& U) {
  if (U.IsAirUnit() && OptionOn(TOptionalRule::Pilots)) RecordUnitDestroyed(session, U);
}

std::string MajorPowerName(const TUnit& U) {
  const TMajorCountry* major = U.ControllingMajorPower();
  return major ? major->GetName() : std::string();
}

void DestroyOverrun(Session& session, TUnit& U, bool Send, bool Show) {
  if (U.AboardTransport()) PilotDies(session, U);
  U.MoveToDestroyStack(
      "  " + U.ViewName() + ", belonging to " + MajorPowerName(U) + ", was overrun.", Send, Show);
}

// A ship that cannot escape goes down with what it carries.
void SinkWithCargo(Session& session, TUnit& Ship) {
  for (int link = 2; link >= 1; --link) {
    TUnit* carried = Ship.GetTransLink(link);
    if (carried && carried->TransportedByWhom() == &Ship)
      DestroyOverrun(session, *carried, true, true);
  }
  DestroyOverrun(session, Ship, true, true);
}

// A ship iced in under snow or blizzard cannot get away.
bool IcedInForGood(const Session& session, const TUnit& Ship) {
  const TMap* map = session.map.get();
  if (!map || !map->GetIcedIn(Ship.Column(), Ship.Row())) return false;
  const TWeatherTypes weather = map->GetHexWeather(Ship.Column(), Ship.Row());
  return weather == TWeatherTypes::wSnow || weather == TWeatherTypes::wBlizzard;
}

void EscapeAtSea(Session& session, TUnit& Ship, TPhase Phase) {
  if (IcedInForGood(session, Ship)) {
    SinkWithCargo(session, Ship);
    return;
  }
  Ship.MoveToRebaseStack(Phase == pVichy || session.control.OverrunOnOneComputer);
}

// An organised aircraft or ship gets away unless Vichy France is just
// collapsing (outside the liberation) or the overrunning countries took
// Country by surprise.
bool GetsAway(const Session& session, const TUnit& U, TPhase Phase, TCountryID Country,
              const TCountrySet& OCountries) {
  const bool vichyHolds = !VichyCollapsing(session) || Phase == pLiberation;
  return !U.Disrupted() && vichyHolds && !SurprisedByAny(session, Country, OCountries);
}

TGovernedArea* Area(const Session& session, TCountryID Id) {
  return session.countries && Id != kNoCountryID ? session.countries->AllCountries.GetItem(Id)
                                                 : nullptr;
}

// A part of a country (the United Kingdom of the Commonwealth) has no
// mark of its own: conquered, it is wholly so.
bool CompletelyConquered(const TGovernedArea* Area) {
  if (!Area) return false;
  const TMinorCountry* minor = Area->AsMinorCountry();
  return minor ? minor->CompletelyConquered : Area->Conquered();
}

// The capturing major power P and the country K it captures for.
void Capturer(Session& session, const TUnit& U, TPhase Phase, TMajorCountry*& P,
              TGovernedArea*& K) {
  const TMap* map = session.map.get();
  if (Phase == pConquest || Phase == pVichy || Phase == pSurrender ||
      Phase == pFactoryDestruction || VichyCollapsing(session)) {
    K = map ? map->GetHexControl(U.Column(), U.Row()) : nullptr;
    P = K ? K->ControllingMajorPower() : nullptr;
    return;
  }
  const bool advancing = Phase == pLandCombatResolution &&
                         LandCombatSubPhaseNow(session) == TLandCombatResSubPhase::LCRspAdvanceAfterCombat;
  if (Phase == pLandMovement || advancing) {
    // The mover: the first unit of the stack move being applied.
    const TRL_UMov& move = session.GRL().Record<TRL_UMov>();
    const TUnitTable* units = session.gameUnits.get();
    const TUnit* mover = !move.Units.empty() && units && move.Units.front().UNum < units->Count()
                             ? units->GetItem(move.Units.front().UNum)
                             : nullptr;
    P = mover ? mover->ControllingMajorPower() : nullptr;
    P = P ? P->ControllingMajorPower() : nullptr;
    K = P;
    return;
  }
  if (Phase == pIgnoreNotional) {
    const TUnitStacks& stacks = UnitStacks(session);
    const TKROVGame* game = session.Game();
    const TMapStack* stack =
        stacks.UnitStackTable ? stacks.UnitStackTable->GetItem(U.Column(), U.Row()) : nullptr;
    const TCountryID id = stack && game ? stack->Controlling_Country(
                                              false, false, game->FPhasingSide, false, false, false)
                                        : kNoCountryID;
    K = Area(session, id);
    P = K ? K->ControllingMajorPower() : nullptr;
    return;
  }
  // Every other phase: the country the units of the combat being resolved
  // decide for, whatever their side.
  const TLandCombatHex* combat = CurrLandCombat(session);
  const TCountryID id = combat != nullptr ? combat->CombatHexUnits.Controlling_Country(
                                                false, false, TSides::sdNone, false, false, false)
                                          : kNoCountryID;
  K = Area(session, id);
  P = K ? K->ControllingMajorPower() : nullptr;
}

void Capture(Session& session, TUnit& U, TPhase Phase) {
  TMajorCountry* P = nullptr;
  TGovernedArea* K = nullptr;
  Capturer(session, U, Phase, P, K);
  const CountryState& cs = Countries();
  if (!U.IsNavalUnit() && CompletelyConquered(K)) {
    PilotDies(session, U);
    DestroyOverrun(session, U, false, true);
    return;
  }
  if (IsCarrierType(U.UnitType())) {
    for (int link = 2; link >= 1; --link) {
      TUnit* plane = U.GetTransLink(link);
      if (!plane || plane->TransportedByWhom() != &U) continue;
      PilotDies(session, *plane);
      plane->MoveToDestroyStack(
          "  The carrier air unit " + plane->ViewName() + " on " + U.ViewName() + " was destroyed.",
          false, true);
      U.UnloadUnit(*plane);
    }
  }
  const TMap* map = session.map.get();
  TGovernedArea* N = K;
  if (VichyCollapsing(session) && Phase != pLiberation) {
    N = map ? map->GetHexControlMajorCountry(U.Column(), U.Row()) : nullptr;
  } else if (K && !cs.Is(K, TNamedCountry::ncNationalistChina) &&
             !cs.Is(K, TNamedCountry::ncCommunistChina)) {
    const bool convoy = U.UnitType() == TUnitType::utConvoy;
    const bool atWar = P && P->GetRelations(U.HomeCountry()) == TRelations::crWar;
    if (K == P || atWar || !U.IsNavalUnit() || (convoy && !OptionOn(TOptionalRule::Seawrack))) {
      const TGovernedArea* source = Area(session, U.SourceCountry());
      const TGovernedArea* sourceHome = source ? source->HomeCountry() : nullptr;
      const TRelations r = P && sourceHome ? P->GetRelations(sourceHome->ID) : TRelations::crWar;
      N = r == TRelations::crAligned || r == TRelations::crForcePool
              ? Area(session, U.SourceCountry())
              : P;
    }
  }
  if (!N) return;
  if (cs.Is(N, TMajorCountries::mcCommonwealth) && U.UnitType() != TUnitType::utConvoy) {
    TGovernedArea* uk = cs.Named(TNamedCountry::ncUnitedKingdom);
    N = CompletelyConquered(uk) ? cs.Named(TNamedCountry::ncCanada) : uk;
    if (!N) return;
  }
  RecordUnitCountryChange(session, U, N->ID, true);
  if (!U.IsNavalUnit()) return;
  ++session.GRL().GRLTransNum;
  for (int link = 2; link >= 1; --link) {
    TUnit* carried = U.GetTransLink(link);
    if (!carried || carried->TransportedByWhom() != &U) continue;
    RecordUnitCountryChange(session, *carried, N->ID, true);
    PlaceUnitInReserve(session, *carried);
  }
  if (U.UnitType() == TUnitType::utConvoy) {
    U.ChangeDisOrgStatus(true, false);
  } else {
    RecordNavalCombatDamage(session, U);
  }
}

void CaptureSending(Session& session, TUnit& U, TPhase Phase) {
  TSendGRLScope sending(session, true);
  Capture(session, U, Phase);
}

// While the scope lives, when asked to, no line leaves this computer,
// whatever the send flag (the country change of a capture sets it).
TFlagScope LinesStayHere(TGRLState& grl, bool Stay) {
  return TFlagScope(grl.NetPlayActive, grl.NetPlayActive && !Stay);
}

// Inside a record's effect each computer makes the overrun itself, so in
// Internet and e-mail play its lines stay on each (sent, the other computer
// would make it a second time and the record numbers of the two would part).
bool EveryComputerMakesIt(const TGRLState& grl) {
  return grl.GRLEffect && OnlinePlay(grl);
}

// A capture that every computer makes alike.
void CaptureOnEveryComputer(Session& session, TUnit& U, TPhase Phase) {
  TGRLState& grl = session.GRL();
  const TFlagScope here = LinesStayHere(grl, EveryComputerMakesIt(grl));
  CaptureSending(session, U, Phase);
}

// A ship's fate by its roll: 1 captured, 2 to 4 sunk, 5 or more escapes.
void ShipFate(Session& session, TUnit& Ship, TPhase Phase, std::int32_t Roll) {
  if (Roll == 1) {
    CaptureSending(session, Ship, Phase);
  } else if (Roll <= 4) {
    SinkWithCargo(session, Ship);
  } else {
    EscapeAtSea(session, Ship, Phase);
  }
}

// The roll of a ship's fate that this computer draws itself, outside a land
// move (or where the move carried none): only the computer that decides
// rolls, and the others receive its records. None on the others.
std::optional<std::int32_t> RollFateHere(Session& session, const TUnit& Ship, TPhase Phase) {
  const TKROVGame* game = session.Game();
  const bool internet = session.GRL().GameMode == 2;
  const TMajorCountry* local = game ? game->LocalMajorPower() : nullptr;
  const bool rolls = !internet || (VichyCollapsing(session) && Phase != pLiberation) ||
                     (!VichyCollapsing(session) && local && local->MasterKROV());
  if (!rolls) return std::nullopt;
  const TFlagScope notCarried(session.control.OverrunRollingHere, true);
  return RollD10(session, Ship.OverrunFateCaption());
}

// The roll of a ship's fate in overruns that every computer meets alike:
// the master draws it and its dice record travels; another computer waits
// for that record and takes the roll it carries. None when nothing came.
std::optional<std::int32_t> TravellingFateRoll(Session& session, const TUnit& Ship) {
  TGameControl& control = session.control;
  if (IsMasterComputer(session)) {
    TGRLState& grl = session.GRL();
    const TFlagScope online(grl.NetPlayActive, true);
    const TFlagScope send(grl.SendGRLOn, true);
    const TFlagScope notCarried(control.OverrunRollingHere, true);
    return RollD10(session, Ship.OverrunFateCaption());
  }
  if (control.OverrunShipRolls.empty()) {
    control.OverrunShipRollArrived = false;
    WaitUntilSet(session, control.OverrunShipRollArrived, "OverrunShipRollArrived");
  }
  std::optional<std::int32_t> roll = TakeOverrunShipRoll(session);
  control.OverrunShipRollArrived = !control.OverrunShipRolls.empty();
  return roll;
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

}  // namespace

void TUnit::Overrun(const TCountrySet& OCountries, bool Partisans, bool LocalOnly) {
  // A unit aboard shares its transport's fate.
  if (AboardTransport()) return;
  Session& session = GameSession();
  const TPhase phase = CurrentPhase();
  const bool advancing = phase == pLandCombatResolution &&
                         LandCombatSubPhaseNow(session) == TLandCombatResSubPhase::LCRspAdvanceAfterCombat;
  if ((IsLandUnit() && phase == pLandMovement) || advancing) {
    session.Views().PlayHistoricalVideo(kOverrunVideo);
  }
  // Inside a land move's effect every computer meets the overrun alike: what
  // gets away waits on each one's rebase stack by its own line, none sent.
  TGRLState& grl = session.GRL();
  const TFlagScope here =
      LinesStayHere(grl, session.control.OverrunsOfMove && EveryComputerMakesIt(grl));
  if (IsLandUnit()) {
    if (phase == pConquest) {
      MoveToRelocateStack(false);
    } else if (UnitType() != TUnitType::utSupply || phase == pPartisan) {
      DestroyOverrun(session, *this, false, false);
    } else {
      CaptureOnEveryComputer(session, *this, phase);
    }
    return;
  }
  if (IsAirUnit()) {
    const bool oneComputer = session.control.OverrunOnOneComputer;
    if (CanRebase() && GetsAway(session, *this, phase, ParentCountry(), OCountries)) {
      MoveToRebaseStack(LocalOnly || phase == pVichy || oneComputer);
      return;
    }
    if (OptionOn(TOptionalRule::Pilots)) {
      RecordPilotAssigned(session, *this, false);
      PilotDies(session, *this);
    }
    // Met on one computer alone, the destruction travels to the others.
    DestroyOverrun(session, *this, oneComputer, true);
    return;
  }
  if (!IsNavalUnit()) {
    if (Partisans) {
      DestroyOverrun(session, *this, false, true);
    } else {
      CaptureOnEveryComputer(session, *this, phase);
    }
    return;
  }
  SetSentry(false);
  if (GetsAway(session, *this, phase, ControllingCountry(), OCountries)) {
    EscapeAtSea(session, *this, phase);
    return;
  }
  // In a land move the fate was rolled before the move's records and every
  // computer takes that roll; otherwise the computer that decides rolls it
  // and the others receive its records.
  std::optional<std::int32_t> roll;
  const bool ofMove = session.control.OverrunsOfMove;
  if (ofMove) {
    roll = TakeOverrunShipRoll(session);
    if (!roll) {
      session.Trace().Line("[Overrun]: no roll was carried for " + DisplayName() +
                           "; its fate is rolled here");
    }
  } else if (session.control.OverrunRollsTravel) {
    roll = TravellingFateRoll(session, *this);
    if (!roll) {
      session.Trace().Line("[Overrun]: no roll came for " + DisplayName() + "; its fate waits");
      return;
    }
  }
  const bool carried = roll.has_value();
  if (!carried) roll = RollFateHere(session, *this, phase);
  if (!roll) return;
  const TMap* map = session.map.get();
  if (*roll == 1 && (Partisans || !map || !map->GetHexControl(Column(), Row()))) roll = 2;
  const TFlagScope fate = LinesStayHere(grl, carried && EveryComputerMakesIt(grl));
  ShipFate(session, *this, phase, *roll);
}

bool TUnit::OverrunRollsFate(const TCountrySet& OCountries) const {
  if (AboardTransport() || !IsNavalUnit()) return false;
  return !GetsAway(GameSession(), *this, CurrentPhase(), ControllingCountry(), OCountries);
}

std::string TUnit::OverrunFateCaption() const {
  const std::string own = Name();
  const std::string name = own.empty()
                               ? DisplayName()
                               : "\"" + own + "\" (" + std::string(UnitTypeNames(UnitType())) + ")";
  return std::string(kFateCaption) + name + " (1 = Captured; 2-4 Destroyed; 5+ Escaped";
}

void CarryOverrunShipRoll(Session& session, const TRL_DcRl& record) {
  TGameControl& control = session.control;
  if (control.OverrunRollingHere || !StartsWith(record.Description, kFateCaption) ||
      !StartsWith(record.Value, kRollText)) {
    return;
  }
  // Only land moves carry their overruns' rolls (the land movement phase and
  // the advance after a land combat), and the overruns that every computer
  // meets alike.
  const TPhase phase = PhaseNow(session);
  if (phase != pLandMovement && phase != pLandCombatResolution && !control.OverrunRollsTravel) return;
  const std::string_view digits = std::string_view(record.Value).substr(kRollText.size());
  std::int32_t roll = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), roll);
  if (error != std::errc() || roll < 1 || roll > 10) {
    session.Trace().Line("[Overrun]: the roll \"" + record.Value + "\" is not a ship's fate");
    return;
  }
  control.OverrunShipRolls.push_back(roll);
  control.OverrunShipRollArrived = true;
}

std::optional<std::int32_t> TakeOverrunShipRoll(Session& session) {
  std::deque<std::int32_t>& rolls = session.control.OverrunShipRolls;
  if (rolls.empty()) return std::nullopt;
  const std::int32_t roll = rolls.front();
  rolls.pop_front();
  return roll;
}

TOverrunsOfMove::TOverrunsOfMove(Session& session)
    : session_(session), saved_(session.control.OverrunsOfMove) {
  session_.control.OverrunsOfMove = true;
}

TOverrunsOfMove::~TOverrunsOfMove() {
  TGameControl& control = session_.control;
  control.OverrunsOfMove = saved_;
  if (saved_ || control.OverrunShipRolls.empty()) return;
  session_.Trace().Line("[Overrun]: " + std::to_string(control.OverrunShipRolls.size()) +
                        " ship fate roll(s) carried for the move were not used; dropped");
  control.OverrunShipRolls.clear();
}

bool TUnit::OverrunMayRelocateOrRebase(const TCountrySet& OCountries) const {
  if (AboardTransport()) return false;
  const Session& session = GameSession();
  const TPhase phase = CurrentPhase();
  if (IsLandUnit()) return phase == pConquest;
  if (IsAirUnit()) return CanRebase() && GetsAway(session, *this, phase, ParentCountry(), OCountries);
  if (!IsNavalUnit()) return false;
  // A ship that does not get away at once rolls, and a high roll lets it.
  return !IcedInForGood(session, *this);
}

}  // namespace veltrana
