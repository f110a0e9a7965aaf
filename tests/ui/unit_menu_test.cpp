// The unit menu on two computers of an Internet game: Anna plays Germany on
// the first, Ben the USSR on the second. German and Soviet units stand in
// kLand; the menu is opened on the first computer unless a case says
// otherwise, and every command that makes records is applied on both.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_try_moves.h"
#include "mapview/map_mouse.h"
#include "support/game_fixture.h"
#include "support/logged_lines.h"
#include "support/two_computers.h"
#include "ui/unit_menu.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {
namespace unit_menu_test {

using namespace testing;
using MC = TMajorCountries;

constexpr std::uint8_t kInternetMode = 2;

// Makes one computer's game ready in the land movement, with Germany and the USSR both in the
// decider group. The unit table is made new and before the stack world, so a test starts from the
// same state on each computer; localPlayer is the one thing in which the two calls differ.
void BuildGame(Computer& c, std::int32_t localPlayer) {
  SessionScope scope(c.session);
  BuildTwoPlayerGame(c, kInternetMode, localPlayer);
  Session& s = c.session;
  s.gameUnits = std::make_unique<TUnitTable>();
  BuildStackWorld(s);
  TKROVGame& game = *s.Game();
  game.BypassPhase(TPhase::pLandMovement);
  game.FDeciderMPGroup = MajorSetOf(MC::mcGermany, MC::mcUSSR);
}

// Two computers that hold the same game. Each has its own TUnit objects, so the tests keep unit
// IDs and look the unit up on the computer they mean; a pointer taken from one computer must not
// be used on the other.
struct MenuWorld {
  MenuWorld() {
    BuildGame(net.a, 0);
    BuildGame(net.b, 1);
    // The decider is player 0 on the second computer too, although its local player is 1. The
    // pointer has to come from this computer's own player table, since the two sessions share no
    // player objects.
    net.b.session.Game()->FDeciderP = net.b.session.players->GetItem(0);
    net.GoOnline();
  }

  // The same new unit on both computers.
  template <class Make>
  std::int32_t Unit(Make make, TSmallPoint hex) {
    // The factory runs once for each computer and has to return a new object with the same values
    // each time. Only the second computer's ID is returned, so it fits both tables just as long as
    // units are made in the same order on both; making a unit on one computer alone would break
    // the IDs of those that follow.
    std::int32_t id = 0;
    for (Computer* c : {&net.a, &net.b}) {
      // The factory gets no session as an argument, so the scope has to be open before it runs for
      // the unit to land in this computer's table.
      SessionScope scope(c->session);
      TUnit* unit = make();
      unit->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
      id = unit->ID;
    }
    return id;
  }
  // Every corps goes to kLand whatever its country, so those made in one test stand in a single
  // stack, German and Soviet together. Tests of stack rows and stack commands depend on this.
  std::int32_t Corps(TCountryID country, const char* name = "Corps",
                     TUnitType type = TUnitType::utInfantry) {
    return Unit([=] { return new TLandUnit(name, false, country, type, 1941); }, kLand);
  }

  // The ID must be in that computer's table: the result is dereferenced without a test for null.
  static TUnit& U(Computer& c, std::int32_t id) { return *c.session.gameUnits->GetItem(id); }

  // Builds the menu without running anything. The hex is taken from the unit itself, so a unit
  // that is off the map needs a context made by hand, as the force pool case in
  // CaptionsCarryTheirValues does.
  TUnitMenuModel Menu(Computer& c, std::int32_t id,
                      TUnitMenuOpener opener = TUnitMenuOpener::StackViewer) {
    SessionScope scope(c.session);
    TUnitMenuContext context{&U(c, id), U(c, id).Hex(), opener};
    return BuildUnitMenu(c.session, context);
  }

