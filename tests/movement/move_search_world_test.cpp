// The land, rail and relocation searches on the whole world (the shipped
// map with its seeded units, as the benchmarks use it): for a few hundred
// seeded stacks in every weather, with and without ForceAdjacent, in the
// advance after combat and near straits crossed this turn, the searches the
// game runs give field for field what the plain searches give: the same
// records in the same order with the same costs and links, the same marks,
// links, counts and hostile marks of the rail nodes, and so the same paths
// and straits crossed; and the same hexes to relocate to.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "literal_move_searches.h"
#include "movement/land_move_values.h"
#include "movement/rail_move_search.h"
#include "movement/relocation_hexes.h"
#include "movement/supply_sources.h"
#include "units/unit_location_text.h"
#include "game/options.h"
#include "support/session_fixture.h"
#include "support/world_position.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "world/map.h"
#include "world/rail_hex_table.h"
#include "support/test_paths.h"

namespace veltrana {
namespace {

using enum TUnitType;

class MoveSearchWorldTest : public testing::SessionTest {
 protected:
  void SetUp() override {
    program().programFolder = std::string(VELTRANA_DATA) + "/..";
    position = testing::BuildWorldPosition(session());
    ASSERT_TRUE(position.loaded);
    testing::PowersControlThemselves(session());
    testing::SetSidesAtWar(session());
    SelectSupplyCountries(session());
    BuildPrimarySupplySources(session());
    BuildMinorCountrySupplySources(session());
    session().setup.legalCountries.set();
    CreateMovingStacks(session());
    TMap& map = *session().map;
    VichyPatchwork(map);
    // The rail nodes know their hex's side, as a change of control tells them.
    for (std::int32_t i = 0; i < map.FRailHexes.Count(); ++i) {
      TRailHexData& node = *map.FRailHexes.GetItem(i);
      const TGovernedArea* c = map.GetHexControl(node.RColumn, node.RRow);
      node.RControl = c != nullptr ? c->Side() : TSides::sdNone;
      // The railway of Vichy France is open to the Axis.
      if (c == major(TMajorCountries::mcVichyFrance)) node.RControl = TSides::sdAxis;
    }
    session().unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& U) {
      if (U.Side() != TSides::sdNone && U.IsLandUnit()) anchors.push_back(&U);
    });
    ASSERT_GT(anchors.size(), 1000u);
  }

  TMovingStack& moving() { return *UnitStacks(session()).MovingStack; }

  // Metropolitan France a patchwork of hexes that Vichy France holds and
  // hexes that Germany holds, so that paths of the same length through it
  // differ in whether they are hostile.
  void VichyPatchwork(TMap& Map) {
    const TMajorCountry* france = major(TMajorCountries::mcFrance);
    const TMajorCountry* vichy = major(TMajorCountries::mcVichyFrance);
    const TMajorCountry* germany = major(TMajorCountries::mcGermany);
    ASSERT_TRUE(france && vichy && germany);
    game().MetropolitanVichyFrance.set(france->ID);
    for (std::int32_t r = 0; r < kMapRows; ++r)
      for (std::int32_t c = 0; c < kMapColumns; ++c) {
        if (Map.GetHexCountryID(c, r) != france->ID) continue;
        Map.SetHexControlID(c, r, (c + r) % 3 == 0 ? germany->ID : vichy->ID);
      }
  }
  TMajorCountry* major(TMajorCountries M) { return session().countries->Major(M); }

  // A stack of one to three new units of the anchor's country at its hex,
  // its side phasing.
  void SeedStack(std::mt19937& Rng, TUnit& Anchor) {
    SeedStack(Rng, Anchor.Hex(), Anchor.CountryObject()->ID, Anchor.Side());
  }
  void SeedStack(std::mt19937& Rng, TSmallPoint At, TCountryID Country, TSides Side) {
    static constexpr TUnitType kTypes[] = {
        utInfantry, utInfantry, utArmor,     utMotorized, utMechanized, utSki,
        utMountain, utCavalry,  utInfantryHQ, utArmorHQ,  utMarine,     utRailwayGun};
    const TSmallPoint at = At;
    const TCountryID country = Country;
    moving().Clear();
    moving().PickUpPoint = MapLocationFull(at);
    const int count = 1 + static_cast<int>(Rng() % 3);
    for (int i = 0; i < count; ++i) {
      const TUnitType type = kTypes[Rng() % std::size(kTypes)];
      auto* u = new TLandUnit("Mover", false, country, type, 1941);
      u->MoveInto({TUnitPlacement::upOnMap, at.x, at.y, TTurn::tJanFeb}, false);
      u->SetMove(static_cast<std::uint8_t>(3 + Rng() % 5));  // a land unit holds at most 7
      u->SetCombat(static_cast<std::uint8_t>(1 + Rng() % 6));
      if (Rng() % 5 == 0) u->SetMPUsed(static_cast<std::uint8_t>(1 + Rng() % 2));
      if (Rng() % 4 == 0) u->SetHQMovedOffRail(true);
      if (Rng() % 4 != 0) u->SetSupplyStatus(TSupplyStatus::ussInSupply);
      moving().Add(u);
    }
    game().FPhasingSide = Side;
    game().FNonPhasingSide = Side == TSides::sdAxis ? TSides::sdAllied : TSides::sdAxis;
  }

