// Taking moves back: a land move undone on two computers (record 582 and the
// hex control records 554 each computer makes itself), Undo All and its
// closing on both, and the undo of each kind of move on one computer.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../movement/land_paths.h"
#include "game/land_combat.h"
#include "game/land_combat_phase.h"
#include "countries/major_country.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/state_digest.h"
#include "game/unit_resets.h"
#include "movement/move_execution.h"
#include "units/moving_stack.h"
#include "movement/straits_undo_table.h"
#include "units/unit_locations.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/record_log_file.h"
#include "recordlog/records_undo.h"
#include "savegame/saved_game.h"
#include "game/setup_groups.h"
#include "game/setup_tray.h"
#include "stack_fixture.h"
#include "standins/rule_not_built.h"
#include "support/game_fixture.h"
#include "support/land_combats.h"
#include "support/logged_lines.h"
#include "support/temp_folder.h"
#include "support/text_difference.h"
#include "support/two_computers.h"
#include "tables/undo_data.h"
#include "panels/game_stack_viewer.h"
#include "ui/undo_commands.h"
#include "panels/unit_data_panel.h"
#include "panels/unit_texts.h"
#include "units/air_unit.h"
#include "units/change_control_table.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/rail_hex_table.h"

namespace veltrana {
namespace unit_undo_move_test {

using namespace testing;
using MC = TMajorCountries;

constexpr std::uint8_t kInternetMode = 2;

TUnitLocation At(TSmallPoint hex) {
  return {TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb};
}

// The game as a saved game holds it, less the entry number reached.
std::string GameText(Computer& c) {
  SessionScope scope(c.session);
  std::string text = SharedSavedGameText(c.session);
  std::size_t line = 0;
  for (int i = 0; i < 3 && line != std::string::npos; ++i) line = text.find('\n', line + 1);
  const std::size_t end = text.find('\n', line + 1);
  if (line != std::string::npos && end != std::string::npos) text.erase(line, end - line);
  return text;
}

// The kind and transaction of each line logged from entry `from` on.
struct LoggedEntry {
  std::string kind;
  std::int32_t entry = 0;
  std::int32_t transaction = 0;
};
std::vector<LoggedEntry> LoggedFrom(Session& session, std::int32_t from) {
  std::ifstream in(session.GRL().RecordLogFileName, std::ios::binary);
  std::vector<LoggedEntry> logged;
  for (std::string line; std::getline(in, line);) {
    const std::size_t a = line.find(',');
    const std::size_t b = line.find(',', a + 1);
    const std::size_t c = line.find(',', b + 1);
    if (a == std::string::npos || c == std::string::npos) continue;
    LoggedEntry e{line.substr(0, a), std::stoi(line.substr(a + 1, b - a - 1)),
                  std::stoi(line.substr(b + 1, c - b - 1))};
    if (e.entry > from) logged.push_back(e);
  }
  return logged;
}

// Germany's land on a strip east of kLand, France holding `french` of its
// hexes at war with Germany; the land movement phase.
void BuildGame(Computer& c, std::int32_t localPlayer, const std::vector<TSmallPoint>& french) {
  SessionScope scope(c.session);
  BuildTwoPlayerGame(c, kInternetMode, localPlayer);
  c.session.gameUnits = std::make_unique<TUnitTable>();
  BuildStackWorld(c.session);
  for (TSmallPoint hex : Strip(kLand, 4)) {
    c.session.map->SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    c.session.map->SetHexCountryID(hex.x, hex.y, fixture::Germany);
    c.session.map->SetHexControlID(hex.x, hex.y, fixture::Germany);
  }
  TMajorCountry* germany = c.session.countries->Major(MC::mcGermany);
  TMajorCountry* france = c.session.countries->Major(MC::mcFrance);
  germany->SetRelations(france->ID, TRelations::crWar);
  france->SetRelations(germany->ID, TRelations::crWar);
  for (TSmallPoint hex : french) {
    c.session.map->SetHexCountryID(hex.x, hex.y, fixture::France);
    c.session.map->SetHexControlID(hex.x, hex.y, fixture::France);
  }
  c.session.Game()->BypassPhase(TPhase::pLandMovement);
  germany->SetTotalLimits({5, 5, 5, 5, 5});
  TLimits limits = germany->CurrLimits();
  limits.LandMoves = 2;
  germany->SetCurrLimits(limits);
}

class UndoOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    path = Strip(kLand, 2);
    BuildGame(net.a, 0, {path[1], path[2]});
    BuildGame(net.b, 1, {path[1], path[2]});
    net.b.session.Game()->FDeciderP = net.b.session.players->GetItem(0);
    net.GoOnline();
    TGRLState& grl = net.a.session.GRL();
    grl.RecordLogFileName = folder.Str() + "/RecordLog.CSV";
    grl.RecordLogOn = true;
    OpenRecordLog(net.a.session);
    // Two corps and a division: a stack of three.
    const TUnitType types[] = {TUnitType::utInfantry, TUnitType::utInfantry,
                               TUnitType::utMotorized};
    for (int i = 0; i < 3; ++i) {
      for (Computer* c : {&net.a, &net.b}) {
        SessionScope scope(c->session);
        auto* unit = new TLandUnit("Unit", i == 2, fixture::Germany, types[i], 1941);
        unit->MoveInto(At(kLand), false);
        unit->SetMove(8);
        unit->SetCombat(i == 2 ? 2 : 4);
        unit->SetOutOfSupply(false);
        if (c == &net.a) ids.push_back(static_cast<std::uint16_t>(unit->ID));
      }
    }
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }

