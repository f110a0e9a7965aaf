// The one-time start adjustments of a scenario, made by the master computer
// at the first set-up tray: the pact chits of the powers bound by a pact,
// and the transfers of ships and French units the scenario's history asks
// for. Every change is a record, so every computer makes it alike.

#include <vector>

#include "countries/country_state.h"
#include "countries/country_unit_select.h"
#include "countries/major_country.h"
#include "countries/neutrality_pacts.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_liberation_claims.h"
#include "setup/setup_tray_build.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/recording_procedures.h"
#include "units/unit.h"

namespace veltrana {

namespace {

using UT = TUnitType;
using MC = TMajorCountries;
using SC = TScenarioType;

// Null in two cases: no governed area goes by Name, or the area found is no sub-country. The
// callers test for it and skip the transfers that need the country.
TSubCountry* SubNamed(Session& session, const char* Name) {
  TGovernedArea* area = session.countries->AllCountries.FindData(Name);
  return area != nullptr ? area->AsSubCountry() : nullptr;
}

// France by its place among the major powers: where Vichy France exists at
// the start, France already goes by the name Free France.
TSubCountry* France(Session& session) { return session.countries->Major(MC::mcFrance); }

bool IsBannerUnit(const TUnit& U) {
  const auto* land = dynamic_cast<const TLandUnit*>(&U);
  return land != nullptr && land->Reserve() == TLandReserve::lrBanner;
}

// Conquered, come by the game's year, of the type, no guards banner.
TUnitFilter ConqueredOfType(std::uint16_t Year, UT Type) {
  // Year and Type are copied into the filter, so it does not lean on this call's arguments after
  // the return. With Year 1940 a unit of 1941 is left out and one of 1940 is taken.
  return [Year, Type](const TUnit& U) {
    return U.BeenConquered && U.Year() <= Year && U.UnitType() == Type && !IsBannerUnit(U);
  };
}

void ToForcePoolOf(Session& session, TUnit& U, TCountryID Country) {
  RecordUnitCountryChange(session, U, Country, false);
  PlaceUnitInForcePool(session, U);
}

// A transport ("TRS") or submarine of the source passes to the receiving
// country's force pool.
void SwapNavalUnit(Session& session, bool Transport, TSubCountry& Source, TCountryID Receiver) {
  const std::uint16_t year = session.Game()->Year();
  TUnit* unit = nullptr;
  // Only a transport from an unconquered source is looked for among its ordinary naval units. A
  // submarine is sought with the conquered filter whatever the state of the source, so it has to
  // be marked BeenConquered and to have come by this year. If none fits, nothing is transferred.
  if (Transport) {
    unit = Source.Conquered()
               ? PickUnitConquered(session, Source, ConqueredOfType(year, UT::utNavalTransport))
               : PickNavalUnit(session, Source, UT::utNavalTransport);
  } else {
    unit = PickUnitConquered(session, Source, ConqueredOfType(year, UT::utSubmarine));
  }
  if (unit != nullptr) ToForcePoolOf(session, *unit, Receiver);
}

void GiveVichyStartUnits(Session& session, SC Scenario) {
  TSubCountry* france = France(session);
  TSubCountry* vichy = SubNamed(session, "Vichy France");
  if (france == nullptr || vichy == nullptr) return;
  const std::uint16_t year = session.Game()->Year();
  // One entry is one unit, so a type listed twice is picked twice: two infantry, two submarines,
  // one transport and one mountain unit. The two scenarios tested below add a third infantry.
  std::vector<UT> units{UT::utInfantry,  UT::utInfantry,  UT::utNavalTransport,
                        UT::utSubmarine, UT::utSubmarine, UT::utMountain};
  if (Scenario == SC::scMissedTheBus || Scenario == SC::scLebensraum) {
    units.push_back(UT::utInfantry);
  }
  for (const UT type : units) {
    if (type == UT::utNavalTransport || type == UT::utSubmarine) {
      SwapNavalUnit(session, type == UT::utNavalTransport, *france, vichy->ID);
      continue;
    }
    // A corps, never a division nor a city-based volunteer.
    TUnit* unit = PickUnitConquered(session, *france, [year, type](const TUnit& U) {
      const auto* land = dynamic_cast<const TLandUnit*>(&U);
      return U.BeenConquered && U.Year() <= year && U.UnitType() == type && land != nullptr &&
             !land->Small() && land->Reserve() != TLandReserve::lrCBV &&
             land->Reserve() != TLandReserve::lrBanner;
    });
    if (unit != nullptr) ToForcePoolOf(session, *unit, vichy->ID);
  }
}

// Unlike ToForcePoolOf this keeps the unit's country: one record names the unit by country and
// number, with its present location as the old one and the force pool as the new. The number goes
// into 16 bits, so the ID must fit there.
void LiberatedToForcePool(Session& session, const TUnit& U) {
  TRL_LiFP record;
  record.CNum = U.Country();
  record.UNum = static_cast<std::uint16_t>(U.ID);
  record.OldLoc = U.GetUnitLocation();
  record.NewLoc = TUnitLocation{TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb};
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

bool IsEngineer(UT Type) {
  return Type == UT::utEngineer || Type == UT::utMotorizedEngineer || Type == UT::utMarineEngineer;
}

// A range test on the enumeration's order: a type put between these two counts as artillery, and
// one moved out of the range no longer does.
bool IsArtillery(UT Type) {
  return Ord(Type) >= Ord(UT::utArtillery) && Ord(Type) <= Ord(UT::utMotorizedHeavyAntiAir);
}

// The French units split between France and the units Vichy France took:
// the future ones wait, the plain divisions return, and half of the rest
// of each type, rounded up, come back to France's force pool.
void SplitFrenchUnits(Session& session) {
  TSubCountry* france = France(session);
  if (france == nullptr) return;
  const std::uint16_t year = session.Game()->Year();
  // Copies the pointers out of the country's list. Each pass below walks its own copy, so records
  // made on the way cannot disturb the loop, and the next call sees the list as it then stands.
  const auto listed = [france] {
    std::vector<TUnit*> units;
    const TCountryUnitList& list = france->CUnits();
    for (std::int32_t i = 0; i < list.Count(); ++i) units.push_back(list.GetItem(i));
    return units;
  };
  for (int t = Ord(UT::utInfantry); t <= Ord(UT::utNone); ++t) {
    const auto type = static_cast<UT>(t);
    for (TUnit* unit : listed()) {
      if (unit == nullptr || unit->BeenRemoved || unit->UnitType() != type) continue;
      if (unit->Year() > year) {
        PlaceUnitInFutureForcePool(session, *unit);
        continue;
      }
      const auto* land = dynamic_cast<const TLandUnit*>(unit);
      // Engineers and artillery are spared here, small or not, and are left to the halving below.
      if (t < Ord(UT::utCarrier) && land != nullptr && land->Small() && !IsEngineer(type) &&
          !IsArtillery(type)) {
        LiberatedToForcePool(session, *unit);
      }
    }
    // Militia are judged by the reserve pool and not by conquest, and so are placed by
    // PlaceUnitInForcePool below instead of by a liberation record.
    const TUnitFilter filter = type == UT::utMilitia ? TUnitFilter([](const TUnit& U) {
      return U.UnitType() == UT::utMilitia && U.InReservePool;
    })
                                                     : ConqueredOfType(year, type);
    // The count is taken once, before the picks move a unit. With n = 5 the loop runs (5 + 1) / 2
    // = 3 times, with n = 1 once, with n = 0 not at all; a count taken anew each round could
    // shrink with the picks and bring back too few.
    std::int32_t n = 0;
    for (TUnit* unit : listed()) n += unit != nullptr && filter(*unit);
    for (std::int32_t picked = 0; picked < (n + 1) / 2; ++picked) {
      TUnit* unit = PickUnitConquered(session, *france, filter);
      if (unit == nullptr) break;
      if (type == UT::utMilitia) {
        PlaceUnitInForcePool(session, *unit);
      } else {
        LiberatedToForcePool(session, *unit);
      }
    }
  }
}

struct TChits {
  MC Power;
  MC Other;
  std::int32_t Offensive;
  std::int32_t Defensive;
};

// Without a pact between the two, or without either power, no chits are given. Mind the order: the
// rows of TChits hold the offensive number first, while the call below passes the defensive one
// first.
void AddChits(Session& session, const TChits& C) {
  TNeutralityPactTable* pacts = session.neutralityPacts.get();
  TMajorCountry* power = session.countries->Major(C.Power);
  TMajorCountry* other = session.countries->Major(C.Other);
  if (pacts == nullptr || power == nullptr || other == nullptr) return;
  if (const TNeutralityPact* pact = pacts->FindPact(power, other)) {
    pacts->AddChits(session, *pact, *power, C.Defensive, C.Offensive);
  }
}

}  // namespace

// The chits come first, then the transfers, and SplitFrenchUnits last, so that it halves what is
// left of the French units after Italy and Vichy France have had theirs. Run earlier, it would
// count units that are about to leave.
void MakeStartAdjustments(Session& session) {
  const SC scenario = session.setup.scenario;
  std::vector<TChits> chits;
  switch (scenario) {
    case SC::scMissedTheBus:
      // Germany gets 10 offensive chits and no defensive ones in its pact with the USSR; the USSR
      // gets 1 offensive and 4 defensive.
      chits = {{MC::mcGermany, MC::mcUSSR, 10, 0}, {MC::mcUSSR, MC::mcGermany, 1, 4}};
      break;
    case SC::scLebensraum:
      chits = {{MC::mcGermany, MC::mcUSSR, 20, 0},
               {MC::mcUSSR, MC::mcGermany, 2, 7},
               {MC::mcJapan, MC::mcUSSR, 0, 1},
               {MC::mcUSSR, MC::mcJapan, 0, 1}};
      break;
    case SC::scWakingGiant:
      chits = {{MC::mcJapan, MC::mcUSSR, 0, 2}, {MC::mcUSSR, MC::mcJapan, 0, 4}};
      break;
    case SC::scBruteForce:
      chits = {{MC::mcJapan, MC::mcUSSR, 0, 4}, {MC::mcUSSR, MC::mcJapan, 0, 7}};
      break;
    case SC::scDarkness:
      chits = {{MC::mcJapan, MC::mcUSSR, 0, 7}, {MC::mcUSSR, MC::mcJapan, 4, 9}};
      break;
    case SC::scDeclineAndFall:
      chits = {{MC::mcJapan, MC::mcUSSR, 0, 10}, {MC::mcUSSR, MC::mcJapan, 9, 9}};
      break;
    default:
      // A scenario without a case here gets no adjustments at all, the French split included.
      return;
  }
  for (const TChits& c : chits) AddChits(session, c);

  const auto majorID = [&session](MC mc) { return session.countries->Major(mc)->ID; };
  TSubCountry* norway = SubNamed(session, "Norway");
  TSubCountry* france = France(session);
  TSubCountry* italy = SubNamed(session, "Italy");
  switch (scenario) {
    case SC::scMissedTheBus:
    case SC::scLebensraum:
      if (norway != nullptr) SwapNavalUnit(session, true, *norway, majorID(MC::mcCommonwealth));
      if (france != nullptr) SwapNavalUnit(session, false, *france, majorID(MC::mcItaly));
      GiveVichyStartUnits(session, scenario);
      break;
    case SC::scWakingGiant:
    case SC::scBruteForce:
      if (norway != nullptr) SwapNavalUnit(session, true, *norway, majorID(MC::mcCommonwealth));
      GiveVichyStartUnits(session, scenario);
      break;
    case SC::scDarkness:
      if (norway != nullptr) SwapNavalUnit(session, true, *norway, majorID(MC::mcCommonwealth));
      break;
    case SC::scDeclineAndFall:
      if (italy != nullptr) SwapNavalUnit(session, true, *italy, majorID(MC::mcGermany));
      break;
    default:
      break;
  }
  SplitFrenchUnits(session);
}

}  // namespace veltrana