  // Runs a command by its name, without building a menu first. The opener is Map, which makes
  // ANextUnit available as well; Menu() opens from the stack viewer unless told otherwise.
  void Run(Computer& c, std::int32_t id, const char* command) {
    {
      SessionScope scope(c.session);
      TUnitMenuContext context{&U(c, id), U(c, id).Hex(), TUnitMenuOpener::Map};
      RunUnitMenuCommand(c.session, context, command);
    }
    // Settling comes after the inner block because records are then applied on both computers, and
    // the asking computer's scope must not still be open. Checks on the other computer are only
    // meaningful after this step.
    net.Settle();
  }

  // Compares the computers with each other, not with an expected state: it would also pass if a
  // command had changed neither. The tests therefore check the units' own values besides.
  void ExpectSameGame() {
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }

  TwoComputers net;
};

// The names of the rows shown, submenus' rows after their submenu.
std::vector<std::string> ShownRows(const TUnitMenuModel& menu) {
  // A hidden submenu drops out together with its rows, because the continue comes before the inner
  // loop. Disabled rows are listed like others, so whether a row is greyed has to be checked
  // separately.
  std::vector<std::string> rows;
  for (const TUnitMenuItem& i : menu.Items) {
    if (!i.Visible || i.Separator) continue;
    rows.push_back(i.Name);
    for (const TUnitMenuItem& sub : i.Items) {
      if (sub.Visible) rows.push_back(sub.Name);
    }
  }
  return rows;
}

TEST(UnitMenu, AnotherPowersUnitShowsOnlyItsNameControllerNoteAndDescription) {
  MenuWorld w;
  const std::int32_t soviet = w.Corps(fixture::USSR, "Red Corps");
  const TUnitMenuModel menu = w.Menu(w.net.a, soviet);
  // The whole list is compared, so a row too many fails as surely as a missing one. The three
  // ASortAll rows come last because they are the contents of MSortAllBy.
  EXPECT_EQ(ShownRows(menu), (std::vector<std::string>{"ARename", "AControlloingMajorPower",
                                                        "ANote", "ADescription", "ASupply2",
                                                        "MSortAllBy", "ASortAllUnitType",
                                                        "ASortAllSeaAreaSection",
                                                        "ASortAllSelectable"}));
  // The row is shown but greyed: Germany's computer may see the Soviet unit's name in it but not
  // change it.
  EXPECT_FALSE(menu.Find("ARename")->Enabled);
  EXPECT_EQ(menu.Find("ARename")->Caption, "Rename 'Red Corps'...");
  EXPECT_EQ(menu.Find("AControlloingMajorPower")->Caption, "Controlling Major Power: USSR.");
}

// The menu reads a single "&" as the mark of the item's key letter: the
// unit's own "&" is doubled so that it shows.
TEST(UnitMenu, AnAmpersandInTheUnitsNameShowsInTheRenameItem) {
  MenuWorld w;
  const std::int32_t soviet = w.Corps(fixture::USSR, "Hammer & Sickle");
  EXPECT_EQ(w.Menu(w.net.a, soviet).Find("ARename")->Caption, "Rename 'Hammer && Sickle'...");
}

TEST(UnitMenu, RowsFollowTheUnitTheStackAndThePhase) {
  struct Case {
    const char* name;
    const char* row;
    bool shown;
  };
  // One German corps alone in kLand, in the land movement.
  {
    MenuWorld w;
    const std::int32_t corps = w.Corps(fixture::Germany);
    // Opened from the stack viewer, the default, which is why ANextUnit is expected to be hidden
    // here; the same corps opened from the map shows it below.
    const TUnitMenuModel menu = w.Menu(w.net.a, corps);
    for (const Case& c : {Case{"own unit sentries", "ASentry", true},
                          Case{"one sentry-able unit: no stack sentry", "ASentryStack", false},
                          Case{"one unit: no Sort By", "MSortBy", false},
                          Case{"Sort All By stays", "MSortAllBy", true},
                          Case{"Next Unit only from a map", "ANextUnit", false},
                          Case{"no offensive: no Double", "ADouble", false},
                          Case{"not in the set-up: no Reform", "AReform", false},
                          Case{"no air unit: no air submenu", "MAirUnits", false}}) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(menu.Shown(c.row), c.shown);
    }
    EXPECT_TRUE(menu.Find("ARename")->Enabled);
    EXPECT_TRUE(w.Menu(w.net.a, corps, TUnitMenuOpener::Map).Shown("ANextUnit"));
  }
  // A second German corps: both sentry-able, Stack Sentry and Sort By show;
  // Stack Sentry is checked only when both are on sentry.
  {
    MenuWorld w;
    const std::int32_t a = w.Corps(fixture::Germany);
    const std::int32_t b = w.Corps(fixture::Germany);
    TUnitMenuModel menu = w.Menu(w.net.a, a);
    EXPECT_TRUE(menu.Shown("ASentryStack"));
    EXPECT_TRUE(menu.Shown("MSortBy"));
    EXPECT_FALSE(menu.Find("ASentryStack")->Checked);
    // Set directly on the first computer, with no record, so the two games differ from here on.
    // That does no harm, as this case reads only the first computer's menu.
    MenuWorld::U(w.net.a, a).SetSentry(true);
    EXPECT_TRUE(w.Menu(w.net.a, a).Find("ASentry")->Checked);
    // One of two on sentry: the unit's own row is checked, the stack's is not yet.
    EXPECT_FALSE(w.Menu(w.net.a, a).Find("ASentryStack")->Checked);
    MenuWorld::U(w.net.a, b).SetSentry(true);
    EXPECT_TRUE(w.Menu(w.net.a, a).Find("ASentryStack")->Checked);
  }
}

