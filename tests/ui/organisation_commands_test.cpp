// The organisation commands on two computers of an Internet game: Anna
// plays Germany on the first, Ben the USSR on the second. The command runs
// where the player asks; every record reaches the other computer, and both
// hold the same game afterwards.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../units/stack_fixture.h"
#include "countries/country_state.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "support/game_fixture.h"
#include "support/logged_lines.h"
#include "support/two_computers.h"
#include "panels/game_stack_viewer.h"
#include "ui/organisation_commands.h"
#include "panels/units_in_hex.h"
#include "game/small_choice_forms.h"
#include "ui/unit_menu.h"
#include "movement/move_control.h"
#include "units/moving_stack.h"
#include "units/special_unit.h"
#include "world/factory_list.h"
#include "countries/major_country.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {
namespace organisation_commands_test {

using namespace testing;
using MC = TMajorCountries;

// Holds two complete games, one for each computer, and keeps them alike. A test puts the same
// units into both, gives a command on one side, lets the records travel, and then checks both
// sides. Units are named by ID, because each computer has its own object for the same unit.
// Whatever is written straight into a game, and not through a command, has to be written into
// both, or the digests differ. Work on a session runs inside a SessionScope for it.
struct OrganisationWorld {
  OrganisationWorld(TPhase Phase = TPhase::pNavalMovement) {
    for (Computer* c : {&net.a, &net.b}) {
      SessionScope scope(c->session);
      // The last argument is the local player's index: 0 on the first computer, 1 on the second.
      BuildTwoPlayerGame(*c, 2, c == &net.a ? 0 : 1);
      Session& s = c->session;
      s.gameUnits = std::make_unique<TUnitTable>();
      BuildStackWorld(s);
      s.Game()->BypassPhase(Phase);
      // Germany and the USSR both belong to the deciding group, as tests give commands from either
      // side: the convoy and rail commands on the first computer, the set-up swap on the second.
      s.Game()->FDeciderMPGroup = MajorSetOf(MC::mcGermany, MC::mcUSSR);
    }
    net.b.session.Game()->FDeciderP = net.b.session.players->GetItem(0);
    // Going online comes last, when both games are fully built.
    net.GoOnline();
  }

  // The same new unit on both computers, at Place.
  template <class Make>
  std::int32_t Unit(Make make, TUnitLocation Place) {
    // The ID handed back is the one from the second computer. It fits the first as well as long as
    // both have made the same units in the same order, so a unit made on one side alone would
    // upset the IDs that follow.
    std::int32_t id = 0;
    for (Computer* c : {&net.a, &net.b}) {
      // The maker is given no session, so the scope is what ties the new unit to this computer.
      SessionScope scope(c->session);
      TUnit* unit = make();
      unit->MoveInto(Place, false);
      id = unit->ID;
    }
    return id;
  }
  // Convoys in one hex can be merged with each other. A test that wants a convoy left apart passes
  // a hex of its own.
  std::int32_t Convoy(std::uint8_t Points, TSmallPoint Hex = kSea) {
    return Unit(
        [Points] {
          auto* convoy = new TNavalUnit("Convoy", fixture::Germany, TUnitType::utConvoy, 1939);
          convoy->SetConvoy(Points);
          return convoy;
        },
        {TUnitPlacement::upOnMap, Hex.x, Hex.y, TTurn::tJanFeb});
  }

  static TUnit& U(Computer& c, std::int32_t id) { return *c.session.gameUnits->GetItem(id); }
  // For IDs of naval units: the cast is not checked.
  static std::int32_t Points(Computer& c, std::int32_t id) {
    return static_cast<TNavalUnit&>(U(c, id)).Convoy();
  }
  // The convoy points of each convoy in the hex, in stack order.
  static std::vector<std::int32_t> ConvoysAt(Computer& c, TSmallPoint Hex) {
    std::vector<std::int32_t> points;
    const TMapStack& stack = *UnitStacks(c.session).UnitStackTable->GetItem(Hex.x, Hex.y);
    for (std::int32_t i = 0; i < stack.Count(); ++i) {
      // Land units and other non-naval units in the stack are skipped. A naval unit that is no
      // convoy would still add its own Convoy() value to the list.
      if (const auto* ship = dynamic_cast<const TNavalUnit*>(stack.GetItem(i))) {
        points.push_back(ship->Convoy());
      }
    }
    return points;
  }