  void TearDown() override { CloseRecordLog(net.a.session); }

  // The lines the first computer logged after entry `from`.
  std::vector<LoggedEntry> Logged(std::int32_t from) {
    CloseRecordLog(net.a.session);
    std::vector<LoggedEntry> logged = LoggedFrom(net.a.session, from);
    OpenRecordLog(net.a.session);
    return logged;
  }

  TUnit& On(Computer& c, std::uint16_t id) { return *c.session.gameUnits->GetItem(id); }
  TMovingStack& Moving() { return *UnitStacks(net.a.session).MovingStack; }
  std::uint8_t LandMovesLeft(Computer& c) {
    return c.session.countries->Major(MC::mcGermany)->CurrLimits().LandMoves;
  }

  // The stack moves along the path on the first computer; both apply it.
  void MoveStack() {
    {
      SessionScope scope(net.a.session);
      Moving().PickUpPoint = GetUnitLocationFull(On(net.a, ids[0]));
      for (std::uint16_t id : ids) On(net.a, id).MoveToMovingStack(false);
      LinkedLandPath(Moving(), path);
      MoveTo(net.a.session, {path.back().x, path.back().y});
      ASSERT_EQ(Moving().Count(), 0);
    }
    net.Settle();
    for (Computer* c : {&net.a, &net.b}) {
      for (std::uint16_t id : ids) ASSERT_NE(On(*c, id).UndoData, nullptr);
      ASSERT_EQ(c->session.map->HexControlID(path[1].x, path[1].y), fixture::Germany);
    }
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }

  void Undo(std::uint16_t id) {
    SessionScope scope(net.a.session);
    UndoUnitCommand(net.a.session, On(net.a, id));
  }

  TempFolder folder;
  TwoComputers net;
  std::vector<TSmallPoint> path;
  std::vector<std::uint16_t> ids;
};

// Each unit's undo travels as one 582; each computer gives back the path's
// control itself, one 554 per path hex in one transaction. Taken back one
// by one, the hexes stay German until the last unit leaves them.
TEST_F(UndoOnTwoComputers, ALandMoveTakenBackGivesBackTheHexesOnBoth) {
  // Two of them had moved before: they used movement already.
  for (Computer* c : {&net.a, &net.b}) {
    On(*c, ids[1]).SetMPUsed(1);
    On(*c, ids[2]).SetMPUsed(1);
  }
  const std::string before = GameText(net.a);
  MoveStack();
  const std::uint8_t leftAfterMove = LandMovesLeft(net.a);
  for (std::size_t k = 0; k < ids.size(); ++k) {
    SCOPED_TRACE(k);
    const std::size_t sentBefore = net.a.transport().sent.size();
    const std::int32_t entry = net.a.session.GRL().GRLEntryNum;
    Undo(ids[k]);
    EXPECT_EQ(SentKinds(net.a, sentBefore), (std::vector<std::string>{"582"}));
    const std::vector<LoggedEntry> made = Logged(entry);
    ASSERT_GE(made.size(), 3u);
    EXPECT_EQ(made[0].kind, "582");
    EXPECT_EQ(made[1].kind, "554");
    EXPECT_EQ(made[2].kind, "554");
    EXPECT_EQ(made[1].transaction, made[2].transaction);
    EXPECT_NE(made[1].transaction, made[0].transaction);
    net.Settle();
    EXPECT_TRUE(net.b.transport().sent.empty());
    EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
    const bool last = k + 1 == ids.size();
    for (Computer* c : {&net.a, &net.b}) {
      EXPECT_EQ(On(*c, ids[k]).Hex(), kLand);
      EXPECT_EQ(On(*c, ids[k]).UndoData, nullptr);
      EXPECT_EQ(c->session.map->HexControlID(path[2].x, path[2].y),
                last ? fixture::France : fixture::Germany);
    }
  }
  // A land activity came back for the unit that had used no movement only.
  EXPECT_EQ(LandMovesLeft(net.a), leftAfterMove + 1);
  EXPECT_EQ(LandMovesLeft(net.b), leftAfterMove + 1);
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(c->session.map->HexControlID(path[1].x, path[1].y), fixture::France);
    EXPECT_EQ(On(*c, ids[2]).MPUsed(), 1);
    EXPECT_EQ(On(*c, ids[0]).MPUsed(), 0);
    EXPECT_EQ(c->session.hexControlChanges->Count(), 0);
    for (std::uint16_t id : ids) EXPECT_FALSE(On(*c, id).OutOfSupply());
  }
  // The game is as before the move.
  for (Computer* c : {&net.a, &net.b}) {
    const std::string after = GameText(*c);
    EXPECT_TRUE(after == before) << FirstDifference(before, after, "before", "after");
  }
}