TEST(UnitMenu, CaptionsCarryTheirValues) {
  MenuWorld w;
  // A lend-lease fighter in the force pool.
  const std::int32_t fighter = w.Unit(
      [] {
        // The fighter is made in kLand like other units and moved to the force pool afterwards, on
        // both computers.
        auto* plane = new TAirUnit("Hurricane", 1940, TUnitType::utFighter, fixture::Germany);
        plane->FLendLeaseGroup = 3;
        return plane;
      },
      kLand);
  for (Computer* c : {&w.net.a, &w.net.b}) {
    SessionScope scope(c->session);
    MenuWorld::U(*c, fighter).MoveInto({TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb}, false);
  }
  {
    SessionScope scope(w.net.a.session);
    TUnit& plane = MenuWorld::U(w.net.a, fighter);
    // A unit in the force pool has no hex, so the context is built by hand with -1, -1 and the
    // List opener instead of through Menu().
    TUnitMenuContext context{&plane, {-1, -1}, TUnitMenuOpener::List};
    const TUnitMenuModel menu = BuildUnitMenu(w.net.a.session, context);
    ASSERT_TRUE(menu.Shown("MLendLease"));
    EXPECT_EQ(menu.Find("MLendLease")->Caption, "LendLease Status: Force P");
  }
  // A German corps within reach of Germany's offensive HQ with 3 points.
  const std::int32_t hq = w.Corps(fixture::Germany, "Guderian", TUnitType::utArmorHQ);
  const std::int32_t corps = w.Corps(fixture::Germany);
  {
    // Set on the first computer alone, which is enough for reading a caption. Tests that send
    // records use GermanOffensive, which sets the same state on both.
    SessionScope scope(w.net.a.session);
    auto& offensive = static_cast<TLandUnit&>(MenuWorld::U(w.net.a, hq));
    offensive.SetOffensiveHQActive(true);
    offensive.SetOffensivePts(3);
    offensive.SetReorg(2);
    offensive.SetOutOfSupply(false);
    TMajorCountry* germany = w.net.a.session.countries->Major(MC::mcGermany);
    germany->SetOffensiveHQ(&offensive);
    germany->Action_Choice = TMPAction::aLand;
  }
  const TUnitMenuModel menu = w.Menu(w.net.a, corps);
  ASSERT_TRUE(menu.Shown("ADouble"));
  // The single "&" marks D as the key letter, unlike the doubled one in a unit's name; the number
  // is the HQ's points left.
  EXPECT_EQ(menu.Find("ADouble")->Caption, "&Double In Offensive (3 left)");
  EXPECT_TRUE(menu.Shown("MLandUnits"));
}