  template <class Command>
  void Run(Computer& c, Command command) {
    {
      // The scope ends with the inner block, before the network settles, because settling lets
      // both computers work and not just the one that gave the command.
      SessionScope scope(c.session);
      command(c.session);
    }
    net.Settle();
  }
  void Menu(Computer& c, std::int32_t id, const char* row) {
    Run(c, [&](Session& s) {
      // The unit's hex is read at the moment of the call, so a unit that has moved since it was
      // made gets the menu of its present place.
      TUnitMenuContext context{&U(c, id), U(c, id).Hex(), TUnitMenuOpener::Map};
      RunUnitMenuCommand(s, context, row);
    });
  }

  // Meaningful after Run, which has delivered the records. Two games that are wrong in the same
  // way also pass, so the tests check the expected values separately.
  void ExpectSameGame() {
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }

  TwoComputers net;
};

// The split form answered with the points of each new convoy and their number.
void AnswerSplit(Computer& c, std::int32_t Points, std::int32_t Number, int* Shown = nullptr) {
  // The answer is stored and played when the dialog is shown, possibly much later. It refers to
  // the computer and to Shown, so both must still exist then. The form is fetched inside the
  // answer, since the session points to one only while the dialog is up.
  c.shell().dialogFakes[TSplitForm::kDialogNumber] = [&c, Points, Number, Shown] {
    TSplitForm& form = *c.session.view.splitForm;
    // Read before the setters run, so it is the total the form opened with.
    if (Shown != nullptr) *Shown = form.TotalPoints;
    form.SetPoints(Points);
    form.SetNumber(Number);
    form.OKButClick();
    return TSplitForm::mrOK;
  };
}

TEST(ConvoySplit, TheFormsChoiceBecomesNewConvoysOnBothComputers) {
  struct Case {
    const char* name;
    std::uint8_t points;
    std::int32_t each, number;
    std::vector<std::int32_t> after;  // the old convoy first
  };
  // The old convoy keeps what the new ones leave. 5 points with four new convoys of 1 leave 1, so
  // five ones. 4 points with two new convoys of 2 would leave the old one 0, so one new convoy is
  // made: 2 and 2. 6 points with two of 2 leave 2, and both are made.
  for (const Case& c : {Case{"5 into 1s: four new convoys", 5, 1, 4, {1, 1, 1, 1, 1}},
                        Case{"4 as 2 x 2: one is lowered", 4, 2, 2, {2, 2}},
                        Case{"6 as 2 x 2", 6, 2, 2, {2, 2, 2}}}) {
    SCOPED_TRACE(c.name);
    OrganisationWorld w;
    const std::int32_t convoy = w.Convoy(c.points);
    int shown = 0;
    AnswerSplit(w.net.a, c.each, c.number, &shown);
    w.Menu(w.net.a, convoy, "ASplit");
    EXPECT_EQ(shown, c.points);
    for (Computer* computer : {&w.net.a, &w.net.b}) {
      EXPECT_EQ(OrganisationWorld::ConvoysAt(*computer, kSea), c.after);
    }
    // The session must not keep pointing to a form that has been closed.
    EXPECT_EQ(w.net.a.session.view.splitForm, nullptr);
    w.ExpectSameGame();
  }
}

TEST(ConvoySplit, TwoPointsSplitWithoutAskingAndACancelChangesNothing) {
  OrganisationWorld w;
  const std::int32_t two = w.Convoy(2);
  bool asked = false;
  // Two points can be divided in one way, 1 and 1, so there is nothing to ask. This answer would
  // cancel, so a form shown by mistake would also stop the split.
  w.net.a.shell().dialogFakes[TSplitForm::kDialogNumber] = [&] {
    asked = true;
    return TSplitForm::mrCancel;
  };
  w.Menu(w.net.a, two, "ASplit");
  EXPECT_FALSE(asked);
  EXPECT_EQ(OrganisationWorld::ConvoysAt(w.net.b, kSea), (std::vector<std::int32_t>{1, 1}));
  w.ExpectSameGame();
  // A convoy of 3 elsewhere: the form is cancelled, nothing is sent.
  const std::int32_t three = w.Convoy(3, {41, 60});
  const std::uint64_t before = TwoComputers::Digest(w.net.a);
  // Taken after the third convoy has been placed, so the comparison covers the cancelled command
  // alone.
  const std::size_t sent = w.net.a.transport().sent.size();
  w.Menu(w.net.a, three, "ASplit");
  // The flag was still false after the first split, so it was the convoy of 3 that brought up the
  // form.
  EXPECT_TRUE(asked);
  EXPECT_EQ(w.net.a.transport().sent.size(), sent);
  EXPECT_EQ(TwoComputers::Digest(w.net.a), before);
}

// The new convoy takes the old one's spent movement and its sentry at sea,
// and rebases or returns to base with it, on both computers alike.
TEST(ConvoySplit, TheNewConvoyMovesAndReturnsWithTheOldOneOnBothComputers) {
  struct Case {
    const char* name;
    bool rebasing;  // else returning to base, staying at sea on sentry
  };
  for (const Case& c : {Case{"rebasing, 2 movement points spent", true},
                        Case{"returning to base, at sea on sentry", false}}) {
    SCOPED_TRACE(c.name);
    OrganisationWorld w;
    const std::int32_t convoy = w.Convoy(2);
    // The old convoy's state is set directly on both computers, since no command has sent it. Set
    // on one side alone, it would make the final digests differ.
    for (Computer* computer : {&w.net.a, &w.net.b}) {
      SessionScope scope(computer->session);
      TUnit& u = OrganisationWorld::U(*computer, convoy);
      TUnitStacks& stacks = UnitStacks(computer->session);
      if (c.rebasing) {
        u.SetMPUsed(2);
        u.SetMovedInImpulse(true);
        stacks.RebaseStack.Add(&u);
      } else {
        u.SetStayingAtSea(true);
        u.SetSentry(true);
        stacks.ReturnToBaseStack.Add(&u);
      }
    }
    // Called directly and not through the menu. With 2 points no form comes up, so no answer is
    // prepared.
    w.Run(w.net.a, [&](Session& s) { ASplitExecute(s, OrganisationWorld::U(w.net.a, convoy)); });
    for (Computer* computer : {&w.net.a, &w.net.b}) {
      SCOPED_TRACE(computer == &w.net.a ? "asking computer" : "other computer");
      const TMapStack& hex = *UnitStacks(computer->session).UnitStackTable->GetItem(kSea.x, kSea.y);
      ASSERT_EQ(hex.Count(), 2);
      // The order within the stack is not taken for granted: the new convoy is whichever of the
      // two has another ID than the old one.
      const TUnit* piece = hex.GetItem(0)->ID == convoy ? hex.GetItem(1) : hex.GetItem(0);
      const TUnitStacks& stacks = UnitStacks(computer->session);
      // The new convoy must join the stack its parent is in and stay out of the other, so both
      // stacks are checked in both cases.
      EXPECT_EQ(stacks.RebaseStack.UnitInStack(piece), c.rebasing);
      EXPECT_EQ(stacks.ReturnToBaseStack.UnitInStack(piece), !c.rebasing);
      EXPECT_EQ(piece->MPUsed(), c.rebasing ? 2 : 0);
      EXPECT_EQ(piece->MovedThisImpulse(), c.rebasing);
      EXPECT_EQ(piece->Sentry(), !c.rebasing);
    }
    w.ExpectSameGame();
  }
}

TEST(ConvoySplit, TheNewConvoyTakesACopyOfTheLocalPlayersNote) {
  OrganisationWorld w;
  const std::int32_t two = w.Convoy(2);
  // This scope stays open to the end of the test, as the notes are read and written outside Run.
  // Menu opens a scope of its own inside it.
  SessionScope scope(w.net.a.session);
  TPlayer& anna = *w.net.a.session.players->GetItem(0);
  anna.SetUnitNote(static_cast<std::uint16_t>(two), "to Narvik");
  w.Menu(w.net.a, two, "ASplit");
  const TMapStack& stack = *UnitStacks(w.net.a.session).UnitStackTable->GetItem(kSea.x, kSea.y);
  ASSERT_EQ(stack.Count(), 2);
  // Both halves are checked: the note is copied, so the old convoy must still have it too.
  for (std::int32_t i = 0; i < stack.Count(); ++i) {
    EXPECT_EQ(anna.GetUnitNote(static_cast<std::uint16_t>(stack.GetItem(i)->ID)), "to Narvik");
  }
}

TEST(ConvoyMerge, ThreeAndFourMakeSevenAfterTheMovedWarning) {
  OrganisationWorld w;
  const std::int32_t three = w.Convoy(3);
  const std::int32_t four = w.Convoy(4);
  for (Computer* c : {&w.net.a, &w.net.b}) {
    SessionScope scope(c->session);
    // Only the convoy to be merged away has moved, and that is enough to bring up the warning.
    OrganisationWorld::U(*c, four).SetMovedInImpulse(true);
  }
  TPlayer& anna = *w.net.a.session.players->GetItem(0);
  {
    SessionScope scope(w.net.a.session);
    anna.SetUnitNote(static_cast<std::uint16_t>(three), "slow");
    anna.SetUnitNote(static_cast<std::uint16_t>(four), "fast");
  }
  ScriptedMessages& messages = w.net.a.messages();
  // No: nothing changes.
  messages.ExpectYesNo(organisation_ids::kMergeMoved, false);
  const std::size_t sent = w.net.a.transport().sent.size();
  w.Menu(w.net.a, three, "AMerge");
  EXPECT_EQ(w.net.a.transport().sent.size(), sent);
  messages.ExpectYesNo(organisation_ids::kMergeMoved, true);
  w.Menu(w.net.a, three, "AMerge");
  // Counted from before the refused attempt. That one sent nothing, so these five kinds, in this
  // order, belong to the accepted merge.
  EXPECT_EQ(SentKinds(w.net.a, sent), (std::vector<std::string>{"583", "570", "85", "87", "38"}));
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_EQ(OrganisationWorld::ConvoysAt(*c, kSea), (std::vector<std::int32_t>{7}));
    // The surviving convoy had not moved itself. It takes over the moved state of the other, so a
    // merge doesn't win back movement already spent.
    EXPECT_TRUE(OrganisationWorld::U(*c, three).MovedThisImpulse());
  }
  {
    SessionScope scope(w.net.a.session);
    // The survivor's note comes first, then the other's, with a bar between. The note of the
    // convoy merged away is left as it was.
    EXPECT_EQ(anna.GetUnitNote(static_cast<std::uint16_t>(three)), "slow | fast");
    EXPECT_EQ(anna.GetUnitNote(static_cast<std::uint16_t>(four)), "fast");
  }
  w.ExpectSameGame();
}