// Undo All: 43 on, one 582 for each unit that can take its move back
// (marked as undoing all), 43 off; the unit that could not has used no
// movement on both, and both trace supply at the close.
TEST_F(UndoOnTwoComputers, UndoAllTakesBackEachUnitOnceAndClosesAlikeOnBoth) {
  std::uint16_t still = 0;
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    auto* unit = new TLandUnit("Still", false, fixture::Germany, TUnitType::utInfantry, 1941);
    unit->MoveInto(At(Strip(kLand, 3).back()), false);
    unit->SetMPUsed(3);
    still = static_cast<std::uint16_t>(unit->ID);
  }
  // The extra corps stays out of the stack: it is only on the map.
  MoveStack();
  // Each line is applied on the other computer as it arrives, before the
  // next: the records each computer makes in an effect are numbered alike.
  auto& sink = net.a.transport().sink;
  sink = [this, deliver = sink](const std::string& line) {
    deliver(line);
    TwoComputers::Step(net.b);
  };
  const std::size_t sentBefore = net.a.transport().sent.size();
  {
    SessionScope scope(net.a.session);
    AUndoAllExecute(net.a.session);
  }
  EXPECT_EQ(SentKinds(net.a, sentBefore),
            (std::vector<std::string>{"43", "582", "582", "582", "43"}));
  const TRL_UnDo& undo = net.a.session.GRL().Record<TRL_UnDo>();
  EXPECT_TRUE(undo.UndoingAll);
  net.Settle();
  EXPECT_TRUE(net.b.transport().sent.empty());
  EXPECT_TRUE(net.b.session.GRL().Record<TRL_UnDo>().UndoingAll);
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_FALSE(c->session.control.UndoingAllMoves);
    EXPECT_EQ(On(*c, still).MPUsed(), 0);
    for (std::uint16_t id : ids) EXPECT_EQ(On(*c, id).Hex(), kLand);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));

  // With nothing left to take back the flag still goes on and off.
  const std::size_t again = net.a.transport().sent.size();
  {
    SessionScope scope(net.a.session);
    AUndoAllExecute(net.a.session);
  }
  EXPECT_EQ(SentKinds(net.a, again), (std::vector<std::string>{"43", "43"}));
  net.Settle();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// An advance after combat taken back: the unit goes back with its movement
