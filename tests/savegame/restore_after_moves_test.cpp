// Every scenario's game after play: units placed, a naval, a land and a rail
// move made through the move record (the land move keeps its undo data) and
// a land combat declared through the attack record. Saved, restored on
// another computer and saved again it gives the same shared text, and the
// restored game's state digest is the unsaved game's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/land_combat.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "game/supply_recompute.h"
#include "units/unit_move_apply.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_unit_move.h"
#include "savegame/game_restore.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "support/temp_folder.h"
#include "support/text_difference.h"
#include "support/two_computers.h"
#include "tables/undo_data.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "support/shared_game_text.h"
#include "support/restore_text.h"

namespace veltrana::testing {
namespace restore_after_moves_test {

using MC = TMajorCountries;

bool EmptyHex(Session& s, TSmallPoint h) {
  return UnitStacks(s).UnitStackTable->GetItem(h.x, h.y)->Count() == 0;
}

// An empty land hex of the controller, clear, whose neighbours are all land.
bool QuietLand(Session& s, TSmallPoint h, std::uint8_t controller, bool rail) {
  const TMap& map = *s.map;
  if (!TMap::LegalHex(h.x, h.y) || map.SeaHex(h.x, h.y)) return false;
  if (map.HexControlID(h.x, h.y) != controller || !EmptyHex(s, h)) return false;
  if (map.GetTerrain(h.x, h.y) != TTerrainTypes::teClear) return false;
  if (rail != map.RailInHex(h.x, h.y)) return false;
  for (THexsideRange side = 0; side < 6; ++side) {
    const TSmallPoint n = TMap::AdjacentHex(h.x, h.y, side);
    if (!TMap::LegalHex(n.x, n.y) || map.SeaHex(n.x, n.y)) return false;
  }
  return true;
}

// Three hexes in a row of the controller's quiet land (with rail or
// without), the first one's neighbour of another country left out.
std::vector<TSmallPoint> QuietLine(Session& s, std::uint8_t controller, bool rail) {
  for (std::int16_t row = 5; row < 190; ++row) {
    for (std::int16_t column = 5; column < 355; ++column) {
      const TSmallPoint a{column, row};
      if (!QuietLand(s, a, controller, rail)) continue;
      for (THexsideRange side = 0; side < 6; ++side) {
        const TSmallPoint b = TMap::AdjacentHex(a.x, a.y, side);
        const TSmallPoint c = TMap::AdjacentHex(b.x, b.y, side);
        if (QuietLand(s, b, controller, rail) && QuietLand(s, c, controller, rail)) return {a, b, c};
      }
    }
  }
  return {};
}

// Two neighbouring empty sea hexes whose neighbours are all sea.
std::vector<TSmallPoint> OpenSea(Session& s) {
  const TMap& map = *s.map;
  const auto open = [&](TSmallPoint h) {
    if (!TMap::LegalHex(h.x, h.y) || !map.SeaHex(h.x, h.y) || !EmptyHex(s, h)) return false;
    for (THexsideRange side = 0; side < 6; ++side) {
      const TSmallPoint n = TMap::AdjacentHex(h.x, h.y, side);
      if (!TMap::LegalHex(n.x, n.y) || !map.SeaHex(n.x, n.y)) return false;
    }
    return true;
  };
  for (std::int16_t row = 20; row < 180; ++row) {
    for (std::int16_t column = 5; column < 355; ++column) {
      const TSmallPoint a{column, row};
      const TSmallPoint b = TMap::AdjacentHex(a.x, a.y, 0);
      if (open(a) && open(b)) return {a, b};
    }
  }
  return {};
}

TGRLUnitItem Item(const TUnit* u, std::uint8_t mp) { return {static_cast<std::uint16_t>(u->ID), mp, 0}; }

TRL_UMov Move(TSmallPoint from, TSmallPoint to, std::vector<TSmallPoint> path,
              std::vector<TGRLUnitItem> units) {
  TRL_UMov record;
  record.FromColumn = from.x;
  record.FromRow = from.y;
  record.ToColumn = to.x;
  record.ToRow = to.y;
  record.PathCount = static_cast<std::uint8_t>(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) record.PathHex(i) = path[i];
  record.UnitCount = static_cast<std::uint16_t>(units.size());
  record.Units = std::move(units);
  return record;
}

template <class TUnitClass, class... TArgs>
TUnitClass* PlaceAt(TSmallPoint hex, TArgs... args) {
  auto* unit = new TUnitClass(args...);
  unit->SetMove(4);
  unit->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
  return unit;
}

// The play: the first legal power with quiet land and rail of its own places
// its units and moves them, then attacks a hex of the first enemy power.
// Answers what could not be set up, empty when all went.
std::string Play(Session& s) {
  TKROVGame& game = *s.Game();
  CountryState& countries = *s.countries;
  TMajorCountry* mover = nullptr;
  std::vector<TSmallPoint> line;
  std::vector<TSmallPoint> rail;
  for (int mp = 0; mp < kMajorCountryCount && mover == nullptr; ++mp) {
    TMajorCountry* power = countries.Major(static_cast<MC>(mp));
    if (power == nullptr || !InMajorSet(s.setup.legalMajorCountries, power->Value)) continue;
    line = QuietLine(s, power->ID, false);
    rail = QuietLine(s, power->ID, true);
    if (line.size() == 3 && rail.size() == 3) mover = power;
  }
  if (mover == nullptr) return "no power with quiet land and rail";
  TMajorCountry* enemy = nullptr;
  for (int mp = 0; mp < kMajorCountryCount && enemy == nullptr; ++mp) {
    TMajorCountry* power = countries.Major(static_cast<MC>(mp));
    if (power != nullptr && InMajorSet(s.setup.legalMajorCountries, power->Value) &&
        power->Side() != mover->Side()) {
      enemy = power;
    }
  }
  if (enemy == nullptr) return "no enemy power";
  const std::vector<TSmallPoint> sea = OpenSea(s);
  if (sea.size() != 2) return "no open sea";
  mover->SetRelations(enemy->ID, TRelations::crWar);
  enemy->SetRelations(mover->ID, TRelations::crWar);
  mover->SetTotalLimits({5, 5, 5, 5, 5});
  mover->SetCurrLimits({5, 5, 5, 5, 5});
  // The set-up is over: both sides' lend-lease set-ups are done.
  s.setup.AxisLendLeaseSetupDone = true;
  s.setup.AlliedLendLeaseSetupDone = true;
  game.FPhasingSide = mover->Side();
  game.FNonPhasingSide = mover->Side() == TSides::sdAxis ? TSides::sdAllied : TSides::sdAxis;

  // Placed as a set-up script would: infantry and armour at the line's
  // start, a corps on the rail, a cruiser at sea, the enemy's infantry
  // across from the line's end.
  auto* infantry = PlaceAt<TLandUnit>(line[0], "Inf", false, mover->ID, TUnitType::utInfantry, 1941);
  auto* armour = PlaceAt<TLandUnit>(line[0], "Arm", false, mover->ID, TUnitType::utArmor, 1941);
  auto* railed = PlaceAt<TLandUnit>(rail[0], "Rail", false, mover->ID, TUnitType::utInfantry, 1941);
  auto* cruiser = PlaceAt<TNavalUnit>(sea[0], "Ship", mover->ID, TUnitType::utCruiser, 1940);
  TSmallPoint attacked = kNoHex;
  for (THexsideRange side = 0; side < 6 && attacked == kNoHex; ++side) {
    const TSmallPoint n = TMap::AdjacentHex(line[2].x, line[2].y, side);
    if (n != line[1] && EmptyHex(s, n) && !s.map->SeaHex(n.x, n.y)) attacked = n;
  }
  if (attacked == kNoHex) return "nothing to attack";
  s.map->SetHexControlID(attacked.x, attacked.y, enemy->ID);
  PlaceAt<TLandUnit>(attacked, "Foe", false, enemy->ID, TUnitType::utInfantry, 1941);

  game.BypassPhase(TPhase::pNavalMovement);
  FreeNavalMoveNumbers(s, mover->Value, 5);
  TRL_UMov naval = Move(sea[0], sea[1], {sea[1]}, {Item(cruiser, 1)});
  naval.ClearAffectedUndo = true;
  naval.MaxMP = 1;
  naval.MaxRange = 1;
  naval.NavalMoves = 1;
  MakeGRLRecord(s, naval, TGRLTransaction::New, true);

  game.BypassPhase(TPhase::pLandMovement);
  TRL_UMov land = Move(line[0], line[2], {line[1], line[2]}, {Item(infantry, 2), Item(armour, 2)});
  land.SaveUndo = true;
  MakeGRLRecord(s, land, TGRLTransaction::New, true);

  game.BypassPhase(TPhase::pRailMovement);
  MakeGRLRecord(s, Move(rail[0], rail[2], {rail[1], rail[2]}, {Item(railed, 0)}),
                TGRLTransaction::New, true);

  game.BypassPhase(TPhase::pLandCombatDeclaration);
  SetDeciderMajorPower(s, mover);
  TRL_LAAd attack;
  attack.Hex = attacked;
  attack.Count = 2;
  attack.Units = {Item(infantry, 0), Item(armour, 0)};
  MakeGRLRecord(s, attack, TGRLTransaction::New, true);

  // Supply worked out afresh once the moves are done, as a restore works it
  // out.
  DetermineSupplyAfterLoad(s);
  if (cruiser->Hex() != sea[1]) return "the cruiser did not sail";
  if (infantry->Hex() != line[2] || !infantry->UndoData) return "the land move did not go";
  if (railed->Hex() != rail[2]) return "the rail move did not go";
  if (s.landCombats->Count() != 1) return "no land combat";
  return {};
}

TEST(RestoringPlayedGames, EveryScenarioAfterMovesAndADeclaredCombatComesBackAsItWas) {
  ShippedProgramFolder shipped;
  TempFolder folder;
  for (int scenario = 0; scenario < kScenarioCount; ++scenario) {
    SCOPED_TRACE(ScenarioTable()[static_cast<std::size_t>(scenario)].Name);
    Computer original;
    Computer restored;
    std::string text;
    {
      SessionScope scope(original.session);
      NewSoloGame(original, shipped, static_cast<TScenarioType>(scenario));
      ASSERT_NE(original.session.Game(), nullptr);
      const std::string unplayed = Play(original.session);
      ASSERT_EQ(unplayed, "");
      text = SavedGameText(original.session, false, "|Sunday, Jan 1, 2024 1:00 pm|");
    }
    ASSERT_TRUE(RestoreSavedText(restored, shipped, folder, "Played" + std::to_string(scenario) + ".GAM", text));
    const std::string saved = SharedTextOf(original);
    const std::string again = SharedTextOf(restored);
    EXPECT_TRUE(saved == again) << FirstDifference(saved, again, "saved", "restored");
    // The mover declaring its combats decides again on the restored game.
    const TKROVGame& before = *original.session.Game();
    const TKROVGame& after = *restored.session.Game();
    EXPECT_TRUE(after.LocalDeciding);
    EXPECT_EQ(after.FLocalDeciderMPGroup, before.FLocalDeciderMPGroup);
    EXPECT_EQ(after.FLocalMajorPower->Value, before.FLocalMajorPower->Value);
    {
      SessionScope scope(original.session);
      RebuildPoolStacks(original.session);
      SortRestoredMapStacks(original.session);
    }
    // Supply is compared apart. The restore works it out once from the
    // file, while the unsaved game's path table holds its entries as its
    // earlier computations left them (in all eleven the digests part first
    // at "supply paths"), which no file holds. What the file gives is
    // rebuilt alike: the restored game saved and restored again has the
    // same whole digest, supply paths included.
    EXPECT_EQ(FirstPartingPart(original, restored), "");
    const std::string twice = [&restored] {
      SessionScope scope(restored.session);
      return SavedGameText(restored.session, false, "|Sunday, Jan 1, 2024 1:00 pm|");
    }();
    Computer third;
    ASSERT_TRUE(RestoreSavedText(third, shipped, folder, "Twice" + std::to_string(scenario) + ".GAM", twice));
    const auto whole = [](Computer& c) {
      SessionScope scope(c.session);
      return StateDigest(c.session, TDigestScope::SharedByComputers);
    };
    EXPECT_EQ(whole(restored), whole(third));
  }
}


// A game restored over one whose power has just made a land move, in the
// land movement phase (found by saving and restoring at every still point
// of a played turn): the units of that move, which may go on moving, are
// the going game's, and the restored game's selectable units are worked
// out without looking at them (under AddressSanitizer a freed unit read).
TEST(RestoringPlayedGames, OverAGameInMidLandMoveReadsNoUnitOfTheGoneGame) {
  ShippedProgramFolder shipped;
  TempFolder folder;
  Computer c;
  std::string text;
  TMajorCountries mover{};
  {
    SessionScope scope(c.session);
    NewSoloGame(c, shipped, TScenarioType::scBarbarossa);
    Session& s = c.session;
    TKROVGame& game = *s.Game();
    TMajorCountry* power = nullptr;
    std::vector<TSmallPoint> line;
    for (int mp = 0; mp < kMajorCountryCount && power == nullptr; ++mp) {
      TMajorCountry* candidate = s.countries->Major(static_cast<MC>(mp));
      if (candidate == nullptr || !InMajorSet(s.setup.legalMajorCountries, candidate->Value)) continue;
      line = QuietLine(s, candidate->ID, false);
      if (line.size() == 3) power = candidate;
    }
    ASSERT_NE(power, nullptr);
    mover = power->Value;
    power->SetTotalLimits({5, 5, 5, 5, 5});
    power->SetCurrLimits({5, 5, 5, 5, 5});
    s.setup.AxisLendLeaseSetupDone = true;
    s.setup.AlliedLendLeaseSetupDone = true;
    game.FPhasingSide = power->Side();
    game.FNonPhasingSide = power->Side() == TSides::sdAxis ? TSides::sdAllied : TSides::sdAxis;
    game.SetLocalMajorPower(power);
    auto* infantry = PlaceAt<TLandUnit>(line[0], "Inf", false, power->ID, TUnitType::utInfantry, 1941);
    game.BypassPhase(TPhase::pLandMovement);
    SetDeciderMajorPower(s, power);
    MakeGRLRecord(s, Move(line[0], line[1], {line[1]}, {Item(infantry, 1)}), TGRLTransaction::New, true);
    ASSERT_EQ(infantry->Hex(), line[1]);
    ASSERT_TRUE(UnitStacks(s).LastLandMove[static_cast<std::size_t>(mover)].UnitInStack(infantry));
    text = SavedGameText(s, false, "|Sunday, Jan 1, 2024 1:00 pm|");
  }
  ASSERT_TRUE(RestoreSavedText(c, shipped, folder, "InMidMove.GAM", text));
  EXPECT_EQ(c.session.Game()->Phase(), TPhase::pLandMovement);
  EXPECT_EQ(UnitStacks(c.session).LastLandMove[static_cast<std::size_t>(mover)].Count(), 0);
}

}  // namespace restore_after_moves_test
}  // namespace veltrana::testing