TEST(ConvoyMerge, OfSeveralThePlayerMergesAllOrPicksOne) {
  OrganisationWorld w;
  const std::int32_t one = w.Convoy(1);
  const std::int32_t two = w.Convoy(2);
  w.Convoy(3);
  ScriptedMessages& messages = w.net.a.messages();
  messages.ExpectYesNo(organisation_ids::kMergeAll, false);
  // Choice 0 is the first of the other convoys, the one of 2 points: 1 + 2 = 3, and the convoy of
  // 3 stays beside it. The second merge then makes 3 + 3 = 6.
  messages.ExpectChoice(organisation_ids::kMergeWhich, 0);
  w.Menu(w.net.a, one, "AMerge");
  EXPECT_EQ(OrganisationWorld::Points(w.net.b, one), 3);
  EXPECT_FALSE(OrganisationWorld::U(w.net.b, two).OnMap);
  w.ExpectSameGame();
  messages.ExpectYesNo(organisation_ids::kMergeAll, true);
  w.Menu(w.net.a, one, "AMerge");
  EXPECT_EQ(OrganisationWorld::ConvoysAt(w.net.b, kSea), (std::vector<std::int32_t>{6}));
  w.ExpectSameGame();
}

// The Units-in-Hex window the menu was opened from follows a merge and a
// split at once: a convoy merged away leaves it, new convoys come in, and
// no stale counter is left to right-click.
TEST(ConvoyMerge, TheUnitsInHexWindowFollowsTheMergeAndTheSplit) {
  OrganisationWorld w;
  const std::int32_t two = w.Convoy(2);
  const std::int32_t three = w.Convoy(3);
  Session& s = w.net.a.session;
  TUnitsInHexForm* form = nullptr;
  {
    SessionScope scope(s);
    AUnitsInHexExecute(s);
    ShowHexStatusUnits(s, kSea.x, kSea.y, {});
    TUnitPanels& panels = UnitPanelsOf(s);
    form = panels.UnitsInHexForm.get();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->Viewer().SVStack()->Count(), 2);
    // Set by hand so that this window counts as the one the menu was opened from.
    panels.PopupGameStackViewer = &form->Viewer();
  }
  // Fetches the viewer's stack anew at each call, so one lambda serves before and after a change.
  // The unchecked cast holds because the hex contains nothing but convoys.
  const auto shownPoints = [&] {
    std::vector<std::int32_t> points;
    const TUnitStack& shown = *form->Viewer().SVStack();
    for (std::int32_t i = 0; i < shown.Count(); ++i) {
      points.push_back(static_cast<const TNavalUnit*>(shown.GetItem(i))->Convoy());
    }
    return points;
  };
  w.Menu(w.net.a, two, "AMerge");
  EXPECT_EQ(shownPoints(), (std::vector<std::int32_t>{5}));
  // The convoy merged away still has its object in the unit table, which is why it can be looked
  // up here; it is the window's stack that must have let go of it.
  EXPECT_FALSE(form->Viewer().SVStack()->UnitInStack(&OrganisationWorld::U(w.net.a, three)));
  // The merged convoy has 2 + 3 = 5 points. Four new ones of 1 leave it 1, so the window shows
  // five ones.
  AnswerSplit(w.net.a, 1, 4);
  w.Menu(w.net.a, two, "ASplit");
  EXPECT_EQ(shownPoints(), (std::vector<std::int32_t>{1, 1, 1, 1, 1}));
  w.ExpectSameGame();
  SessionScope scope(s);
  // Closed while its session is still current and before the world goes. The plain pointer kept
  // above is not valid after this.
  UnitPanelsOf(s).UnitsInHexForm.reset();
}