// all unused, and may advance again as an attacker of the combat: it is
// back in the advance list and in the combat's lists where it had left
// them, once. Both computers make the same from the one 582.
TEST_F(UndoOnTwoComputers, AnAdvanceTakenBackMayAdvanceAgainOnBoth) {
  const TSmallPoint combatHex = path[1];
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    TKROVGame& game = *c->session.Game();
    game.BypassPhase(TPhase::pLandCombatResolution);
    game.PhaseObject(TPhase::pLandCombatResolution)
        ->SetCurrentSubPhase(MC::mcGermany, static_cast<std::uint8_t>(
                                                TLandCombatResSubPhase::LCRspAdvanceAfterCombat));
    TUnit& advancing = On(*c, ids[0]);
    TLandCombatHex& combat =
        DeclareLandCombat(c->session, combatHex, {&advancing, &On(*c, ids[1])});
    game.CurrCombatID = 0;
    TUnitStack& advance = UnitStacks(c->session).AdvanceStack;
    advance.Add(&On(*c, ids[1]));
    // The corps, which had moved before its attack, advanced: it left the
    // advance list and the hex's attackers.
    advancing.SetMPUsed(2);
    advancing.UndoSave(-1, 0, 0, false);
    advancing.MoveInto(At(combatHex), false);
    advancing.SetMPUsed(3);
    combat.CombatHexUnits.DeleteUnit(&advancing);
  }
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  const std::size_t sentBefore = net.a.transport().sent.size();
  Undo(ids[0]);
  EXPECT_EQ(SentKinds(net.a, sentBefore), (std::vector<std::string>{"582"}));
  net.Settle();
  for (Computer* c : {&net.a, &net.b}) {
    SCOPED_TRACE(c == &net.a ? "a" : "b");
    const TUnit& back = On(*c, ids[0]);
    EXPECT_EQ(back.Hex(), kLand);
    EXPECT_EQ(back.MPUsed(), 0);
    EXPECT_EQ(back.UndoData, nullptr);
    const TUnitStack& advance = UnitStacks(c->session).AdvanceStack;
    EXPECT_EQ(advance.Count(), 2);
    EXPECT_TRUE(advance.UnitInStack(&back));
    const TLandCombatHex& combat = *CurrLandCombat(c->session);
    EXPECT_EQ(combat.CombatHexUnits.Count(), 2);
    EXPECT_TRUE(combat.CombatHexUnits.UnitInStack(&back));
    EXPECT_EQ(combat.AllAttUnits.Count(), 2);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// A corps unloaded from a naval transport and taken back aboard online: the
// one 582 travels, and each computer writes its own loading record from it,
// so that both hold the corps aboard again, number their records alike and
// hold the same game.
TEST_F(UndoOnTwoComputers, AnUnloadTakenBackPutsTheCorpsAboardOnBoth) {
  std::uint16_t shipId = 0;
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    TSendGRLScope quiet(c->session, false);
    c->session.Game()->BypassPhase(TPhase::pUnloadLandUnits);
    auto* ship = new TNavalUnit("Transport", fixture::Germany, TUnitType::utNavalTransport, 1941);
    ship->MoveInto(At(kSea), false);
    shipId = static_cast<std::uint16_t>(ship->ID);
    TUnit& corps = On(*c, ids[0]);
    ship->LoadUnit(corps, true);
    corps.UndoSave(-1, 0, 0, false);
    ship->UnloadUnit(corps);
    corps.MoveInto(At(kLand), false);
  }
  ASSERT_EQ(On(net.a, ids[0]).WasAboardWhom(), &On(net.a, shipId));
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  const std::size_t sentBefore = net.a.transport().sent.size();
  const std::int32_t entry = net.a.session.GRL().GRLEntryNum;
  Undo(ids[0]);
  EXPECT_EQ(SentKinds(net.a, sentBefore), (std::vector<std::string>{"582"}));
  std::vector<std::string> made;
  for (const LoggedEntry& e : Logged(entry)) made.push_back(e.kind);
  EXPECT_NE(std::find(made.begin(), made.end(), "279"), made.end());
  net.Settle();
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
  for (Computer* c : {&net.a, &net.b}) {
    SCOPED_TRACE(c == &net.a ? "a" : "b");
    EXPECT_EQ(On(*c, ids[0]).TransportedByWhom(), &On(*c, shipId));
    EXPECT_EQ(On(*c, ids[0]).Hex(), kSea);
    EXPECT_EQ(On(*c, ids[0]).UndoData, nullptr);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// A set-up unit taken back in an Internet game: only the first computer has
// the tray, whose group takes the unit back with no record of its own, so
// both computers number their records alike and hold the same game.
TEST_F(UndoOnTwoComputers, ASetUpUnitTakenBackOnlineLeavesBothAlike) {
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    c->session.Game()->BypassPhase(TPhase::pSetup);
    TUnit& corps = On(*c, ids[0]);
    corps.MoveInto({TUnitPlacement::upSetup, 0, 0, TTurn::tJanFeb}, false);
    corps.SetSetupGroupIndex(1);
    // Picked up from the tray: the move starts in set-up.
    TMovingStack& moving = *UnitStacks(c->session).MovingStack;
    moving.PickUpPoint = GetUnitLocationFull(corps);
    corps.UndoSave(-1, 0, 0, false);
    moving.PickUpPoint = TUnitLocationFull{};
    corps.MoveInto(At(kLand), false);
  }
  {
    TSetupGroups& groups = SetupGroups(net.a.session);
    groups.SetupLocationTable.assign(1, TSetupLocation{});
    groups.SetupGroupCaptions = {"Berlin"};
    groups.SetupStackTable.push_back(
        std::make_unique<TSetupStack>(groups.SetupLocationTable[0], std::uint16_t{1}));
  }
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  const std::size_t sentBefore = net.a.transport().sent.size();
  Undo(ids[0]);
  EXPECT_EQ(SentKinds(net.a, sentBefore), (std::vector<std::string>{"582"}));
  net.Settle();
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(On(*c, ids[0]).UnitPlace(), TUnitPlacement::upSetup);
    EXPECT_EQ(On(*c, ids[0]).UndoData, nullptr);
  }
  EXPECT_TRUE(SetupGroups(net.a.session).SetupStackTable[0]->UnitInStack(&On(net.a, ids[0])));
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// Clearing every undo record online sends nothing and empties the claims.
TEST_F(UndoOnTwoComputers, ClearingAllUndoSendsNothing) {
  MoveStack();
  const std::size_t sentBefore = net.a.transport().sent.size();
  {
    SessionScope scope(net.a.session);
    UndoClearAll(net.a.session);
    EXPECT_FALSE(net.a.session.control.ClearingAllUndo);
    EXPECT_EQ(net.a.session.hexControlChanges->Count(), 0);
    for (std::uint16_t id : ids) EXPECT_EQ(On(net.a, id).UndoData, nullptr);
    EXPECT_TRUE(net.a.session.GRL().SendGRLOn);
  }
  EXPECT_EQ(net.a.transport().sent.size(), sentBefore);
}

// --- One computer: the kinds of moves ------------------------------------------------

class UndoKinds : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    GermanyActsForThePhasingAxis();
  }
  std::int32_t Entry() { return session().GRL().GRLEntryNum; }
};

// A unit without an undo record: no record, nothing changes.
TEST_F(UndoKinds, WithoutUndoDataNothingIsRecorded) {
  SetPhase(TPhase::pLandMovement);
  TLandUnit* corps = Infantry();
  Place(*corps, kLand);
  const std::int32_t entry = Entry();
  corps->Undo();
  UndoUnitCommand(session(), *corps);
  EXPECT_EQ(Entry(), entry);
  EXPECT_EQ(corps->Hex(), kLand);
}

// The unit menu's Undo waits while the game is busy (a restore running);
// then it takes the move back.
TEST_F(UndoKinds, TheMenusUndoDoesNothingWhileTheGameIsBusy) {
  SetPhase(TPhase::pLandMovement);
  TLandUnit* corps = Infantry();
  Place(*corps, kLand);
  corps->UndoSave(-1, 0, 0, false);
  Place(*corps, kOtherLand);
  const std::int32_t entry = Entry();
  session().control.RestoringGame = true;
  AUndoExecute(session(), *corps);
  EXPECT_EQ(Entry(), entry);
  EXPECT_EQ(corps->Hex(), kOtherLand);
  session().control.RestoringGame = false;
  AUndoExecute(session(), *corps);
  EXPECT_EQ(corps->Hex(), kLand);
  EXPECT_EQ(corps->UndoData, nullptr);
}