// Germany's offensive HQ with `points` left, on both computers; its id.
std::int32_t GermanOffensive(MenuWorld& w, std::uint8_t points) {
  // Everything is set directly and not by record, on both computers, so the games begin alike and
  // nothing is sent. Each country gets a pointer to the HQ of its own computer.
  const std::int32_t hq = w.Corps(fixture::Germany, "Guderian", TUnitType::utArmorHQ);
  for (Computer* c : {&w.net.a, &w.net.b}) {
    SessionScope scope(c->session);
    auto& offensive = static_cast<TLandUnit&>(MenuWorld::U(*c, hq));
    offensive.SetOffensiveHQActive(true);
    offensive.SetOffensivePts(points);
    offensive.SetReorg(2);
    offensive.SetOutOfSupply(false);
    TMajorCountry* germany = c->session.countries->Major(MC::mcGermany);
    germany->SetOffensiveHQ(&offensive);
    germany->Action_Choice = TMPAction::aLand;
  }
  return hq;
}

// Doubling spends the offensive HQ's point by record on the asking computer,
// before the unit's 586; both computers count the same points left.
TEST(UnitMenu, DoublingSpendsAnOffensivePointOnBothComputers) {
  MenuWorld w;
  const std::int32_t hq = GermanOffensive(w, 3);
  const std::int32_t corps = w.Corps(fixture::Germany);
  // The number of records sent so far; SentKinds lists only those from this index on, so earlier
  // traffic does not count.
  const std::size_t sent = w.net.a.transport().sent.size();
  w.Run(w.net.a, corps, "ADouble");
  EXPECT_EQ(SentKinds(w.net.a, sent), (std::vector<std::string>{"593", "586"}));
  for (Computer* c : {&w.net.a, &w.net.b}) {
    SCOPED_TRACE(c == &w.net.a ? "asking computer" : "other computer");
    EXPECT_TRUE(MenuWorld::U(*c, corps).Doubled());
    // 3 points less the 1 spent leaves 2, on both computers, and the caption built below must read
    // "(2 left)".
    EXPECT_EQ(MenuWorld::U(*c, hq).OffensivePts(), 2);
  }
  const TUnitMenuModel menu = w.Menu(w.net.a, corps);
  EXPECT_EQ(menu.Find("ADouble")->Caption, "&Double In Offensive (2 left)");
  EXPECT_TRUE(menu.Find("ADouble")->Checked);
  w.ExpectSameGame();
  // Un-doubling gives the point back.
  w.Run(w.net.a, corps, "ADouble");
  // The same command toggles: 2 points plus the 1 returned makes 3 again.
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_FALSE(MenuWorld::U(*c, corps).Doubled());
    EXPECT_EQ(MenuWorld::U(*c, hq).OffensivePts(), 3);
  }
  w.ExpectSameGame();
}