  TKROVGame& game() { return *session().Game(); }

  testing::WorldPosition position;
  std::vector<TUnit*> anchors;
};

std::string Describe(const TLandHexRecord& r) {
  std::ostringstream o;
  o << "(" << r.X << "," << r.Y << ") n" << r.HexCount << " mp" << int(r.MP) << "-" << int(r.HighMP)
    << " zoc" << r.In_Enemy_ZOC << " dis" << r.Disrupted << " valid" << r.Valid << " last("
    << r.Last.x << "," << r.Last.y << ") over" << r.Overran << " rail" << r.MovedOffRail << " [";
  for (auto m : r.UnitMP) o << int(m) << " ";
  o << "] at " << r.HexFull.Column << "," << r.HexFull.Row;
  return o.str();
}

// What a search left: the records (or the rail nodes) written out, and
// whether it stopped at a rule not built yet.
struct Outcome {
  std::string refused;
  std::vector<std::string> lines;
};

void ExpectSame(Outcome Fast, Outcome Plain, int Seed) {
  SCOPED_TRACE("stack " + std::to_string(Seed));
  // The land list keeps its records by hex, the plain one as added.
  std::sort(Fast.lines.begin(), Fast.lines.end());
  std::sort(Plain.lines.begin(), Plain.lines.end());
  EXPECT_EQ(Fast.refused.empty(), Plain.refused.empty()) << Fast.refused << " / " << Plain.refused;
  ASSERT_EQ(Fast.lines.size(), Plain.lines.size());
  for (std::size_t i = 0; i < Fast.lines.size(); ++i) {
    ASSERT_EQ(Fast.lines[i], Plain.lines[i]) << "entry " << i;
  }
}

TEST_F(MoveSearchWorldTest, TheLandSearchGivesThePlainSearchsRecords) {
  std::mt19937 rng(24);
  const std::array<TWeatherTypes, 5> weathers{TWeatherTypes::wFine, TWeatherTypes::wRain,
                                              TWeatherTypes::wStorm, TWeatherTypes::wSnow,
                                              TWeatherTypes::wBlizzard};
  int refused = 0;
  int overruns = 0;
  int records = 0;
  for (int seed = 0; seed < 300; ++seed) {
    for (auto& w : session().weather) w = weathers[rng() % weathers.size()];
    SetOption(TOptionalRule::HQMovement, rng() % 2 == 0);
    SetOption(TOptionalRule::RailwayMovement, rng() % 2 == 0);
    TUnit& anchor = *anchors[rng() % anchors.size()];
    SeedStack(rng, anchor);
    const bool forceAdjacent = rng() % 4 == 0;
    TLandAdvance advance;
    const bool advancing = rng() % 6 == 0;
    if (advancing) {
      advance.CombatHex = TMap::AdjacentHex(anchor.Hex().x, anchor.Hex().y,
                                            static_cast<THexsideRange>(rng() % 6));
      advance.Breakthrough = rng() % 2 == 0;
    }
    const TLandAdvance* adv = advancing ? &advance : nullptr;
    // Half the stacks meet an enemy unit within two hexes: zones of control
    // and overruns.
    if (rng() % 2 == 0) {
      TSmallPoint enemyAt = anchor.Hex();
      for (int step = 0; step < 1 + static_cast<int>(rng() % 2); ++step)
        enemyAt = TMap::AdjacentHex(enemyAt.x, enemyAt.y, static_cast<THexsideRange>(rng() % 6));
      const TMajorCountries enemy = anchor.Side() == TSides::sdAxis ? TMajorCountries::mcUSSR
                                                                    : TMajorCountries::mcGermany;
      if (!session().map->SeaHex(enemyAt.x, enemyAt.y) && !(enemyAt == anchor.Hex())) {
        auto* u = new TLandUnit("Enemy", false, major(enemy)->ID,
                                rng() % 3 == 0 ? utArmor : utInfantry, 1941);
        u->MoveInto({TUnitPlacement::upOnMap, enemyAt.x, enemyAt.y, TTurn::tJanFeb}, false);
      }
    }

    Outcome fast;
    try {
      moving().SetStackValues(false, forceAdjacent);
      if (adv != nullptr) SetLandMoveValues(moving(), false, adv);
    } catch (const ERuleNotBuilt& e) {
      fast.refused = e.what();
    }
    const TLandHexRecordList& list = *moving().LandHexList();
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      fast.lines.push_back(Describe(list.GetItemData(i)));
      overruns += list.GetItemData(i).Overran ? 1 : 0;
    }

    Outcome plain;
    testing::LiteralLandSearch literal(session(), moving(), adv);
    try {
      literal.Run();
    } catch (const ERuleNotBuilt& e) {
      plain.refused = e.what();
    }
    for (const TLandHexRecord& r : literal.list) plain.lines.push_back(Describe(r));
    ExpectSame(fast, plain, seed);
    if (HasFatalFailure()) return;
    refused += !fast.refused.empty();
    records += static_cast<int>(fast.lines.size());
  }
  // The stacks met every kind of search: some overran, most reached many
  // hexes, and none was refused.
  EXPECT_GT(overruns, 0);
  EXPECT_EQ(refused, 0);
  EXPECT_GT(records, 300 * 10);
}