// In the set-up, a unit on the map swaps with one of a force pool: the
// chosen unit takes its place, it goes to the pool.
TEST(SetupSwap, TheChosenPoolUnitTakesThePlaceOnBothComputers) {
  OrganisationWorld w(TPhase::pSetup);
  for (Computer* c : {&w.net.a, &w.net.b}) {
    SessionScope scope(c->session);
    // Added to both games in the same step, because the ID read from the first computer below is
    // used to make the unit on both.
    AddNamedCountry<TSubCountry>(*c->session.countries, "Siberia",
                                 c->session.countries->AllCountries.GetItem(fixture::USSR));
  }
  const std::int32_t onMap = w.Unit(
      [] { return new TLandUnit("Rifles", false, fixture::USSR, TUnitType::utInfantry, 1941); },
      {TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb});
  const TCountryID siberia = w.net.a.session.countries->Named(TNamedCountry::ncSiberia)->ID;
  const std::int32_t siberian = w.Unit(
      [siberia] { return new TLandUnit("Siberian", false, siberia, TUnitType::utInfantry, 1941); },
      {TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb});
  ScriptedMessages& messages = w.net.b.messages();
  // Cancelled: nothing.
  messages.ExpectChoice(organisation_ids::kSwapSiberians, std::nullopt);
  const std::size_t sent = w.net.b.transport().sent.size();
  // Given on the second computer, where the USSR is the local player's country.
  w.Run(w.net.b, [&](Session& s) { ASwapSiberiansExecute(s, OrganisationWorld::U(w.net.b, onMap)); });
  EXPECT_EQ(w.net.b.transport().sent.size(), sent);
  messages.ExpectChoice(organisation_ids::kSwapSiberians, 0);
  w.Run(w.net.b, [&](Session& s) { ASwapSiberiansExecute(s, OrganisationWorld::U(w.net.b, onMap)); });
  // The count starts before the cancelled choice, so the two records belong to the swap alone.
  EXPECT_EQ(SentKinds(w.net.b, sent), (std::vector<std::string>{"38", "38"}));
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_EQ(OrganisationWorld::U(*c, siberian).Hex(), kLand);
    EXPECT_TRUE(OrganisationWorld::U(*c, onMap).InForcePool);
  }
  // The stack of units offered in the dialog must be emptied again once the choice is made.
  EXPECT_TRUE(w.net.b.session.view.DialogUnitStack.empty());
  w.ExpectSameGame();
}