// An engineer un-doubled halves what its stack allows: when the stack's
// marked units then reach the allowance, every other mark is cleared by a
// 585 of its own; below the allowance none is.
TEST(UnitMenu, UndoublingAnEngineerClearsTheOtherEngineerMarksByRecord) {
  // With crowded, the engineer and both corps are marked: 3 marks reach the 2 allowed, so a and b
  // lose theirs by a 585 each. Without it only the engineer is marked, 1 is below 2, and the list
  // ends after 586.
  for (const bool crowded : {true, false}) {
    SCOPED_TRACE(crowded ? "three marks, two allowed" : "one mark, two allowed");
    MenuWorld w;
    const std::int32_t hq = GermanOffensive(w, 2);
    const std::int32_t engineer =
        w.Corps(fixture::Germany, "Pioniere", TUnitType::utEngineer);
    const std::int32_t a = w.Corps(fixture::Germany);
    const std::int32_t b = w.Corps(fixture::Germany);
    for (Computer* c : {&w.net.a, &w.net.b}) {
      SessionScope scope(c->session);
      // The option is set inside each computer's scope, since the call names no session; set on
      // one alone, the computers would play by different rules.
      SetOption(TOptionalRule::CombatEngineers, true);
      auto& e = static_cast<TLandUnit&>(MenuWorld::U(*c, engineer));
      e.SetCombat(2);
      e.SetActiveUnit(true);
      e.SetCombatEngineer(true);
      // Doubled directly, so no point is spent here: the HQ still has its 2, and un-doubling
      // brings it to 3.
      e.SetDoubled(true);
      MenuWorld::U(*c, a).SetCombatEngineer(crowded);
      MenuWorld::U(*c, b).SetCombatEngineer(crowded);
    }
    const std::size_t sent = w.net.a.transport().sent.size();
    w.Run(w.net.a, engineer, "ADouble");
    EXPECT_EQ(SentKinds(w.net.a, sent),
              crowded ? (std::vector<std::string>{"593", "586", "585", "585"})
                      : (std::vector<std::string>{"593", "586"}));
    for (Computer* c : {&w.net.a, &w.net.b}) {
      SessionScope scope(c->session);
      EXPECT_FALSE(MenuWorld::U(*c, engineer).Doubled());
      // The engineer keeps its own mark in both cases; only the others' are cleared.
      EXPECT_TRUE(MenuWorld::U(*c, engineer).CombatEngineer());
      // In the uncrowded case these marks were never set, so there it is the list of sent kinds
      // that shows nothing was cleared.
      EXPECT_FALSE(MenuWorld::U(*c, a).CombatEngineer());
      EXPECT_FALSE(MenuWorld::U(*c, b).CombatEngineer());
      EXPECT_EQ(MenuWorld::U(*c, hq).OffensivePts(), 3);
    }
    w.ExpectSameGame();
  }
}

// A points line a correct peer could not send: for a unit that is no
// offensive HQ, or more points than a counter holds.
TEST(UnitMenu, OffensivePointsLinesAPeerCouldNotSendAreRefused) {
  MenuWorld w;
  const std::int32_t hq = GermanOffensive(w, 3);
  const std::int32_t corps = w.Corps(fixture::Germany);
  Computer& c = w.net.b;
  SessionScope scope(c.session);
  const std::uint64_t before = TwoComputers::Digest(c);
  struct Case {
    const char* name;
    std::int32_t unit;
    std::uint8_t points;
    const char* logged;
  };
  // An ID missing from the table, 9999, is refused with the same words as a corps that is no
  // offensive HQ. The third case names the right HQ, so that only its 16 points can be at fault.
  for (const Case& k : {Case{"not an offensive HQ", corps, 2, "is no major power's offensive HQ"},
                        Case{"no such unit", 9999, 2, "is no major power's offensive HQ"},
                        Case{"too many points", hq, 16, "more than an HQ holds"}}) {
    SCOPED_TRACE(k.name);
    TRL_OfPt record;
    record.UNum = k.unit;
    record.Points = k.points;
    // The record is applied straight through its kind's handler, past the transport, as though it
    // had arrived from the other computer.
    GRLKinds().Find(TRL_OfPt::Kind)->Apply(c.session, record);
    EXPECT_TRUE(c.trace().Has(k.logged));
  }
  EXPECT_EQ(MenuWorld::U(c, hq).OffensivePts(), 3);
  // Refused means nothing changed at all: the digest after the three lines equals the one taken
  // before the first.
  EXPECT_EQ(TwoComputers::Digest(c), before);
}

TEST(UnitMenu, SeparatorsNeverFollowEachOther) {
  MenuWorld w;
  // Another power's unit hides most of the rows, which is when the groups between separators can
  // run empty and leave two side by side.
  const std::int32_t soviet = w.Corps(fixture::USSR);
  const TUnitMenuModel menu = w.Menu(w.net.a, soviet);
  bool lastSeparator = false;
  for (const TUnitMenuItem& i : menu.Items) {
    // Hidden rows are skipped without resetting lastSeparator, so separator, hidden row, separator
    // counts as two in a row, just as the player would see it.
    if (!i.Visible) continue;
    EXPECT_FALSE(lastSeparator && i.Separator) << "two separators before " << i.Name;
    lastSeparator = i.Separator;
  }
}