// The main window's panel, showing the moved unit, shows it as it is once
// its move is taken back, with the pointer where it was.
TEST_F(UndoKinds, TheMainPanelShowsAUnitTakenBackAsItIsNow) {
  SetPhase(TPhase::pLandMovement);
  TLandUnit* corps = Infantry();
  Place(*corps, kLand);
  corps->UndoSave(-1, 0, 0, false);
  corps->SetMPUsed(corps->Move());
  Place(*corps, kOtherLand);
  TUnitData& panel = UnitPanelsOf(session()).UniversalUnitData;
  ShowUnitData(session(), panel, corps);
  const auto says = [&panel](const std::string& text) {
    const std::vector<TStatusText>& status = panel.Content().Status;
    return std::any_of(status.begin(), status.end(),
                       [&text](const TStatusText& s) { return s.Text == text; });
  };
  ASSERT_TRUE(says("Moved (can be undone)"));
  UndoUnitCommand(session(), *corps);
  ASSERT_EQ(corps->UndoData, nullptr);
  EXPECT_FALSE(says("Moved (can be undone)"));
  EXPECT_EQ(panel.OldUnitID, corps->ID);
}

// A land unit unloaded from its transport is taken back aboard by the undo,
// through the loading record: it stands aboard at the transport's hex,
// organised, with its movement unused. Back from an invasion it is no
// longer invading, and the transport stays disorganised only while the
// other unit it landed still invades.
struct BackAboardCase {
  const char* name;
  TPhase phase;
  bool otherInvades;
  bool transportDisorganised;
};
class UndoBackAboard : public UndoKinds, public ::testing::WithParamInterface<BackAboardCase> {};

