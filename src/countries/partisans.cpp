/*
 * Works out where partisans may appear, how many and with what chances, and creates a unit when a
 * record says so. CheckPartisans goes over the map twice: first for the room each country has,
 * then for the partisans and enemy garrisons already there. The results go into session.partisans
 * and into each country's Garrison and PartisanCount. PartisanNumber reads those two fields, so it
 * is only as fresh as the last survey. PartisanChances and PartisanUnitsForRoll apply the same
 * thresholds to that number, one for display and one for a roll.
 */
#include "countries/partisans.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_units.h"
#include "tables/numbers.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "world/map.h"

namespace veltrana {

namespace {

constexpr int kPartisanFullRoom = 3;

// A null area, or one that is no minor country, counts as not neutral, so callers may pass
// whatever link they have without testing it.
bool NeutralThisYearOf(const TGovernedArea* Area) {
  const TMinorCountry* minor = Area != nullptr ? Area->AsMinorCountry() : nullptr;
  return minor != nullptr && minor->NeutralThisYear();
}

std::uint8_t SideBit(TSides Side) {
  return static_cast<std::uint8_t>(1u << static_cast<unsigned>(Side));
}

// The country a hex's partisans belong to.
TSubCountry* PartisanCountryOfHex(const CountryState& cs, TGovernedArea* H) {
  // Siberia must be tested before the class: it keeps its own partisans, while any other area that
  // is exactly a SubCountry hands its hexes to its home country.
  if (cs.Is(H, TNamedCountry::ncSiberia)) return H->AsSubCountry();
  if (H->IsExactly(TCountryClass::SubCountry)) {
    TMinorCountry* home = H->HomeCountry();
    return home;
  }
  return H->AsSubCountry();
}

int PartisansIn(const TMapStack* stack) {
  if (stack == nullptr) return 0;
  return stack->UnitCount([](const TUnit& U) { return U.UnitType() == TUnitType::utPartisan; });
}

// Steps 2 to 10 of the survey for one hex.
struct TPartisanSurvey {
  Session& session;
  const CountryState& cs;
  const TMap& map;
  std::array<int, 256> count{};
  TCountrySet eligible;
  TCountrySet enemyStack;