// Sentry from either computer: the record is made where the player asked
// and applied alike on the other.
TEST(UnitMenu, SentryFromEitherComputerReachesBoth) {
  MenuWorld w;
  const std::int32_t german = w.Corps(fixture::Germany);
  const std::int32_t soviet = w.Corps(fixture::USSR);
  // Each computer has its own transport, so each count is taken on the computer that is about to
  // ask.
  const std::size_t sentA = w.net.a.transport().sent.size();
  w.Run(w.net.a, german, "ASentry");
  EXPECT_EQ(SentKinds(w.net.a, sentA), (std::vector<std::string>{"269"}));
  const std::size_t sentB = w.net.b.transport().sent.size();
  w.Run(w.net.b, soviet, "ASentry");
  EXPECT_EQ(SentKinds(w.net.b, sentB), (std::vector<std::string>{"269"}));
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_TRUE(MenuWorld::U(*c, german).Sentry());
    EXPECT_TRUE(MenuWorld::U(*c, soviet).Sentry());
  }
  w.ExpectSameGame();
  // Again: off.
  w.Run(w.net.a, german, "ASentry");
  // Read on the second computer, though the first asked: this proves that switching off travels by
  // record too.
  EXPECT_FALSE(MenuWorld::U(w.net.b, german).Sentry());
  w.ExpectSameGame();
}

TEST(UnitMenu, StackSentryChangesOnlyTheLocalPowersUnits) {
  MenuWorld w;
  const std::int32_t a = w.Corps(fixture::Germany);
  const std::int32_t b = w.Corps(fixture::Germany);
  const std::int32_t soviet = w.Corps(fixture::USSR);
  const std::size_t sent = w.net.a.transport().sent.size();
  w.Run(w.net.a, a, "ASentryStack");
  // One record for each German corps and none for the Soviet one in the same stack.
  EXPECT_EQ(SentKinds(w.net.a, sent), (std::vector<std::string>{"269", "269"}));
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_TRUE(MenuWorld::U(*c, a).Sentry());
    EXPECT_TRUE(MenuWorld::U(*c, b).Sentry());
    EXPECT_FALSE(MenuWorld::U(*c, soviet).Sentry());
  }
  w.ExpectSameGame();
  // Every one on sentry: the same command takes them all off.
  w.Run(w.net.a, b, "ASentryStack");
  EXPECT_FALSE(MenuWorld::U(w.net.b, a).Sentry());
  EXPECT_FALSE(MenuWorld::U(w.net.b, b).Sentry());
  w.ExpectSameGame();
}

TEST(UnitMenu, RenameAsksForTheNameAndRefusesAReservedOne) {
  MenuWorld w;
  // The renaming is asked on the second computer because the unit is Soviet; on the first its row
  // is greyed.
  const std::int32_t soviet = w.Corps(fixture::USSR, "Red Corps");
  ScriptedMessages& messages = w.net.b.messages();
  // A reserved name: the message, and no record.
  messages.ExpectString("unit_menu.rename", {true, "Langley"});
  const std::size_t sent = w.net.b.transport().sent.size();
  w.Run(w.net.b, soviet, "ARename");
  ASSERT_EQ(messages.stringRequests.size(), 1u);
  EXPECT_EQ(messages.stringRequests[0].caption, "Rename Unit");
  EXPECT_EQ(messages.stringRequests[0].prompt, "New name for unit:");
  EXPECT_EQ(messages.stringRequests[0].text, "Red Corps");
  EXPECT_TRUE(messages.stringRequests[0].useDefault);
  ASSERT_FALSE(messages.Shown().empty());
  EXPECT_EQ(messages.Shown().back().id, unit_menu_ids::kReservedName);
  EXPECT_EQ(messages.Shown().back().text, "The name \"Langley\" is reserved.");
  EXPECT_EQ(w.net.b.transport().sent.size(), sent);
  // Cancelled: nothing.
  messages.ExpectString("unit_menu.rename", {false, "Other"});
  w.Run(w.net.b, soviet, "ARename");
  EXPECT_EQ(w.net.b.transport().sent.size(), sent);
  // A new name, from the second computer, reaches the first.
  messages.ExpectString("unit_menu.rename", {true, "Guards Corps"});
  w.Run(w.net.b, soviet, "ARename");
  // Counted from the start of the test: the refused and the cancelled attempts sent nothing, so
  // this single 556 is the only record of all three.
  EXPECT_EQ(SentKinds(w.net.b, sent), (std::vector<std::string>{"556"}));
  EXPECT_EQ(MenuWorld::U(w.net.a, soviet).Name(), "Guards Corps");
  w.ExpectSameGame();
}

