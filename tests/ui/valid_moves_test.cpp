// Show Valid Moves: which places are asked about in each phase and
// digression, that the pick-up point is offered only when every place is
// tried, and what the command shows and centres on.
// The world: two German hexes side by side (kLand, kOtherLand) and sea area
// 3 with its boxes in rows 60 and 61; Germany and Italy at war with the
// Commonwealth.

#include "ui/valid_moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../units/relations_fixture.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "units/moving_stack.h"
#include "movement/relocation_hexes.h"
#include "units/unit_location_text.h"
#include "units/unit_locations.h"
#include "units/air_unit.h"
#include "units/unit_stacks.h"
#include "world/rail_hex_table.h"

namespace veltrana::testing {
namespace {

using namespace fixture;

// The rows ascend while the columns descend, so a list sorted by column would put kRailB first and
// fail the rail movement case.
constexpr TSmallPoint kRailA{10, 30};
constexpr TSmallPoint kRailB{5, 31};
// Differs from each hex FillLists puts in the stack, so a candidate at 70,70 can only have come
// from the relocation state.
constexpr TSmallPoint kListed{70, 70};

// The functions under test are handed the session, so the helpers write their input there: the
// moving stack's contents and the game's digression.
class ValidMovesTest : public RelationsWorldTest {
 protected:
  TMovingStack& moving() { return *stacks().MovingStack; }
  // Sets the flag as well as the kind. The kind is not reset between cases, so a later case
  // without a digression runs with a stale kind and only the flag cleared.
  void Digress(TDigression D) {
    session().Game()->DigressionInProgress = true;
    session().Game()->CurrentDigression = static_cast<std::uint8_t>(D);
  }
  // Each value list of the moving stack holds one hex of its own.
  void FillLists() {
    TAirHexRecord air;
    air.X = 1;
    air.Y = 2;
    moving().AirHexList()->Add(air);
    TLandHexRecord land;
    land.X = 3;
    land.Y = 4;
    moving().LandHexList()->Add(land);
    TNavalHexRecord naval;
    naval.X = 5;
    naval.Y = 6;
    moving().NavalHexList()->Add(naval);
  }
};

TEST_F(ValidMovesTest, TheCandidatesFollowTheDigressionThePhaseAndTheUnit) {
  session().map->FRailHexes.Add(new TRailHexData(kRailA.x, kRailA.y));
  session().map->FRailHexes.Add(new TRailHexData(kRailB.x, kRailB.y));
  const std::vector<TSmallPoint> air{{1, 2}}, land{{3, 4}}, naval{{5, 6}}, none{};
  struct Case {
    const char* what;
    TPhase phase;
    bool airUnit;
    std::optional<TDigression> digression;
    bool allPlaces;
    std::vector<TSmallPoint> hexes;
  };
  using enum TPhase;
  const Case cases[] = {
      {"rail movement: the rail hexes in map order", pRailMovement, false, {}, false,
       {kRailA, kRailB}},
      {"a naval combat abort: the naval list", pLandMovement, false,
       TDigression::digNavalCombatAbort, false, naval},
      {"a relocation: the digression's hexes", pLandMovement, false, TDigression::digRelocate,
       false, {kListed}},
      {"an overrun: the digression's hexes, then those of the unit's own move", pLandMovement, true,
       TDigression::digOverrun, false, {kListed, {1, 2}}},
      {"a return to base: the digression's hexes, then those of the unit's own move", pLandMovement,
       true, TDigression::digReturnToBase, false, {kListed, {1, 2}}},
      {"fixing overstacking: nothing", pLandMovement, false, TDigression::digFixOverstacking,
       false, none},
      {"set-up", pSetup, false, {}, true, none},
      {"naval air", pNavalAir, false, {}, true, none},
      {"partisans", pPartisan, false, {}, true, none},
      {"declaring war outside its set-up subphases", pDeclareWar, false, {}, false, none},
      {"air rebase", pAirRebase, false, {}, false, air},
      {"return to base of a land unit: by its kind", pReturnToBaseA, false, {}, false, land},
      {"return to base of an aircraft", pReturnToBaseD, true, {}, false, air},
      {"an air mission phase", pGroundStrike, false, {}, true, none},
      {"land movement of a land unit", pLandMovement, false, {}, false, land},
      {"land movement of an aircraft", pLandMovement, true, {}, false, air},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing comes before filling because each expected list holds a single hex; entries left
    // from the case before could turn up as duplicates.
    moving().Clear();
    FillLists();
    if (c.airUnit) {
      moving().Add(new TAirUnit("Bf 109", 1939, TUnitType::utFighter, Germany));
    } else {
      moving().Add(Land(Germany));
    }
    session().Game()->DigressionInProgress = false;
    SetPhase(c.phase);
    if (c.digression) {
      Digress(*c.digression);
      if (!session().relocation) session().relocation = std::make_unique<TRelocationState>();
      // The naval combat abort and overstacking cases are given kListed too, though they expect it
      // nowhere. They therefore also check that these digressions pass over the relocation hexes.
      session().relocation->Hexes = {kListed};
    }
    const TValidMoveCandidates candidates = ValidMoveCandidates(session());
    EXPECT_EQ(candidates.AllPlaces, c.allPlaces);
    // Vectors compare in order, so the overrun and return to base cases also fix that the
    // digression's 70,70 comes before the aircraft's own 1,2.
    EXPECT_EQ(candidates.Hexes, c.hexes);
  }
  // The Vichy set-up tries every place.
  SetPhase(TPhase::pVichy);
  // The stack still holds the aircraft of the last case and no digression is in progress, so the
  // answer here comes from the phase and this subphase.
  session().Game()->VichySubPhase = TVichySubPhase::vspSetup;
  EXPECT_TRUE(ValidMoveCandidates(session()).AllPlaces);
  // With nothing moving there is nothing to ask about.
  moving().Clear();
  // Set-up gave every place in the table above with a unit in the stack, so the empty stack alone
  // accounts for the different answer.
  SetPhase(TPhase::pSetup);
  EXPECT_FALSE(ValidMoveCandidates(session()).AllPlaces);
}

// The candidates are built by hand and passed straight to ValidMovesFrom, which keeps the choice
// by phase out of this test.
TEST_F(ValidMovesTest, ThePickUpPointIsOfferedOnlyWhenEveryPlaceIsTried) {
  // A British corps picked up next to a German one: staying is legal.
  moving().Add(Land(UnitedKingdom));
  moving().PickUpPoint = MapLocationFull(kOtherLand);
  TLandUnit* german = Land(Germany);
  Place(*german, kLand);
  TValidMoveCandidates listed;
  // The pick-up point is the only listed hex. The same place heads the result once every place is
  // tried, so the empty result here comes from leaving it out, not from an illegal move.
  listed.Hexes = {kOtherLand};
  EXPECT_TRUE(ValidMovesFrom(session(), listed).empty());
  TValidMoveCandidates all;
  all.AllPlaces = true;
  const std::vector<TValidMove> moves = ValidMovesFrom(session(), all);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.front(), (TValidMove{HexLocationText(kOtherLand), kOtherLand}));
}

TEST_F(ValidMovesTest, AnEmptyListSaysSoAndAPickedSeaBoxCentresBetweenTheBoxes) {
  SetPhase(TPhase::pLandMovement);
  moving().Add(Land(UnitedKingdom));
  moving().PickUpPoint = MapLocationFull(kOtherLand);
  TLandHexRecord back;
  back.X = static_cast<std::uint16_t>(kOtherLand.x);
  back.Y = static_cast<std::uint16_t>(kOtherLand.y);
  // The one land candidate is the pick-up point itself. Land movement goes by the list rather than
  // trying every place, so it drops out and the command is left with nothing to show.
  moving().LandHexList()->Add(back);
  AValidMovesExecute(session());
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_EQ(messages().Shown().back().text, "There are no valid moves.");
  EXPECT_TRUE(messages().listRequests.empty());

  // A British cruiser that may reach sea area 3.
  SetPhase(TPhase::pNavalMovement);
  moving().Clear();
  moving().Add(Ship(TUnitType::utCruiser, UnitedKingdom));
  moving().PickUpPoint = MapLocationFull(kLand);
  const TUnitLocationFull sea = MapLocationFullForSide(moving().Side(), kSea);
  TNavalHexRecord record;
  // The record's column and row are taken from the same location as HexFull, so both name one
  // place; the expected item text below is built from them again.
  record.X = static_cast<std::uint16_t>(sea.RefCol);
  record.Y = static_cast<std::uint16_t>(sea.RefRow);
  record.HexFull = sea;
  record.ValidMove = true;
  moving().NavalHexList()->Add(record);
  bool disrupt = false;
  // Checks first that the move is legal, so that a missing list further down points at the command
  // and not at the movement rules.
  ASSERT_EQ(moving().CanMoveTo(sea, disrupt, true, TMoveKeys{true}), TMoveResult::mvOK);
  // The answer must be scripted before the command runs, because the command asks for the choice
  // while it executes. Index 0 picks the only item.
  messages().ExpectChoice(valid_moves_ids::kList, 0);
  // Drops the notices gathered so far, since the comparison below expects the centring to be the
  // only one.
  computer.scripted.views().Clear();
  AValidMovesExecute(session());
  // The count covers both runs of the command: the first, with no valid moves, added no request.
  ASSERT_EQ(messages().listRequests.size(), 1u);
  EXPECT_EQ(messages().listRequests[0].items,
            std::vector<std::string>{HexLocationText({static_cast<std::int16_t>(sea.RefCol),
                                                      static_cast<std::int16_t>(sea.RefRow)})});
  EXPECT_EQ(messages().listRequests[0].itemIndex, -1);
  // The item text names the box's own hex, but the view centres on the hex computed for the whole
  // sea area, so the two expectations use different coordinates.
  const TSmallPoint middle = SeaAreaMiddleBoxHex(kSeaArea);
  const std::vector<std::string> centred = {"CenterOnHex " + std::to_string(middle.x) + "," +
                                            std::to_string(middle.y)};
  EXPECT_EQ(computer.scripted.views().notices, centred);
  // The wait cursor count must be back at zero when the command ends; a raise without its matching
  // release would leave it above zero.
  EXPECT_EQ(session().view.waitCursorCount, 0);
}

}  // namespace
}  // namespace veltrana::testing
