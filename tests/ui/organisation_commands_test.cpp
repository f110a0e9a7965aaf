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
#include "ui/organisation_commands.h"
#include "ui/small_choice_forms.h"
#include "ui/unit_menu.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {
namespace organisation_commands_test {

using namespace testing;
using MC = TMajorCountries;

struct OrganisationWorld {
  OrganisationWorld(TPhase Phase = TPhase::pNavalMovement) {
    for (Computer* c : {&net.a, &net.b}) {
      SessionScope scope(c->session);
      BuildTwoPlayerGame(*c, 2, c == &net.a ? 0 : 1);
      Session& s = c->session;
      s.gameUnits = std::make_unique<TUnitTable>();
      BuildStackWorld(s);
      s.Game()->BypassPhase(Phase);
      s.Game()->FDeciderMPGroup = MajorSetOf(MC::mcGermany, MC::mcUSSR);
    }
    net.b.session.Game()->FDeciderP = net.b.session.players->GetItem(0);
    net.GoOnline();
  }

  // The same new unit on both computers, at Place.
  template <class Make>
  std::int32_t Unit(Make make, TUnitLocation Place) {
    std::int32_t id = 0;
    for (Computer* c : {&net.a, &net.b}) {
      SessionScope scope(c->session);
      TUnit* unit = make();
      unit->MoveInto(Place, false);
      id = unit->ID;
    }
    return id;
  }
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
  static std::int32_t Points(Computer& c, std::int32_t id) {
    return static_cast<TNavalUnit&>(U(c, id)).Convoy();
  }
  // The convoy points of each convoy in the hex, in stack order.
  static std::vector<std::int32_t> ConvoysAt(Computer& c, TSmallPoint Hex) {
    std::vector<std::int32_t> points;
    const TMapStack& stack = *UnitStacks(c.session).UnitStackTable->GetItem(Hex.x, Hex.y);
    for (std::int32_t i = 0; i < stack.Count(); ++i) {
      if (const auto* ship = dynamic_cast<const TNavalUnit*>(stack.GetItem(i))) {
        points.push_back(ship->Convoy());
      }
    }
    return points;
  }

  template <class Command>
  void Run(Computer& c, Command command) {
    {
      SessionScope scope(c.session);
      command(c.session);
    }
    net.Settle();
  }
  void Menu(Computer& c, std::int32_t id, const char* row) {
    Run(c, [&](Session& s) {
      TUnitMenuContext context{&U(c, id), U(c, id).Hex(), TUnitMenuOpener::Map};
      RunUnitMenuCommand(s, context, row);
    });
  }

  void ExpectSameGame() {
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }

  TwoComputers net;
};

// The split form answered with the points of each new convoy and their number.
void AnswerSplit(Computer& c, std::int32_t Points, std::int32_t Number, int* Shown = nullptr) {
  c.shell().dialogFakes[TSplitForm::kDialogNumber] = [&c, Points, Number, Shown] {
    TSplitForm& form = *c.session.view.splitForm;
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
    EXPECT_EQ(w.net.a.session.view.splitForm, nullptr);
    w.ExpectSameGame();
  }
}

TEST(ConvoySplit, TwoPointsSplitWithoutAskingAndACancelChangesNothing) {
  OrganisationWorld w;
  const std::int32_t two = w.Convoy(2);
  bool asked = false;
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
  const std::size_t sent = w.net.a.transport().sent.size();
  w.Menu(w.net.a, three, "ASplit");
  EXPECT_TRUE(asked);
  EXPECT_EQ(w.net.a.transport().sent.size(), sent);
  EXPECT_EQ(TwoComputers::Digest(w.net.a), before);
}

TEST(ConvoySplit, TheNewConvoyTakesACopyOfTheLocalPlayersNote) {
  OrganisationWorld w;
  const std::int32_t two = w.Convoy(2);
  SessionScope scope(w.net.a.session);
  TPlayer& anna = *w.net.a.session.players->GetItem(0);
  anna.SetUnitNote(static_cast<std::uint16_t>(two), "to Narvik");
  w.Menu(w.net.a, two, "ASplit");
  const TMapStack& stack = *UnitStacks(w.net.a.session).UnitStackTable->GetItem(kSea.x, kSea.y);
  ASSERT_EQ(stack.Count(), 2);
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
  EXPECT_EQ(SentKinds(w.net.a, sent), (std::vector<std::string>{"583", "570", "85", "87", "38"}));
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_EQ(OrganisationWorld::ConvoysAt(*c, kSea), (std::vector<std::int32_t>{7}));
    EXPECT_TRUE(OrganisationWorld::U(*c, three).MovedThisImpulse());
  }
  {
    SessionScope scope(w.net.a.session);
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

// In the set-up, a unit on the map swaps with one of a force pool: the
// chosen unit takes its place, it goes to the pool.
TEST(SetupSwap, TheChosenPoolUnitTakesThePlaceOnBothComputers) {
  OrganisationWorld w(TPhase::pSetup);
  for (Computer* c : {&w.net.a, &w.net.b}) {
    SessionScope scope(c->session);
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
  w.Run(w.net.b, [&](Session& s) { ASwapSiberiansExecute(s, OrganisationWorld::U(w.net.b, onMap)); });
  EXPECT_EQ(w.net.b.transport().sent.size(), sent);
  messages.ExpectChoice(organisation_ids::kSwapSiberians, 0);
  w.Run(w.net.b, [&](Session& s) { ASwapSiberiansExecute(s, OrganisationWorld::U(w.net.b, onMap)); });
  EXPECT_EQ(SentKinds(w.net.b, sent), (std::vector<std::string>{"38", "38"}));
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_EQ(OrganisationWorld::U(*c, siberian).Hex(), kLand);
    EXPECT_TRUE(OrganisationWorld::U(*c, onMap).InForcePool);
  }
  EXPECT_TRUE(w.net.b.session.view.DialogUnitStack.empty());
  w.ExpectSameGame();
}

}  // namespace organisation_commands_test
}  // namespace veltrana