TEST(UnitMenu, RenamingAShipRenamesItsReplacementToo) {
  MenuWorld w;
  // Returns a factory and not a ship, because Unit() must make a separate ship on each computer.
  const auto ship = [](bool replacement) {
    return [replacement] {
      auto* s = new TNavalUnit("Bismarck", fixture::Germany, TUnitType::utBattleship, 1940);
      s->SetReplacement(replacement);
      return s;
    };
  };
  const std::int32_t first = w.Unit(ship(false), kSea);
  const std::int32_t second = w.Unit(ship(true), kSea);
  {
    SessionScope scope(w.net.a.session);
    // Makes sure the two ships are linked before the renaming; without the link a second 556 could
    // not be expected. The link is looked up without a session argument, hence the scope.
    ASSERT_EQ(MenuWorld::U(w.net.a, first).ReplacementUnit(), &MenuWorld::U(w.net.a, second));
  }
  w.net.a.messages().ExpectString("unit_menu.rename", {true, "Tirpitz"});
  const std::size_t sent = w.net.a.transport().sent.size();
  w.Run(w.net.a, first, "ARename");
  EXPECT_EQ(SentKinds(w.net.a, sent), (std::vector<std::string>{"556", "556"}));
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_EQ(MenuWorld::U(*c, first).Name(), "Tirpitz");
    EXPECT_EQ(MenuWorld::U(*c, second).Name(), "Tirpitz");
  }
  w.ExpectSameGame();
}

// Sorting and Next Unit change only this computer's display order: the
// game and its digest stay as they were.
TEST(UnitMenu, SortingAndNextUnitReorderOnlyThisComputersDisplay) {
  MenuWorld w;
  // The HQ is made first so that the opening order is HQ, corps. Sorting by type puts the corps
  // first, and Next Unit then brings the HQ back to the front.
  const std::int32_t hq = w.Corps(fixture::Germany, "HQ", TUnitType::utInfantryHQ);
  const std::int32_t corps = w.Corps(fixture::Germany);
  const std::uint64_t before = TwoComputers::Digest(w.net.a);
  Session& s = w.net.a.session;
  const TMapStack& stack = *UnitStacks(s).UnitStackTable->GetItem(kLand.x, kLand.y);
  // Asks for the display order afresh at each call, so every check sees the effect of the command
  // just run.
  const auto order = [&] {
    std::vector<std::int32_t> ids;
    for (const TUnit* u : DisplayOrderOf(s, stack)) ids.push_back(u->ID);
    return ids;
  };
  ASSERT_EQ(order(), (std::vector<std::int32_t>{hq, corps}));
  w.Run(w.net.a, hq, "ASortUnitType");
  EXPECT_EQ(order(), (std::vector<std::int32_t>{corps, hq}));
  w.Run(w.net.a, hq, "ANextUnit");
  EXPECT_EQ(order(), (std::vector<std::int32_t>{hq, corps}));
  // The stack itself still begins with the HQ; only the display order has moved. The digest and
  // the empty transport below confirm that no game data was touched.
  EXPECT_EQ(stack.GetItem(0)->ID, hq);
  EXPECT_EQ(TwoComputers::Digest(w.net.a), before);
  // Zero from the very start of the test: building the world and its units sends no record either.
  EXPECT_EQ(w.net.a.transport().sent.size(), 0u);
}