// Rail Move Factory: in rail movement Anna takes a factory of a German city
// onto a train. A hex with a blue and a green factory asks which; the
// factory unit is made by its record on both computers and waits in Anna's
// moving stack; cancelling the move takes it out of play on both.
struct RailWorld : OrganisationWorld {
  static constexpr TSmallPoint kFar{60, 21};
  // The base is done and online before this body runs, so the loop writes straight into both games
  // and must write the same into each.
  RailWorld() : OrganisationWorld(TPhase::pRailMovement) {
    for (Computer* c : {&net.a, &net.b}) {
      SessionScope scope(c->session);
      Session& s = c->session;
      TMajorCountry* germany = s.countries->Major(MC::mcGermany);
      TMajorCountry* ussr = s.countries->Major(MC::mcUSSR);
      // War is entered from both sides, since each country keeps its own relations.
      germany->SetRelations(ussr->ID, TRelations::crWar);
      ussr->SetRelations(germany->ID, TRelations::crWar);
      germany->Action_Choice = TMPAction::aLand;
      // The limits are changed in a copy and handed back; without the last call the three rail
      // moves would not take effect.
      TLimits limits = germany->CurrLimits();
      limits.RailMoves = 3;
      germany->SetCurrLimits(limits);
      s.map->SetTerrain(kFar.x, kFar.y, TTerrainTypes::teClear);
      s.map->SetHexCountryID(kFar.x, kFar.y, fixture::Germany);
      for (TSmallPoint hex : {kLand, kOtherLand, kFar}) {
        s.map->SetHexControlID(hex.x, hex.y, fixture::Germany);
      }
      // False adds a blue factory and true a green one. Blue ones are numbered first, so on kLand
      // blue is index 0 and green index 1.
      s.map->FFactoryList.FactoryAdd(kLand.x, kLand.y, false);
      s.map->FFactoryList.FactoryAdd(kLand.x, kLand.y, true);
    }
    // A Soviet corps on German soil, away from the factory.
    Unit(
        [] {
          auto* rifles = new TLandUnit("Rifles", false, fixture::USSR, TUnitType::utInfantry, 1941);
          rifles->SetOutOfSupply(false);
          return rifles;
        },
        {TUnitPlacement::upOnMap, kFar.x, kFar.y, TTurn::tJanFeb});
  }
  void RailMoveFactory() {
    Run(net.a, [](Session& s) {
      // No unit is passed: the command belongs to the hex and its factories, so kLand alone is the
      // target.
      RunUnitMenuCommand(s, {nullptr, kLand, TUnitMenuOpener::Map}, "ARailMoveFactory");
    });
  }
};