  // Adds one hex's room to its country's count. Each early return leaves the count as it was, so a
  // hex can only change it after passing every test above the last lines.
  void Hex(std::int32_t Column, std::int32_t Row) {
    const TTerrainTypes terrain = map.GetWeatherTerrain(Column, Row);
    if (terrain == TTerrainTypes::teSea || terrain == TTerrainTypes::teLake) return;
    const TMajorCountry* controller = map.GetHexControlMajorCountry(Column, Row);
    if (controller == nullptr) return;
    TGovernedArea* h = map.GetHexCountry(Column, Row);
    if (h == nullptr || !h->IsAtLeast(TCountryClass::SubCountry)) return;
    TSubCountry* p = PartisanCountryOfHex(cs, h);
    if (p == nullptr) return;
    if (session.setup.scenario == TScenarioType::scBarbarossa &&
        (cs.Is(p, TNamedCountry::ncYugoslavia) || cs.Is(p, TNamedCountry::ncBulgaria))) {
      return;
    }
    if (!p->LegalCountry() || p->PartisanChance == 0) return;
    int& max = count[p->ID];
    // Once a country has full room and an enemy stack is known, further hexes can tell nothing
    // new. Full room alone is not enough to stop, because the enemy stack mark is still wanted by
    // CheckPartisans.
    if (max >= kPartisanFullRoom && enemyStack.test(p->ID)) return;
    const bool siberia = cs.Is(p, TNamedCountry::ncSiberia);
    // Siberia has partisans of its own, but whether it is conquered and who its enemies are is
    // asked of the USSR.
    TSubCountry* q = siberia ? cs.Major(TMajorCountries::mcUSSR) : p;
    if (q == nullptr) return;
    if (!p->RedPartisans() && p->Neutral() && !q->Conquered()) return;
    if (p->RedPartisans() && p->ControllingMajorPower() != nullptr &&
        p->ControllingMajorPower()->Neutral()) {
      return;
    }
    const TMajorCountry* b = nullptr;
    // China's own hexes are judged by China's side. ControllingPartisanCountry would name the USSR
    // for China while the USSR is legal, so it is not asked here.
    if (h == cs.Major(TMajorCountries::mcChina)) {
      b = cs.Major(TMajorCountries::mcChina);
    } else if (cs.Is(h, TNamedCountry::ncUkraine) || siberia) {
      b = cs.Major(TMajorCountries::mcUSSR);
    } else {
      // This call stores its first non-null answer in the country and returns it from then on; the
      // survey does not reset it.
      b = p->ControllingPartisanCountry();
    }
    // Partisans rise only against the other side: a hex held by a power on the partisans' own side
    // gives no room.
    if (b == nullptr || controller->Side() == b->Side()) return;
    const TMapStack* stack = TMap::MapStack(Column, Row);
    // Noted before the zone of control test, so that an enemy stack counts even in a hex that
    // gives no room itself.
    if (stack != nullptr && q->IsEnemyStack(*stack)) enemyStack.set(q->ID);
    // Masks out the partisans' own side; a zone of control of any other side closes the hex.
    if ((map.GetHexZOCSides(Column, Row) & ~SideBit(b->Side())) != 0) return;
    // Counted signed: a hex with three or more partisans takes room away
    // but never below none.
    if (max < kPartisanFullRoom) max = std::max(0, max + 2 - PartisansIn(stack));
    // The room grows by 2 for an empty hex and 1 for a hex with one partisan, until it is 3 or
    // more: two empty hexes give 0, 2, 4, and 4 is the highest it can get. Because of the floor at
    // zero the scan order matters: three partisans and then an empty hex give 0, 2, the reverse
    // gives 2, 1.
    if (max > 0) eligible.set(p->ID);
  }
};

}  // namespace

bool CheckPartisans(Session& session) {
  TPartisanState& state = session.partisans;
  // Cleared before the test for countries and map, so that a session without them shows no room
  // anywhere instead of old figures.
  state.PartisanMaxCount.fill(0);
  state.PartisanEligible.reset();
  if (!session.countries || !session.map) return true;
  const CountryState& cs = *session.countries;
  const TMap& map = *session.map;
  TPartisanSurvey survey{session, cs, map, {}, {}, {}};
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) survey.Hex(column, row);
  }
  state.PartisanEligible = survey.eligible;
  // SettlePartisanCountry.
  for (std::int32_t i = 0; i < cs.AllCountries.Count(); ++i) {
    TSubCountry* c = cs.AllCountries.GetItem(i) != nullptr ? cs.AllCountries.GetItem(i)->AsSubCountry()
                                                          : nullptr;
    if (c == nullptr) continue;
    // Reset for every country, before the skip for those without room: the tally below adds to
    // PartisanCount and would otherwise build on the previous survey.
    c->Garrison = 0;
    c->PartisanCount = 0;
    const int max = survey.count[c->ID];
    if (max == 0) continue;
    const TMajorCountry* controller = c->ControllingMajorPower();
    // Room counts only where there is something to resist: the country is conquered, holds an
    // enemy stack or has red partisans.
    const bool active = c->Conquered() || survey.enemyStack.test(c->ID) || c->RedPartisans();
    // Red partisans stay quiet while their controlling major power is neutral; with no such power
    // they are not held back here.
    const bool notNeutralRed = !c->RedPartisans() || controller == nullptr || !controller->Neutral();
    const bool keep = active && notNeutralRed && survey.eligible.test(c->ID);
    state.PartisanMaxCount[c->ID] = keep ? static_cast<std::uint8_t>(std::min(max, 255)) : 0;
  }
  // TallyStackForPartisans: garrisons in half points, so that the sums are
  // exact.
  std::array<std::int64_t, 256> halves{};
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      const TMapStack* stack = TMap::MapStack(column, row);
      if (stack == nullptr || stack->Count() == 0) continue;
      // Only sea is skipped here, and by the plain terrain, whereas the room survey goes by the
      // weather terrain and skips lakes too.
      if (map.GetTerrain(column, row) == TTerrainTypes::teSea) continue;
      TGovernedArea* c0 = map.GetHexCountry(column, row);
      if (c0 == nullptr || !c0->IsAtLeast(TCountryClass::SubCountry)) continue;
      TSubCountry* c = nullptr;
      // These three keep their own tally; units anywhere else count for the hex's home country.
      if (cs.Is(c0, TNamedCountry::ncSiberia) || cs.Is(c0, TNamedCountry::ncNewCaledonia) ||
          cs.Is(c0, TNamedCountry::ncBritishSomaliland)) {
        c = c0->AsSubCountry();
      } else {
        c = c0->HomeCountry();
      }
      if (c == nullptr) continue;
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        const TUnit* unit = stack->GetItem(i);
        if (unit == nullptr || unit->IsNavalUnit()) continue;
        // Partisans are counted and then skipped, so they never add to the garrison that is set
        // against them.
        if (unit->UnitType() == TUnitType::utPartisan) {
          if (c->PartisanCount < 255) ++c->PartisanCount;
          continue;
        }
        const TMajorCountry* controller = c->ControllingPartisanCountry();
        if (controller != nullptr && controller->Side() != unit->Side()) {
          // Adding 0.5 before the cut rounds to the nearest half point: a value of 1.5 gives 3.5,
          // stored as 3 halves.
          halves[c->ID] += static_cast<std::int64_t>(unit->GarrisonValue() * 2.0 + 0.5);
        }
      }
    }
  }
  for (std::int32_t i = 0; i < cs.AllCountries.Count(); ++i) {
    TSubCountry* c = cs.AllCountries.GetItem(i) != nullptr ? cs.AllCountries.GetItem(i)->AsSubCountry()
                                                          : nullptr;
    if (c != nullptr) c->Garrison = static_cast<double>(halves[c->ID]) / 2.0;
  }
  return true;
}