// The air units' switches in a ground strike: each builds its record, then
// the unit's undo data is cleared by 583, and the second computer follows.
TEST(UnitMenu, AnAirUnitsSwitchesGoByTheirRecordsThenClearItsUndo) {
  struct Case {
    const char* row;
    const char* kind;
  };
  for (const Case& c : {Case{"AFlyAsBomber", "197"}, Case{"AForceExtended", "219"}}) {
    SCOPED_TRACE(c.row);
    MenuWorld w;
    // The world is built in the land movement, so the phase is moved on for both computers before
    // the plane is made.
    for (Computer* computer : {&w.net.a, &w.net.b}) {
      computer->session.Game()->BypassPhase(TPhase::pGroundStrike);
    }
    const std::int32_t fighter = w.Unit(
        [] {
          auto* plane = new TAirUnit("Me 109", 1940, TUnitType::utFighter, fixture::Germany);
          plane->SetTactical(2);
          plane->SetExtended(true);
          return plane;
        },
        kLand);
    // A command whose row is not offered does nothing, so this check tells a missing row apart
    // from a command that fails.
    ASSERT_TRUE(w.Menu(w.net.a, fighter).Shown(c.row));
    const std::size_t sent = w.net.a.transport().sent.size();
    w.Run(w.net.a, fighter, c.row);
    EXPECT_EQ(SentKinds(w.net.a, sent), (std::vector<std::string>{c.kind, "583"}));
    const auto& plane = static_cast<const TAirUnit&>(MenuWorld::U(w.net.b, fighter));
    // One of the two sides must be a std::string: comparing two const char pointers would compare
    // addresses, not letters.
    if (std::string(c.row) == "AFlyAsBomber") {
      EXPECT_EQ(plane.Role(), TAirRole::rBomber);
    } else {
      EXPECT_TRUE(plane.ForceExtended());
    }
    w.ExpectSameGame();
  }
}

TEST(UnitMenu, DescriptionShowsTheHistoryAndRowsNotOfferedDoNothing) {
  MenuWorld w;
  const std::int32_t corps = w.Corps(fixture::Germany);
  // The history is set on the first computer only, which suffices because the description is shown
  // there and the games are not compared afterwards.
  MenuWorld::U(w.net.a, corps).History = "Formed in 1939.";
  const std::size_t none = w.net.a.transport().sent.size();
  w.Run(w.net.a, corps, "ADescription");
  EXPECT_TRUE(w.net.a.standIns().Has("ShowHelpText",
                                     {"Historical Unit Description", "Formed in 1939."}));
  EXPECT_EQ(w.net.a.transport().sent.size(), none);
  // Another power's unit: its sentry row is not offered here.
  const std::int32_t soviet = w.Corps(fixture::USSR);
  const std::size_t sent = w.net.a.transport().sent.size();
  // Run() does not look at the menu first, so the command itself has to find that the row is not
  // offered and leave the unit alone.
  w.Run(w.net.a, soviet, "ASentry");
  EXPECT_EQ(w.net.a.transport().sent.size(), sent);
  EXPECT_FALSE(MenuWorld::U(w.net.a, soviet).Sentry());
}

TEST(UnitMenu, ThePopupShowsTheRowsAndRunsTheChoice) {
  MenuWorld w;
  const std::int32_t corps = w.Corps(fixture::Germany);
  // The choice is queued before the popup opens, since it is taken while UnitMenuPopup runs.
  w.net.a.shell().popupMenuChoices.push_back("ASentry");
  {
    SessionScope scope(w.net.a.session);
    UnitMenuPopup(w.net.a.session, MenuWorld::U(w.net.a, corps), 10, 20, TUnitMenuOpener::Map);
  }
  // This test does not go through Run(), so it has to settle the net itself before it looks at the
  // second computer.
  w.net.Settle();
  ASSERT_EQ(w.net.a.shell().popupMenus.size(), 1u);
  // ANextUnit heads the popup because the menu was opened from the map; from the stack viewer that
  // row is hidden.
  EXPECT_EQ(w.net.a.shell().popupMenus[0][0].Name, "ANextUnit");
  EXPECT_TRUE(MenuWorld::U(w.net.b, corps).Sentry());
}

}  // namespace unit_menu_test
}  // namespace veltrana