TEST(RailMoveFactory, TheChosenFactoryBoardsTheTrainOnBothComputersAndACancelRemovesIt) {
  struct Case {
    const char* name;
    bool blue;
  };
  for (const Case& c : {Case{"Yes: the blue factory", true}, Case{"No: the green factory", false}}) {
    SCOPED_TRACE(c.name);
    RailWorld w;
    {
      SessionScope scope(w.net.a.session);
      const TUnitMenuModel menu =
          BuildUnitMenu(w.net.a.session, {nullptr, kLand, TUnitMenuOpener::Map});
      EXPECT_TRUE(menu.Shown("ARailMoveFactory"));
    }
    // Yes stands for blue and No for green. The answer shows later in two places on the new unit:
    // Permanent() is true for blue, and FactIndex is 0 for blue and 1 for green.
    w.net.a.messages().ExpectYesNo(organisation_ids::kRailMoveBlue, c.blue);
    const std::size_t sent = w.net.a.transport().sent.size();
    w.RailMoveFactory();
    EXPECT_EQ(SentKinds(w.net.a, sent), (std::vector<std::string>{"27"}));
    const TMovingStack& moving = *UnitStacks(w.net.a.session).MovingStack;
    ASSERT_EQ(moving.Count(), 1);
    const TUnit& factory = *moving.GetItem(0);
    EXPECT_EQ(moving.Location(), kLand);
    EXPECT_EQ(moving.PickUpPoint.Hex, kLand);
    for (Computer* computer : {&w.net.a, &w.net.b}) {
      // The ID comes from the first computer's moving stack. Finding the unit under it on the
      // second as well shows that the record carried the same ID across.
      const TUnit* made = computer->session.gameUnits->GetItem(factory.ID);
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(made->UnitType(), TUnitType::utFactory);
      EXPECT_EQ(made->Permanent(), c.blue);
      EXPECT_EQ(static_cast<const TFactoryUnit*>(made)->FactIndex, c.blue ? 0 : 1);
    }
    // The move is cancelled: the factory unit leaves play on both.
    w.Run(w.net.a, [](Session& s) { CancelStackMove(s); });
    // Read through the reference taken before the cancel, so the moving stack itself must survive
    // a cancelled move.
    EXPECT_EQ(moving.Count(), 0);
    w.ExpectSameGame();
  }
}