bool PartisanFirstYear(const Session& session, const TSubCountry& C) {
  (void)session;
  if (NeutralThisYearOf(C.HomeCountryCommonwealth())) return true;
  if (NeutralThisYearOf(C.ControlStart())) return true;
  // A country may be its own parent; the test leaves that case out.
  return C.Parent() != &C && NeutralThisYearOf(C.Parent());
}

bool PartisanNumberHalved(const Session& session, const TSubCountry& C) {
  if (!PartisanFirstYear(session, C)) return false;
  if (!C.RedPartisans()) return true;
  const CountryState& cs = *session.countries;
  return cs.Is(&C, TNamedCountry::ncIraq) || cs.Is(&C, TNamedCountry::ncPersia) ||
         cs.Is(&C, TNamedCountry::ncSaudiArabia);
}

int PartisanBase(const Session& session, const TSubCountry& C) {
  // Adding 1 before the division rounds up: 5 becomes 3, 4 becomes 2.
  return PartisanNumberHalved(session, C) ? (C.Partisans + 1) / 2 : C.Partisans;
}

int PartisanNumber(const Session& session, const TSubCountry& C) {
  // Can fall below zero. Base 5 with 2 partisans and a garrison of 3.5 gives 5 + 2 - 4 = 3.
  return PartisanBase(session, C) + C.PartisanCount - RoundHalfUp(C.Garrison);
}

// Shares ten equal parts among 1, 2 and 3 partisans, scales them by Chance as a percentage, then
// moves to fewer partisans what MaxCount has no room for. For N = 15 the parts are 4 for two and 6
// for one; for N = 25 they are 4 for three and 6 for two.
TPartisanChances PartisanChances(int N, int Chance, int MaxCount) {
  int three = 0;
  int two = 0;
  int one = 0;
  if (N >= 22) {
    three = std::min(N - 21, 10);
    two = 10 - three;
  } else if (N >= 12) {
    two = N - 11;
    one = 21 - N;
  } else {
    one = std::clamp(N, 0, 10);
  }
  TPartisanChances c;
  auto& p = c.Percent;
  // Whole-number division drops fractions: 5 parts at Chance 25 give 12, not 12.5. The loss ends
  // up in the chance of none.
  p[1] = one * 10 * Chance / 100;
  p[2] = two * 10 * Chance / 100;
  p[3] = three * 10 * Chance / 100;
  // Runs from three downwards so that a share can fall more than one step. N = 25, Chance 100 and
  // MaxCount 1 start at 40 for three and 60 for two; both end as 100 for one, with 3 and 2 marked.
  if (MaxCount < 3 && p[3] != 0) {
    c.Marked[3] = true;
    p[2] += p[3];
    p[3] = 0;
  }
  if (MaxCount < 2 && p[2] != 0) {
    c.Marked[2] = true;
    p[1] += p[2];
    p[2] = 0;
  }
  if (MaxCount == 0 && p[1] != 0) {
    c.Marked[1] = true;
    p[1] = 0;
  }
  // Taken as the remainder, so the four always add up to 100, also when a MaxCount of 0 has
  // removed all the others.
  p[0] = 100 - p[1] - p[2] - p[3];
  return c;
}

// The larger results are tested first, since a roll that reaches three also reaches two. With N =
// 25, rolls 1 to 4 give three and 5 to 10 give two, matching the 40 and 60 parts in
// PartisanChances. Room is not considered here.
int PartisanUnitsForRoll(int N, int Roll) {
  if (N < Roll) return 0;
  if (N - 21 >= Roll) return 3;
  if (N - 11 >= Roll) return 2;
  return 1;
}

int PartisanGrowthLimit(const TSubCountry& C) {
  return static_cast<int>(C.Partisans) * static_cast<int>(C.PartisanChance) + 4;
}

TUnit* ApplyCreatePartisan(Session& session, const TRL_UCrP& record) {
  TGovernedArea* area =
      session.countries ? session.countries->AllCountries.GetItem(record.CNum) : nullptr;
  const TSubCountry* country = area != nullptr ? area->AsSubCountry() : nullptr;
  // A record that names no country creates nothing; the caller gets null and must allow for it.
  if (country == nullptr) {
    session.Trace().Line("[UseGRL]: UCrP names no country " + std::to_string(record.CNum));
    return nullptr;
  }
  const TKROVGame* game = session.Game();
  const std::uint16_t year =
      game != nullptr ? game->Date().Year : session.setup.currentScenario.StartYear;
  auto* unit = new TLandUnit("", false, country->ID, TUnitType::utPartisan, year);
  // Strength and movement come from the record, not from a table or a roll here, so that each
  // computer applying it builds the same unit.
  unit->SetCombat(record.Strength);
  unit->SetMove(record.Movement);
  if (session.GRL().GameMode == 2 && game != nullptr && game->Phase() == TPhase::pPartisan &&
      !session.partisans.CreatedHere) {
    char text[160];
    std::snprintf(text, sizeof text, "Partisan created for %s.", country->Name().c_str());
    session.Messages().Show(platform::MessageKind::Information, "partisans.created", text);
  }
  return unit;
}

}  // namespace veltrana
