// The fate of a unit whose hex enemy land units enter or conquer: land and
// special units are destroyed, relocated or captured, aircraft escape to a
// new base or are lost, and ships escape, sink or are captured on a roll that
// only one computer makes. Everything travels as records.

#include <string>

#include "combat/land_combat.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_air_combat.h"
#include "recordlog/records_unit_move.h"
#include "standins/combat.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TPhase;

constexpr int kOverrunVideo = 16;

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
  if (!U.IsAirUnit() || !OptionOn(TOptionalRule::Pilots)) return;
  TRL_PDie record;
  record.UNum = static_cast<std::uint16_t>(U.ID);
  MakeGRLRecord(session, record, TGRLTransaction::Same, false);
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

void EscapeAtSea(Session& session, TUnit& Ship, TPhase Phase) {
  const TMap* map = session.map.get();
  const TWeatherTypes weather =
      map ? map->GetHexWeather(Ship.Column(), Ship.Row()) : TWeatherTypes::wFine;
  if (map && map->GetIcedIn(Ship.Column(), Ship.Row()) &&
      (weather == TWeatherTypes::wSnow || weather == TWeatherTypes::wBlizzard)) {
    SinkWithCargo(session, Ship);
    return;
  }
  Ship.MoveToRebaseStack(Phase == pVichy);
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
                         LandCombatStepNow(session, "Overrun") == TLandCombatStep::lcsAdvance;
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

}  // namespace

void TUnit::Overrun(const TCountrySet& OCountries, bool Partisans) {
  // A unit aboard shares its transport's fate.
  if (AboardTransport()) return;
  Session& session = GameSession();
  const TPhase phase = CurrentPhase();
  const bool advancing = phase == pLandCombatResolution &&
                         LandCombatStepNow(session, "Overrun") == TLandCombatStep::lcsAdvance;
  if ((IsLandUnit() && phase == pLandMovement) || advancing) {
    session.Views().PlayHistoricalVideo(kOverrunVideo);
  }
  const bool vichyHolds = !VichyCollapsing(session) || phase == pLiberation;
  if (IsLandUnit()) {
    if (phase == pConquest) {
      MoveToRelocateStack(false);
    } else if (UnitType() != TUnitType::utSupply || phase == pPartisan) {
      DestroyOverrun(session, *this, false, false);
    } else {
      CaptureSending(session, *this, phase);
    }
    return;
  }
  if (IsAirUnit()) {
    if (!Disrupted() && CanRebase() && vichyHolds &&
        !SurprisedByAny(session, ParentCountry(), OCountries)) {
      MoveToRebaseStack(phase == pVichy);
      return;
    }
    if (OptionOn(TOptionalRule::Pilots)) {
      RecordPilotAssigned(session, *this, false);
      PilotDies(session, *this);
    }
    DestroyOverrun(session, *this, false, true);
    return;
  }
  if (!IsNavalUnit()) {
    if (Partisans) {
      DestroyOverrun(session, *this, false, true);
    } else {
      CaptureSending(session, *this, phase);
    }
    return;
  }
  SetSentry(false);
  if (!Disrupted() && vichyHolds && !SurprisedByAny(session, ControllingCountry(), OCountries)) {
    EscapeAtSea(session, *this, phase);
    return;
  }
  // The ship's fate is rolled once, by the computer that decides it; the
  // others receive its records.
  const TKROVGame* game = session.Game();
  const bool internet = session.GRL().GameMode == 2;
  const TMajorCountry* local = game ? game->LocalMajorPower() : nullptr;
  const bool rolls = !internet || (VichyCollapsing(session) && phase != pLiberation) ||
                     (!VichyCollapsing(session) && local && local->MasterKROV());
  if (!rolls) return;
  const std::string own = Name();
  const std::string name = own.empty()
                               ? DisplayName()
                               : "\"" + own + "\" (" + std::string(UnitTypeNames(UnitType())) + ")";
  std::int32_t roll =
      RollD10(session, "Overrun Naval Unit " + name + " (1 = Captured; 2-4 Destroyed; 5+ Escaped");
  const TMap* map = session.map.get();
  if (roll == 1 && (Partisans || !map || !map->GetHexControl(Column(), Row()))) roll = 2;
  if (roll == 1) {
    CaptureSending(session, *this, phase);
  } else if (roll <= 4) {
    SinkWithCargo(session, *this);
  } else {
    EscapeAtSea(session, *this, phase);
  }
}

}  // namespace veltrana