// The nodes of the rail hex table as a search left them; before a search
// every field it writes is set to the same stale value, so that a field
// one search writes and the other does not shows.
class RailMarks {
 public:
  explicit RailMarks(TRailHexTable& Table) : table(Table) {}
  void Stale() {
    for (std::int32_t i = 0; i < table.Count(); ++i) {
      TRailHexData& n = *table.GetItem(i);
      n.RChecked = n.RInclude = n.RHostile = n.REnemyZOC = true;
      n.RPrevious = &n;
      n.RPreviousHexside = 5;
      n.RHexCount = 0xFFFF;
    }
  }
  // Each node's fields, and for each included node the straits hexsides its
  // path back crosses and where the path starts.
  std::vector<std::string> Read() const {
    std::vector<std::string> lines;
    for (std::int32_t i = 0; i < table.Count(); ++i) {
      const TRailHexData& n = *table.GetItem(i);
      std::ostringstream o;
      o << n.RColumn << "," << n.RRow << " c" << n.RChecked << " i" << n.RInclude << " h"
        << n.RHostile << " z" << n.REnemyZOC << " n" << n.RHexCount << " side"
        << int(n.RPreviousHexside) << " prev";
      if (n.RPrevious) o << n.RPrevious->RColumn << "," << n.RPrevious->RRow;
      if (n.RInclude) {
        o << " path";
        const TRailHexData* at = &n;
        for (std::int32_t steps = 0; at->RPrevious != nullptr; ++steps) {
          if (steps > table.Count()) {
            o << " and round again";
            break;
          }
          const TRailHexData* back = at->RPrevious;
          const std::uint32_t crossed = (at->RPreviousHexside + 3u) % 6u;
          if (back->RStraits & (1u << crossed))
            o << " straits " << back->RColumn << "," << back->RRow << ":" << crossed;
          at = back;
        }
        o << " from " << at->RColumn << "," << at->RRow;
      }
      lines.push_back(o.str());
    }
    return lines;
  }

 private:
  TRailHexTable& table;
};