TEST(RailMoveFactory, OffOnlyInRailMovementOnAFactoryTheLocalPowerMayMove) {
  RailWorld w;
  SessionScope scope(w.net.a.session);
  Session& s = w.net.a.session;
  const auto offered = [&](TSmallPoint hex) {
    return BuildUnitMenu(s, {nullptr, hex, TUnitMenuOpener::Map}).Shown("ARailMoveFactory");
  };
  EXPECT_TRUE(offered(kLand));
  EXPECT_FALSE(offered(kOtherLand)) << "no factory there";
  // Changed on this computer alone, which is enough because the menu is built locally and the two
  // games are not compared afterwards.
  s.Game()->BypassPhase(TPhase::pLandMovement);
  EXPECT_FALSE(offered(kLand)) << "not in land movement";
  const std::size_t sent = w.net.a.transport().sent.size();
  // The command is run past the menu, which no longer offers it: it has to refuse by itself in the
  // wrong phase and send nothing.
  RunUnitMenuCommand(s, {nullptr, kLand, TUnitMenuOpener::Map}, "ARailMoveFactory");
  EXPECT_EQ(w.net.a.transport().sent.size(), sent);
}

// With several factories the one that goes is the first undamaged one of
// its colour, else the first of its colour: never an index past the hex's.
TEST(RailMoveFactory, TheFactoryIndexIsTheFirstUndamagedOfItsColour) {
  RailWorld w;
  SessionScope scope(w.net.a.session);
  TFactoryList& factories = w.net.a.session.map->FFactoryList;
  factories.FactoryAdd(kLand.x, kLand.y, false);  // blue 0 and 1, green 2
  EXPECT_EQ(RailMovedFactoryIndex(factories, kLand, true), 0);
  EXPECT_EQ(RailMovedFactoryIndex(factories, kLand, false), 2);
  // Damage counts from the front. With 2 damaged, blue 0 and 1 are both hit and the choice falls
  // back to 0; with 1 damaged, blue 0 is hit and the first sound one is 1. An index of 2 would
  // already be the green factory.
  factories.Search(kLand.x, kLand.y)->BlueDamaged = 2;
  EXPECT_EQ(RailMovedFactoryIndex(factories, kLand, true), 0) << "both blue ones damaged";
  factories.Search(kLand.x, kLand.y)->BlueDamaged = 1;
  EXPECT_EQ(RailMovedFactoryIndex(factories, kLand, true), 1);
}

}  // namespace organisation_commands_test
}  // namespace veltrana