TEST_P(UndoBackAboard, TakesTheUnitBackOntoItsTransport) {
  const BackAboardCase& c = GetParam();
  SetPhase(c.phase);
  TLandUnit* corps = CorpsAboard(TUnitType::utNavalTransport);
  TUnit* transport = corps->GetTransLink(1);
  TLandUnit* other = Infantry();
  Place(*other, kSea);
  transport->LoadUnit(*other, true);
  ASSERT_EQ(transport->TransportingTotal(), 2);
  corps->UndoSave(-1, 0, 0, false);
  for (TLandUnit* landed : {corps, other}) {
    transport->UnloadUnit(*landed);
    Place(*landed, kLand);
    landed->SetInvading(c.phase == TPhase::pInvasion);
  }
  other->SetInvading(c.otherInvades);
  corps->SetMPUsed(2);
  corps->SetDisrupted(true);
  transport->SetDisrupted(true);
  ASSERT_EQ(corps->WasAboardWhom(), transport);
  const std::int32_t entry = Entry();
  corps->Undo();
  EXPECT_GT(Entry(), entry + 1) << "the undo and the load are recorded";
  EXPECT_EQ(corps->TransportedByWhom(), transport);
  EXPECT_EQ(corps->Hex(), kSea);
  EXPECT_FALSE(corps->Disrupted());
  EXPECT_EQ(corps->MPUsed(), 0);
  EXPECT_FALSE(corps->Invading());
  EXPECT_EQ(corps->UndoData, nullptr);
  EXPECT_EQ(transport->Disrupted(), c.transportDisorganised);
  EXPECT_EQ(other->Hex(), kLand);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, UndoBackAboard,
    ::testing::Values(BackAboardCase{"Unload", TPhase::pUnloadLandUnits, false, false},
                      BackAboardCase{"Invasion", TPhase::pInvasion, false, false},
                      BackAboardCase{"InvasionGoesOn", TPhase::pInvasion, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A unit that was aboard no transport: the undo stops before its finish and
// the unit keeps its undo record.
TEST_F(UndoKinds, AnUnloadOfAUnitThatWasAboardNothingStaysDone) {
  SetPhase(TPhase::pUnloadLandUnits);
  TLandUnit* corps = Infantry();
  Place(*corps, kLand);
  corps->UndoSave(-1, 0, 0, false);
  corps->Undo();
  EXPECT_EQ(corps->Hex(), kLand);
  EXPECT_NE(corps->UndoData, nullptr);
}

// A naval transport's move taken back loads what it unloaded there again,
// and the units go back with it.
TEST_F(UndoKinds, ANavalTransportsMoveTakenBackLoadsWhatItUnloaded) {
  SetPhase(TPhase::pNavalMovement);
  const TSmallPoint from{39, 61};
  TLandUnit* corps = CorpsAboard(TUnitType::utNavalTransport);
  TUnit* transport = corps->GetTransLink(1);
  Place(*transport, from);
  Place(*corps, from);
  transport->UndoSave(-1, 0, 0, false);
  Place(*transport, kSea);
  Place(*corps, kSea);
  transport->UnloadUnit(*corps);
  Place(*corps, kLand);
  ASSERT_EQ(transport->TransType(), TTransType::trtyUnloaded1);
  transport->Undo();
  EXPECT_EQ(transport->Hex(), from);
  EXPECT_EQ(corps->TransportedByWhom(), transport);
  EXPECT_EQ(corps->Hex(), from);
}

// The HQ that gave a combat its support gives it up.
TEST_F(UndoKinds, HQSupportTakenBackLeavesTheCombatWithoutItsHQ) {
  SetPhase(TPhase::pHQSupportA);
  auto* hq = new TLandUnit("HQ", false, fixture::Germany, TUnitType::utInfantryHQ, 1941);
  Place(*hq, kLand);
  session().landCombats = std::make_unique<TLandCombatHexList>();
  auto* combat = new TLandCombatHex;
  combat->Hex = kOtherLand;
  session().landCombats->Add(combat);
  hq->UndoSave(-1, 0, 0, false);
  combat->HQA = hq;
  hq->Undo();
  EXPECT_EQ(combat->HQA, nullptr);
  EXPECT_EQ(hq->UndoData, nullptr);
}

// A unit placed from the set-up tray and taken back goes back to set-up and
// to its group's line of the tray; when the group's line went with its last
// unit, the group comes back as a new line. Only the records every computer
// makes follow the undo (582, 40, 38): the tray adds none of its own.
TEST_F(UndoKinds, ASetUpUnitTakenBackReturnsToItsTrayGroup) {
  struct Case {
    const char* name;
    bool groupLineKept;
  };
  for (const Case& c : {Case{"its group's line", true}, Case{"a new line", false}}) {
    SCOPED_TRACE(c.name);
    SetPhase(TPhase::pSetup);
    TSetupGroups& groups = SetupGroups(session());
    groups.Clear();
    groups.SetupLocationTable.assign(2, TSetupLocation{});
    groups.SetupGroupCaptions = {"Berlin", "Hamburg"};
    groups.SetupStackTable.clear();
    groups.SetupForm = std::make_unique<TSetupForm>(session());
    TSetupForm& tray = *groups.SetupForm;
    // Hamburg's line went with its last unit unless it is kept.
    for (std::uint16_t group : {std::uint16_t{1}, std::uint16_t{2}}) {
      if (group == 2 && !c.groupLineKept) continue;
      groups.SetupStackTable.push_back(
          std::make_unique<TSetupStack>(groups.SetupLocationTable[group - 1u], group));
      tray.Groups.push_back(groups.SetupGroupCaptions[group - 1u]);
    }
    // A corps of Berlin's group keeps the tray from emptying.
    TLandUnit* waiting = Infantry();
    waiting->MoveInto({TUnitPlacement::upSetup, 0, 0, TTurn::tJanFeb}, false);
    groups.SetupStackTable[0]->TUnitStack::Add(waiting);
    tray.GroupsItemIndex = 0;

    TLandUnit* corps = Infantry();
    corps->MoveInto({TUnitPlacement::upSetup, 0, 0, TTurn::tJanFeb}, false);
    corps->SetSetupGroupIndex(2);
    // Picked up from the tray: the move starts in set-up.
    TMovingStack& moving = *UnitStacks(session()).MovingStack;
    moving.PickUpPoint = GetUnitLocationFull(*corps);
    corps->UndoSave(-1, 0, 0, false);
    moving.PickUpPoint = TUnitLocationFull{};
    Place(*corps, kLand);
    const std::int32_t entry = Entry();
    corps->Undo();
    EXPECT_EQ(Entry(), entry + 3);
    EXPECT_EQ(corps->UnitPlace(), TUnitPlacement::upSetup);
    EXPECT_EQ(corps->UndoData, nullptr);
    ASSERT_EQ(groups.SetupStackTable.size(), 2u);
    TSetupStack& hamburg = *groups.SetupStackTable[1];
    EXPECT_EQ(hamburg.GroupID, 2);
    EXPECT_TRUE(hamburg.UnitInStack(corps));
    EXPECT_EQ(hamburg.Count(), 1);
    EXPECT_EQ(groups.CurrentSetupStack, &hamburg);
    EXPECT_EQ(tray.Groups, (std::vector<std::string>{"Berlin", "Hamburg"}));
    EXPECT_EQ(tray.GroupsItemIndex, 1);
    groups.SetupForm.reset();
  }
}

// A rail move across straits: taking it back frees the straits it crossed
// for the unit's side, the other side's marks stay.
TEST_F(UndoKinds, ARailMoveTakenBackClearsItsStraitsMarks) {
  SetPhase(TPhase::pRailMovement);
  CreateStraitsUndoTable(session());
  auto* crossed = new TStraitsUndo;
  crossed->Add(TStraitsUndoRecord{kLand, 2});
  crossed->Add(TStraitsUndoRecord{kLand, 4});
  const std::int32_t list = session().straitsUndo->Add(crossed);
  auto* node = new TRailHexData(kLand.x, kLand.y);
  session().map->FRailHexes.Add(node);
  node->RStraitsUsed = {0x14 | 0x01, 0x14};
  TLandUnit* corps = Infantry();
  Place(*corps, kLand);
  corps->UndoSave(list, 1, 0, false);
  Place(*corps, kOtherLand);
  corps->Undo();
  EXPECT_EQ(corps->Hex(), kLand);
  EXPECT_EQ(node->RStraitsUsed[0], 0x01);
  EXPECT_EQ(node->RStraitsUsed[1], 0x14);
}

// Two ships of one naval move: taking one back leaves the move's number in
// use and gives no naval activity back; the last one gives both back.
TEST_F(UndoKinds, ANavalMoveSharedByAnotherShipKeepsItsNumber) {
  SetPhase(TPhase::pNavalMovement);
  TMajorCountry* germany = major(TMajorCountries::mcGermany);
  germany->SetTotalLimits({5, 5, 5, 5, 5});
  germany->SetCurrLimits({5, 3, 5, 5, 5});
  TNavalUnit* first = Ship(TUnitType::utCruiser);
  TNavalUnit* second = Ship(TUnitType::utCruiser);
  for (TNavalUnit* ship : {first, second}) {
    Place(*ship, kOtherLand);
    ship->UndoSave(-1, 0, 0, false);
    Place(*ship, kSea);
    ship->SetNavalMoveNumber(2);
  }
  first->Undo();
  EXPECT_EQ(first->Hex(), kOtherLand);
  EXPECT_EQ(first->NavalMoveNumber(), 0);
  EXPECT_EQ(germany->CurrLimits().NavalMoves, 3);
  second->Undo();
  EXPECT_EQ(germany->CurrLimits().NavalMoves, 4);
}

// A carrier plane's rebase taken back: while its carrier has room the plane
// goes back onto it through the carrier record; with the carrier full and
// no other carrier in the hex that can take it, the player is told and
// nothing is recorded.
TEST_F(UndoKinds, ACarrierPlaneGoesBackOnlyWhereACarrierHasRoom) {
  SetPhase(TPhase::pAirRebase);
  SetOption(TOptionalRule::CarrierPlanes, true);
  TPlayer anna("Anna", false, false);
  anna.FCountrySet = MajorSetOf(TMajorCountries::mcGermany);
  major(TMajorCountries::mcGermany)->Player = &anna;
  TNavalUnit* carrier = Ship(TUnitType::utCarrier);
  Place(*carrier, kSea);
  auto* plane = new TAirUnit("Plane", 1941, TUnitType::utCarrierAir, fixture::Germany);
  Place(*plane, kOtherLand);
  plane->UndoSave(-1, 0, 0, false);
  plane->SetTransType(TTransType::trtyFromAirRebase);
  plane->SetTransLink(1, carrier);
  ASSERT_EQ(plane->ParentCarrier(), carrier);
  plane->Undo();
  EXPECT_EQ(carrier->TransType(), TTransType::trtyIng1);
  EXPECT_EQ(carrier->GetTransLink(1), plane);
  EXPECT_EQ(plane->TransportedByWhom(), carrier);
  EXPECT_EQ(plane->Hex(), kSea);
  EXPECT_EQ(plane->UndoData, nullptr);

  // Back at its airfield, with two other planes filling the carrier.
  plane->SetTransType(TTransType::trtyFromAirRebase);
  plane->SetTransLink(1, carrier);
  Place(*plane, kOtherLand);
  plane->UndoSave(-1, 0, 0, false);
  for (int link : {1, 2}) {
    auto* aboard = new TAirUnit("Aboard", 1941, TUnitType::utCarrierAir, fixture::Germany);
    Place(*aboard, kSea);
    carrier->SetTransLink(link, aboard);
  }
  carrier->SetTransType(TTransType::trtyIng2);
  ASSERT_EQ(carrier->TransportingTotal(), 2);
  const std::int32_t entry = Entry();
  plane->Undo();
  EXPECT_EQ(Entry(), entry);
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_EQ(messages().Shown().back().text,
            "Cancelling the move would cause overstacking on the carrier.  Undoing the move is "
            "not possible.");
  EXPECT_NE(plane->UndoData, nullptr);
  EXPECT_EQ(plane->Hex(), kOtherLand);
  major(TMajorCountries::mcGermany)->Player = nullptr;
}

// A carrier plane whose carrier is full again is offered the first carrier
// of its hex, in stack order, that can take it: No keeps the move and
// records nothing; Yes puts it aboard that carrier, where it stays.
TEST_F(UndoKinds, ACarrierPlaneOnAFullCarrierIsOfferedTheFirstCarrierThatTakesIt) {
  SetPhase(TPhase::pAirRebase);
  SetOption(TOptionalRule::CarrierPlanes, true);
  TPlayer anna("Anna", false, false);
  anna.FCountrySet = MajorSetOf(TMajorCountries::mcGermany);
  major(TMajorCountries::mcGermany)->Player = &anna;
  auto* full = new TNavalUnit("Graf Zeppelin", fixture::Germany, TUnitType::utCarrier, 1940);
  Place(*full, kSea);
  for (int link : {1, 2}) {
    auto* aboard = new TAirUnit("Aboard", 1941, TUnitType::utCarrierAir, fixture::Germany);
    Place(*aboard, kSea);
    full->SetTransLink(link, aboard);
  }
  full->SetTransType(TTransType::trtyIng2);
  auto* first = new TNavalUnit("Peter Strasser", fixture::Germany, TUnitType::utCarrier, 1940);
  auto* second = new TNavalUnit("Seydlitz", fixture::Germany, TUnitType::utLightCarrier, 1940);
  Place(*first, kSea);
  Place(*second, kSea);
  auto* plane = new TAirUnit("Plane", 1941, TUnitType::utCarrierAir, fixture::Germany);
  Place(*plane, kOtherLand);
  plane->UndoSave(-1, 0, 0, false);
  Place(*plane, kSea);
  plane->SetTransType(TTransType::trtyFromAirRebase);
  plane->SetTransLink(1, full);
  ASSERT_EQ(plane->ParentCarrier(), full);
  const std::int32_t entry = Entry();
  const std::string question =
      "Cancelling the move would cause overstacking on the carrier.  Do you want to rebase to "
      "Peter Strasser?";

  messages().ExpectYesNo("undo.carrier_rebase", false);
  plane->Undo();
  ASSERT_FALSE(messages().questionTexts.empty());
  EXPECT_EQ(messages().questionTexts.back(), question);
  EXPECT_EQ(Entry(), entry);
  EXPECT_NE(plane->UndoData, nullptr);
  EXPECT_EQ(plane->Hex(), kSea);

  messages().ExpectYesNo("undo.carrier_rebase", true);
  plane->Undo();
  EXPECT_EQ(messages().questionTexts.back(), question);
  EXPECT_EQ(plane->TransportedByWhom(), first);
  EXPECT_EQ(first->GetTransLink(1), plane);
  EXPECT_EQ(full->TransportingTotal(), 2);
  EXPECT_EQ(plane->Hex(), kSea) << "the plane is not taken back to its airfield";
  EXPECT_EQ(plane->UndoData, nullptr);
  major(TMajorCountries::mcGermany)->Player = nullptr;
}

// A flight of strategic bombing taken back in its flight subphase: the
// plane is back where it was, not active, its extended flight as before; a
// bomber gives its air mission back, a fighter does not.
TEST_F(UndoKinds, ABombingFlightTakenBackGivesAMissionBackOnlyForABomber) {
  struct Case {
    const char* name;
    TUnitType type;
    std::uint8_t airMissionsAfter;
  };
  const Case cases[] = {{"bomber", TUnitType::utLandAir, 4}, {"fighter", TUnitType::utFighter, 3}};
  SetPhase(TPhase::pStrategicBombardment);
  session().Game()->FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspFlyA);
  TMajorCountry* germany = major(TMajorCountries::mcGermany);
  germany->SetTotalLimits({5, 5, 5, 5, 5});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    germany->SetCurrLimits({3, 5, 5, 5, 5});
    auto* plane = new TAirUnit("Plane", 1941, c.type, fixture::Germany);
    if (c.type == TUnitType::utFighter) plane->SetRole(TAirRole::rFighter);
    Place(*plane, kLand);
    plane->UndoSave(-1, 0, 0, false);
    Place(*plane, kOtherLand);
    plane->SetActiveUnit(true);
    plane->SetFlyingExtended(true);
    plane->SetMPUsed(3);
    plane->Undo();
    EXPECT_EQ(plane->Hex(), kLand);
    EXPECT_FALSE(plane->ActiveUnit());
    EXPECT_FALSE(plane->FlyingExtended());
    EXPECT_EQ(plane->MPUsed(), 0);
    EXPECT_EQ(germany->CurrLimits().AirMissions, c.airMissionsAfter);
    EXPECT_EQ(plane->UndoData, nullptr);
  }
}

// Undo of a carried unit: carried as the first unit, the transporter that
// moved from the unit's own start is taken back and the unit goes with it;
// carried as the second, the transporter and then the unit itself.
struct CarriedCase {
  const char* name;
  TTransType carried;
  bool unitUndoneToo;
};
class UndoCarried : public UndoKinds, public ::testing::WithParamInterface<CarriedCase> {};

TEST_P(UndoCarried, TheTransporterIsTakenBackFirst) {
  SetPhase(TPhase::pNavalMovement);
  TLandUnit* corps = CorpsAboard(TUnitType::utNavalTransport);
  TUnit* ship = corps->GetTransLink(1);
  if (GetParam().carried == TTransType::trtyBy2) {
    // Another corps is the ship's first load.
    TLandUnit* first = Infantry();
    Place(*first, kOtherLand);
    first->SetTransType(TTransType::trtyBy1);
    first->SetTransLink(1, ship);
    ship->SetTransType(TTransType::trtyIng2);
    ship->SetTransLink(1, first);
    ship->SetTransLink(2, corps);
    corps->SetTransType(TTransType::trtyBy2);
  }
  for (TUnit* u : {ship, static_cast<TUnit*>(corps)}) {
    Place(*u, kOtherLand);
    u->UndoSave(-1, 0, 0, false);
  }
  for (TUnit* u : {ship, static_cast<TUnit*>(corps)}) Place(*u, kSea);
  ASSERT_EQ(corps->GetTransLink(1), ship);
  UndoUnitCommand(session(), *corps);
  EXPECT_EQ(ship->UndoData, nullptr);
  EXPECT_EQ(ship->Hex(), kOtherLand);
  EXPECT_EQ(corps->Hex(), kOtherLand);
  // The last undo record names the unit itself only when carried second.
  const TUnit* last = GetParam().unitUndoneToo ? static_cast<TUnit*>(corps) : ship;
  EXPECT_EQ(session().GRL().Record<TRL_UnDo>().UNum, last->ID);
}

INSTANTIATE_TEST_SUITE_P(Links, UndoCarried,
                         ::testing::Values(CarriedCase{"First", TTransType::trtyBy1, false},
                                           CarriedCase{"Second", TTransType::trtyBy2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace unit_undo_move_test
}  // namespace veltrana