TEST_F(MoveSearchWorldTest, TheRailSearchMarksThePlainSearchsNodes) {
  std::mt19937 rng(114);
  TRailHexTable& table = session().map->FRailHexes;
  RailMarks marks(table);
  // The railway crosses no straits in the shipped world: every 40th link
  // is made a straits crossing, at both its ends, and in some runs a side
  // has crossed it this turn.
  std::vector<std::pair<TRailHexData*, THexsideRange>> straits;
  int link = 0;
  for (std::int32_t i = 0; i < table.Count(); ++i) {
    TRailHexData& n = *table.GetItem(i);
    for (THexsideRange h = 0; h < 3; ++h) {
      TRailHexData* other = n.RAdjacent[h];
      if (other == nullptr || ++link % 40 != 0) continue;
      const THexsideRange back = static_cast<THexsideRange>(h + 3);
      n.RStraits = static_cast<THexsideRangeSet>(n.RStraits | (1u << h));
      other->RStraits = static_cast<THexsideRangeSet>(other->RStraits | (1u << back));
      straits.push_back({&n, h});
      straits.push_back({other, back});
    }
  }
  ASSERT_GT(straits.size(), 20u);
  // Stacks on the railway, of the power that holds the hex.
  std::vector<const TRailHexData*> held;
  for (std::int32_t i = 0; i < table.Count(); ++i) {
    const TRailHexData& n = *table.GetItem(i);
    const TGovernedArea* c = session().map->GetHexControl(n.RColumn, n.RRow);
    if (c != nullptr && c->Side() != TSides::sdNone) held.push_back(&n);
  }
  ASSERT_GT(held.size(), 1000u);
  int included = 0;
  int hostile = 0;
  int found = 0;
  for (int seed = 0; seed < 300; ++seed) {
    for (std::size_t i = 0; i < straits.size(); i += 2) {
      for (std::size_t side = 0; side < 2; ++side) {
        const bool used = rng() % 3 == 0;
        for (std::size_t end = i; end < i + 2; ++end) {
          auto& [node, h] = straits[end];
          auto& bits = node->RStraitsUsed[side];
          bits = static_cast<std::uint8_t>(used ? bits | (1u << h) : bits & ~(1u << h));
        }
      }
    }
    const TRailHexData& at = *held[rng() % held.size()];
    const TGovernedArea& holder = *session().map->GetHexControl(at.RColumn, at.RRow);
    SeedStack(rng, {at.RColumn, at.RRow}, holder.ID, holder.Side());
    session().Game()->BypassPhase(TPhase::pRailMovement);
    const bool checkOnly = rng() % 5 == 0;

    marks.Stale();
    const bool fastAnswer = moving().SetStackValues(checkOnly, false);
    const Outcome fast{{}, marks.Read()};
    marks.Stale();
    testing::LiteralRailSearch literal(session(), moving());
    const bool plainAnswer = literal.Run(checkOnly);
    const Outcome plain{{}, marks.Read()};
    EXPECT_EQ(fastAnswer, plainAnswer) << "stack " << seed;
    ExpectSame(fast, plain, seed);
    if (HasFatalFailure()) return;
    found += fastAnswer;
    for (std::int32_t i = 0; i < table.Count(); ++i) {
      included += table.GetItem(i)->RInclude;
      hostile += table.GetItem(i)->RInclude && table.GetItem(i)->RHostile;
    }
  }
  // The stacks reached far, some through hostile Vichy French land, and
  // some asked with CheckOnly found a hex to go to.
  EXPECT_GT(included, 300 * 20);
  EXPECT_GT(hostile, 0);
  EXPECT_GT(found, 0);
}

TEST_F(MoveSearchWorldTest, TheRelocationSearchFindsThePlainSearchsHexes) {
  std::mt19937 rng(106);
  static constexpr TDigressionReturns kReturns[] = {
      TDigressionReturns::drPactBorder, TDigressionReturns::drOccupy,
      TDigressionReturns::drUSEntry,    TDigressionReturns::drConquer,
      TDigressionReturns::drLiberation, TDigressionReturns::drPeace};
  game().DigressionInProgress = true;
  game().NotDigressing = false;
  game().CurrentDigression = static_cast<std::uint8_t>(TDigression::digRelocate);
  int found = 0;
  int ties = 0;
  for (int seed = 0; seed < 300; ++seed) {
    SeedStack(rng, *anchors[rng() % anchors.size()]);
    const TSmallPoint at = moving().GetItem(0)->Hex();
    // The units stood in the hex's country when the relocation began, or,
    // now and then, somewhere else.
    const TCountryID left = rng() % 4 == 0 ? kNoCountryID
                                           : session().map->GetHexFTCCountryID(at.x, at.y);
    for (std::int32_t i = 0; i < moving().Count(); ++i) moving().GetItem(i)->SetStartingCountry(left);
    const TDigressionReturns ret = kReturns[rng() % std::size(kReturns)];
    game().DigRelocateReturn = static_cast<std::uint8_t>(ret);
    const auto filter = RelocationDigressionFilter(session(), *moving().FirstMovingUnit());
    ASSERT_TRUE(filter.has_value());

    moving().SetStackValues(false, false);
    std::vector<TSmallPoint> fast = RelocationHexes(session());
    testing::LiteralRelocationSearch literal(session(), moving(), *filter);
    literal.Run();
    std::vector<TSmallPoint> plain = literal.list;
    std::sort(plain.begin(), plain.end(), [](TSmallPoint a, TSmallPoint b) {
      return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    ASSERT_EQ(fast, plain) << "stack " << seed << " at " << at.x << "," << at.y << " return "
                           << static_cast<int>(ret);
    found += !fast.empty();
    ties += fast.size() > 1;
  }
  // Most stacks found somewhere to go, many of them several hexes at once.
  EXPECT_GT(found, 150);
  EXPECT_GT(ties, 50);
}

}  // namespace
}  // namespace veltrana
