// A naval combat in sea area 3 fought online: Anna (the Axis) on one
// computer, Ben (the Allies) on the other, a German cruiser against a
// British one. Only the master rolls the searches, decides what the rules
// decide and sets the subphases; the other computer applies its records,
// and both hold the same state after every record.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/naval_aa_table.h"
#include "combat/naval_abort_queue.h"
#include "game/naval_combat_hex.h"
#include "combat/naval_combat_results.h"
#include "combat/naval_type_choice.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_naval_combat.h"
#include "combat/naval_combat_step.h"
#include "combat/spend_surprise_form.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "phases/impulse_fixture.h"
#include "savegame/naval_combat_section.h"
#include "savegame/saved_game_reader.h"
#include "savegame/saved_game_writer.h"
#include "standins/rule_not_built.h"
#include "support/naval_combat_online.h"
#include "world/sea_area.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace naval_combat_two_computers_test {

using enum TUnitType;
using enum TNavalCombatSubPhase;

constexpr TSmallPoint kAxisBox0{38, 61};
constexpr TSmallPoint kAlliedBox3{41, 60};

TNavalUnit* PlaceShip(TUnitType Type, TCountryID Country, TSmallPoint At, std::uint8_t Attack) {
  auto* ship = new TNavalUnit("Ship", Country, Type, 1940);
  ship->SetMove(4);
  ship->SetRange(8);
  ship->SetAttack(Attack);
  ship->MoveInto({TUnitPlacement::upOnMap, At.x, At.y, TTurn::tJanFeb}, false);
  return ship;
}

class NavalCombatOnline : public ::testing::Test {
 protected:
  void SetUp() override {
    net.SameGame([this](Computer& c) {
      BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
      c.session.view.options.PickDice = true;
      PlaceShip(utCruiser, fixture::Germany, kAxisBox0, 4);
      PlaceShip(utCruiser, fixture::UnitedKingdom, kAlliedBox3, 5);
      StandInAxisNavalCombat(c.session);
      return 0;
    });
    {
      SessionScope scope(net.b.session);
      masterIsB = IsMasterComputer(net.b.session);
    }
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
  Computer& master() { return masterIsB ? net.b : net.a; }
  Computer& other() { return masterIsB ? net.a : net.b; }
  TSeaArea& AreaOf(Computer& c) { return *c.session.seaAreas->GetItem(kSeaArea); }
  std::int32_t SearchNumber(TSides Side) {
    SessionScope scope(master().session);
    return AreaOf(master()).SearchNumber(Side, false);
  }
  // The master moves the combat on to a subphase.
  void MasterSets(TNavalCombatSubPhase Sub) {
    SessionScope scope(master().session);
    master().session.Game()->SetPendingNCSubPhase(static_cast<std::uint8_t>(Sub));
  }
  // Control steps on both computers, the master first; each computer
  // takes its step of a subphase at its own tick, so the digests are
  // compared once both have taken it and applied every line.
  void Run(int Steps = 60) {
    for (int i = 0; i < Steps; ++i) {
      TwoComputers::Step(master());
      net.Settle();
      TwoComputers::Step(other());
      net.Settle();
      TwoComputers::Step(master());
      TwoComputers::Step(other());
      if (TwoComputers::Waiting(net.a) + TwoComputers::Waiting(net.b) == 0 &&
          !master().session.Game()->NavalCombatStepReady &&
          !other().session.Game()->NavalCombatStepReady) {
        ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << "after step " << i;
      }
      net.Settle();
    }
  }
  std::vector<std::string> Sent(Computer& c, const std::string& Kind) {
    std::vector<std::string> lines;
    for (const std::string& line : c.transport().sent) {
      if (line.rfind(Kind + ",", 0) == 0) lines.push_back(line);
    }
    return lines;
  }
  std::vector<std::string> Shown(Computer& c) {
    std::vector<std::string> texts;
    for (const auto& m : c.messages().Shown()) texts.push_back(m.text);
    return texts;
  }
  static bool Has(const std::vector<std::string>& Texts, const std::string& Text) {
    return std::find(Texts.begin(), Texts.end(), Text) != Texts.end();
  }
  TNavalCombatHex* CombatOf(Computer& c) { return CurrNavalCombat(c.session); }
  static std::string Section(Session& s) {
    TSavedGameWriter w;
    WriteNavalCombatSection(s, w);
    return w.Take();
  }
  static void Read(Session& s, const std::string& Text) {
    TSavedGameReader r(Text, "naval combats");
    ReadNavalCombatSection(r, s);
  }

  TwoComputers net;
  bool masterIsB = true;
};

TEST_F(NavalCombatOnline, NeitherSearchSucceedsAndTheCombatIsGone) {
  const std::int32_t axis = SearchNumber(TSides::sdAxis);
  const std::int32_t allied = SearchNumber(TSides::sdAllied);
  ASSERT_GE(axis, 0);
  ASSERT_LT(axis, 10);
  ASSERT_LT(allied, 10);
  master().messages().ExpectNumber("dice.number", 10);
  master().messages().ExpectNumber("dice.number", 10);
  MasterSets(NCspSearch);
  Run(6);
  EXPECT_EQ(Sent(master(), "183").size(), 1u);
  EXPECT_TRUE(Sent(other(), "183").empty()) << "only the master rolls";
  const std::string text =
      "The searches in Sea 3 were unsuccessful.  No naval combat occurs.  Axis roll was 10.  "
      "Allied roll was 10.";
  EXPECT_TRUE(Has(Shown(net.a), text));
  EXPECT_TRUE(Has(Shown(net.b), text));
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(NavalCombats(c->session).Count(), 0) << "record 590 removed it";
    EXPECT_EQ(c->session.Game()->CurrNavalCombatID, -1);
    EXPECT_FALSE(NavalCombatSteps(c->session).NavalCombatUnderWay);
  }
  EXPECT_TRUE(Sent(master(), "590").empty()) << "built alike on each computer, never sent";
  EXPECT_TRUE(Sent(other(), "590").empty());
}

// A second combat waits in sea area 2 when the first ends on two failed
// searches: the master alone moves on to the choice of the next combat, and
// the other computer waits for it in the closed combat's subphase, taking
// up no combat there (else it acknowledged the next combat's end for its
// side, a line the master refuses once it chose anew, and the two parted).
TEST_F(NavalCombatOnline, AfterACombatEndsOnlyTheMasterMovesOnToTheNext) {
  constexpr std::uint8_t kOtherArea = 2;
  net.OnBoth([](Computer& c) {
    Session& s = c.session;
    TSeaArea& area = *s.seaAreas->GetItem(kOtherArea);
    for (int box = 0; box < 5; ++box) {
      area.SeaBoxes().SetBox(TSides::sdAllied, box, {static_cast<std::int16_t>(38 + box), 66});
      area.SeaBoxes().SetBox(TSides::sdAxis, box, {static_cast<std::int16_t>(38 + box), 67});
      for (int row : {66, 67}) s.map->SetHexSeaArea(38 + box, row, kOtherArea);
    }
    PlaceShip(utCruiser, fixture::Germany, {38, 67}, 4);
    PlaceShip(utCruiser, fixture::UnitedKingdom, {38, 66}, 5);
    TNavalCombatHexList& list = NavalCombats(s);
    list.Add(std::make_unique<TNavalCombatHex>(s, &area, false, 0));
    // The list keeps sea-area order: the combat under way is still sea area 3's.
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      if (list.GetItem(i)->NCHSeaArea->ID == kSeaArea) s.Game()->CurrNavalCombatID = i;
    }
  });
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  master().messages().ExpectNumber("dice.number", 10);
  master().messages().ExpectNumber("dice.number", 10);
  MasterSets(NCspSearch);
  Run(6);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Sent(master(), "183").size(), 1u);
  EXPECT_TRUE(Sent(other(), "196").empty()) << "no acknowledgement of a combat the master never began";
  EXPECT_TRUE(Sent(master(), "196").empty());
  for (Computer* c : {&net.a, &net.b}) EXPECT_EQ(c->session.Game()->CurrNavalCombatID, -1);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// Only the Allies find: they win, their leader is the active one, the Axis
// units in one section are included by the master's 189 without a
// question, the type passes every point to a surface combat and the
// Allies' cruiser is fired at with record 204, which opens the results
// window on both computers.
TEST_F(NavalCombatOnline, OnlyTheNonInitiatingSideFindsAndTheCombatReachesSurfaceFire) {
  const std::int32_t allied = SearchNumber(TSides::sdAllied);
  std::int32_t modifier = 0;
  {
    SessionScope scope(master().session);
    modifier = AreaOf(master()).SASearchRollModifier(TSides::sdAllied, nullptr, true);
  }
  ASSERT_GE(allied, 1 + modifier) << "the British box 3 finds with a 1";
  master().messages().ExpectNumber("dice.number", 10);
  master().messages().ExpectNumber("dice.number", 1);
  MasterSets(NCspCommitSubs);
  Run();
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    TNavalCombatHex* combat = CombatOf(*c);
    ASSERT_NE(combat, nullptr);
    EXPECT_FALSE(combat->AFound);
    EXPECT_TRUE(combat->DFound);
    EXPECT_EQ(combat->WinningSide, TSides::sdAllied);
    EXPECT_EQ(combat->ActiveLeader, combat->DefLeader);
    ASSERT_NE(combat->DefLeader, nullptr);
    EXPECT_EQ(combat->DefLeader->Value, TMajorCountries::mcCommonwealth);
    EXPECT_EQ(combat->IncludedSections[0], 0x01);
    EXPECT_EQ(combat->CombatTypeDecisionPoint, 4);
    EXPECT_EQ(combat->CombatType, TNavalCombatType::ncSurface);
  }
  EXPECT_TRUE(Has(Shown(other()),
                  "Only the search by the Allied side in Sea 3 was successful.  Axis rolled 10; "
                  "Allied rolled 1."));
  // The sections, the type points and the type are the master's, unasked.
  const std::vector<std::string> picked = Sent(master(), "189");
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0].substr(picked[0].size() - 4), ",0,1") << picked[0];
  EXPECT_EQ(Sent(master(), "193").size(), 3u);
  const std::vector<std::string> typed = Sent(master(), "194");
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_EQ(typed[0].substr(typed[0].size() - 4), ",3,1");
  // The initiating Axis fires first: its 4 factors at one target.
  const std::vector<std::string> fire = Sent(master(), "204");
  ASSERT_EQ(fire.size(), 1u);
  const TNavalCombatResult cell = GetCombatTableResultMixed(4, 1, 0);
  EXPECT_EQ(fire[0].substr(fire[0].find(",0,4,1,")),
            ",0,4,1," + std::to_string(cell.NCX) + "," + std::to_string(cell.NCD) + "," +
                std::to_string(cell.NCA));
  EXPECT_TRUE(Sent(other(), "204").empty());
  // The losses are assigned in the results window, open on both computers
  // with the fire's counts; only the British computer offers the buttons.
  for (Computer* c : {&net.a, &net.b}) {
    const NavalCombatResultsModel* results = NavalCombatResults(c->session);
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->Res(), cell);
    EXPECT_EQ(results->TargetSide(), TSides::sdAllied);
    EXPECT_EQ(results->ButtonsVisible, c == &net.b && cell.NCX + cell.NCD + cell.NCA > 0);
  }
}

// With no committed unit on a side there is nothing to fight: each computer
// says so and records its side's acknowledgement, and the combat ends. Both
// steps run after the same line, so the two acknowledgements cross with one
// entry number, each side's own; every computer applies its own first, the
// other's second, and both count on from the same number.
TEST_F(NavalCombatOnline, NoCommittedUnitsEndTheCombatWithOneAcknowledgementPerComputer) {
  net.OnBoth([](Computer& c) {
    TNavalCombatHex& combat = *CurrNavalCombat(c.session);
    for (std::int32_t i = 0; i < combat.NCHStack()->Count(); ++i) {
      TUnit* u = combat.NCHStack()->GetItem(i);
      if (u->Side() == TSides::sdAxis) u->SetReturningToBase(true);
    }
  });
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  MasterSets(NCspSearch);
  Run(6);
  const std::vector<std::string> axis = Sent(net.a, "196");
  const std::vector<std::string> allied = Sent(net.b, "196");
  ASSERT_EQ(axis.size(), 1u);
  ASSERT_EQ(allied.size(), 1u);
  const std::size_t side = axis[0].rfind(',');
  EXPECT_EQ(axis[0].substr(0, side), allied[0].substr(0, side)) << "kind, entry, transaction and power alike";
  EXPECT_EQ(axis[0].substr(side), ",0");
  EXPECT_EQ(allied[0].substr(side), ",1");
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
  EXPECT_EQ(net.a.session.GRL().GRLTransNum, net.b.session.GRL().GRLTransNum);
  EXPECT_TRUE(Sent(master(), "183").empty());
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_TRUE(Has(Shown(*c),
                    "There is no naval combat in the Sea 3 sea area because one or both sides "
                    "have no committed units."));
    EXPECT_EQ(NavalCombats(c->session).Count(), 0);
  }
}

// A ship whose result is an abort aborts at the round's end on both
// computers: each builds record 212 for it alike and sends none. The combat
// then ends (the Axis has nothing left to continue with) and the aborting
// ship is queued alike; Anna's computer alone shows the abort queue, and
// her choice travels as record 106, whose effect takes the ship out of the
// queue on both computers before its abort move.
TEST_F(NavalCombatOnline, AnAbortResultIsSettledAlikeOnEachComputerWithoutSending) {
  std::uint16_t germanId = 0;
  net.OnBoth([&germanId](Computer& c) {
    TNavalCombatHex& combat = *CurrNavalCombat(c.session);
    combat.IncludedSections = {0x1F, 0x1F};
    combat.CombatType = TNavalCombatType::ncSurface;
    auto* german = dynamic_cast<TNavalUnit*>(combat.NCHStack()->GetItem(0));
    if (german->Side() != TSides::sdAxis) {
      german = dynamic_cast<TNavalUnit*>(combat.NCHStack()->GetItem(1));
    }
    german->SetNavalCombatResult(TNavalUnitDamage::nudAbort);
    germanId = static_cast<std::uint16_t>(german->ID);
  });
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  std::vector<std::uint16_t> offered;
  net.a.messages().navalAbortQueueScript = [&offered](TNavalAbortQueueSelForm& form) {
    for (const TUnit* u : form.Current) offered.push_back(static_cast<std::uint16_t>(u->ID));
    form.MoveToSelected({0});
    form.OKClick();
  };
  MasterSets(NCspEndRound);
  Run(6);
  EXPECT_TRUE(Sent(net.a, "212").empty());
  EXPECT_TRUE(Sent(net.b, "212").empty());
  EXPECT_EQ(offered, std::vector<std::uint16_t>{germanId});
  EXPECT_EQ(net.b.messages().navalAbortQueueShown, 0);
  EXPECT_EQ(Sent(net.a, "106").size(), 1u);
  EXPECT_TRUE(Sent(net.b, "106").empty());
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    const TUnit* german = c->session.gameUnits->GetItem(germanId);
    EXPECT_TRUE(german->Aborting());
    EXPECT_TRUE(german->ForcedAbort());
    EXPECT_EQ(dynamic_cast<const TNavalUnit*>(german)->QueueNumber(), 1);
    EXPECT_TRUE(c->session.Game()->AbortingUnits.NavalAbortQueue.empty());
    EXPECT_EQ(c->session.Game()->CurrentDigression,
              static_cast<std::uint8_t>(TDigression::digNavalCombatAbort));
  }
  // Anna moves it in the abort digression.
  SessionScope scope(net.a.session);
  EXPECT_TRUE(UnitStacks(net.a.session).NavalAbortMoveUnits.UnitInStack(
      net.a.session.gameUnits->GetItem(germanId)));
}

// The abort queue's numbers, on both computers alike: two sides' aborting
// groups take consecutive numbers, the initiating side's first; a group of
// which no ship joins (all queued already) takes none.
TEST_F(NavalCombatOnline, AbortingGroupsTakeConsecutiveQueueNumbers) {
  net.OnBoth([](Computer& c) {
    TAbortingUnits& aborting = c.session.Game()->AbortingUnits;
    TUnitStack& stack = *CurrNavalCombat(c.session)->NCHStack();
    TNavalUnit* second = PlaceShip(utLightCruiser, fixture::Germany, kAxisBox0, 1);
    for (std::int32_t i = 0; i < stack.Count(); ++i) {
      const TUnit* u = stack.GetItem(i);
      auto& group = u->Side() == TSides::sdAxis ? aborting.AxisAbortingShips
                                                : aborting.AlliedAbortingShips;
      if (u != second) group.push_back(static_cast<std::uint16_t>(u->ID));
    }
    QueueAbortingNavalUnits(c.session, TSides::sdAxis);
    EXPECT_EQ(aborting.AbortQueueCounter, 2);
    // The German cruiser again, queued already, and the British again: no
    // number is spent on either.
    aborting.AxisAbortingShips = {aborting.NavalAbortQueue[0]};
    aborting.AlliedAbortingShips = {aborting.NavalAbortQueue[1]};
    QueueAbortingNavalUnits(c.session, TSides::sdAllied);
    EXPECT_EQ(aborting.AbortQueueCounter, 2);
    aborting.AxisAbortingShips = {static_cast<std::uint16_t>(second->ID)};
    QueueAbortingNavalUnits(c.session, TSides::sdAllied);
    EXPECT_EQ(second->QueueNumber(), 3);
    for (std::int32_t i = 0; i < stack.Count(); ++i) {
      const auto* ship = dynamic_cast<const TNavalUnit*>(stack.GetItem(i));
      if (ship == second) continue;
      EXPECT_EQ(ship->QueueNumber(), ship->Side() == TSides::sdAxis ? 1 : 2);
    }
  });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// Without separate carrier planes a carrier that joins the queue loses
// its temporary plane, alike on both computers: the plane leaves play, the
// carrier is disorganised and carries nothing.
TEST_F(NavalCombatOnline, AQueuedCarrierLosesItsTemporaryPlane) {
  net.OnBoth([](Computer& c) {
    c.session.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::CarrierPlanes)] = false;
    TNavalUnit* carrier = PlaceShip(utCarrier, fixture::Germany, kAxisBox0, 1);
    auto* plane = new TAirUnit("Plane", 1941, utCarrierAir, fixture::Germany);
    plane->MoveInto(carrier->GetUnitLocation(), false);
    plane->SetTransType(TTransType::trtyBy1);
    plane->SetTransLink(1, carrier);
    carrier->SetTransType(TTransType::trtyIng1);
    carrier->SetTransLink(1, plane);
    ASSERT_TRUE(plane->IsTempCarrierPlane());
    c.session.Game()->AbortingUnits.AxisAbortingShips = {static_cast<std::uint16_t>(carrier->ID)};
    QueueAbortingNavalUnits(c.session, TSides::sdAxis);
    EXPECT_EQ(carrier->QueueNumber(), 1);
    EXPECT_EQ(carrier->TransType(), TTransType::trtyNone);
    EXPECT_TRUE(carrier->Disrupted());
    EXPECT_EQ(plane->UnitPlace(), TUnitPlacement::upRemoved);
  });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// Which queued ships may join a group, as a table: the first pick, then
// the second, and whether the second joins.
TEST_F(NavalCombatOnline, AnAbortingGroupKeepsOneSectionOnePowerAndSubmarinesApart) {
  Computer& c = net.a;
  SessionScope scope(c.session);
  TAbortingUnits& aborting = c.session.Game()->AbortingUnits;
  const auto queued = [&](TUnitType Type, TCountryID Country, TSmallPoint At) {
    TNavalUnit* ship = PlaceShip(Type, Country, At, 1);
    ship->FQueueNumber = 1;
    aborting.NavalAbortQueue.push_back(static_cast<std::uint16_t>(ship->ID));
    return ship;
  };
  TNavalUnit* s3 = queued(utCruiser, fixture::Germany, {41, 61});
  TNavalUnit* s3b = queued(utLightCruiser, fixture::Germany, {41, 61});
  TNavalUnit* s2 = queued(utCruiser, fixture::Germany, {40, 61});
  TNavalUnit* sub = queued(utSubmarine, fixture::Germany, {41, 61});
  TNavalUnit* italian = queued(utCruiser, fixture::Italy, {41, 61});
  ASSERT_EQ(s3->Section(), 3);
  ASSERT_EQ(s2->Section(), 2);
  aborting.CurrentAbortQueueNumber = 1;
  struct Case {
    TUnit* first;
    TUnit* second;
    bool joins;
    const char* why;
  };
  const Case cases[] = {
      {s3, s3b, true, "same section, power and kind"},
      {s3, s2, false, "section 3 then section 2"},
      {s3, sub, false, "a submarine into a surface group"},
      {sub, s3, false, "a surface ship into a submarine group"},
      {s3, italian, false, "another major power's ship"},
  };
  for (const Case& k : cases) {
    TNavalAbortQueueSelForm form(c.session);
    ASSERT_TRUE(form.FormShow());
    form.CurrentMP = c.session.countries->Major(TMajorCountries::mcGermany);
    const auto row = [&form](TUnit* U) {
      return static_cast<std::int32_t>(std::find(form.Current.begin(), form.Current.end(), U) -
                                       form.Current.begin());
    };
    form.MoveToSelected({row(k.first)});
    ASSERT_EQ(form.Chosen, std::vector<TUnit*>{k.first}) << k.why;
    form.MoveToSelected({row(k.second)});
    EXPECT_EQ(std::find(form.Chosen.begin(), form.Chosen.end(), k.second) != form.Chosen.end(),
              k.joins)
        << k.why;
    form.RemoveFromSelected({0});
    EXPECT_EQ(form.ChosenSection, k.joins ? k.second->Section() : -1) << k.why;
  }
  // OK with nothing chosen keeps the window and says why.
  TNavalAbortQueueSelForm form(c.session);
  ASSERT_TRUE(form.FormShow());
  form.OKClick();
  EXPECT_FALSE(form.Closed);
  EXPECT_FALSE(form.CanClose());
  EXPECT_TRUE(Has(Shown(c), TNavalAbortQueueSelForm::kChooseOne));
}

// Units returning to base go first: the queue waits for their digression
// and no window opens.
TEST_F(NavalCombatOnline, AReturnToBaseStackMakesTheQueueWait) {
  net.OnBoth([](Computer& c) {
    TAbortingUnits& aborting = c.session.Game()->AbortingUnits;
    TUnitStack& stack = *CurrNavalCombat(c.session)->NCHStack();
    for (std::int32_t i = 0; i < stack.Count(); ++i) {
      auto* ship = dynamic_cast<TNavalUnit*>(stack.GetItem(i));
      ship->FQueueNumber = 1;
      aborting.NavalAbortQueue.push_back(static_cast<std::uint16_t>(ship->ID));
    }
    UnitStacks(c.session).ReturnToBaseStack.Add(stack.GetItem(0));
  });
  {
    SessionScope scope(master().session);
    ProcessNavalAbortQueue(master().session, 2);
  }
  net.Settle();
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(c->messages().navalAbortQueueShown, 0);
    EXPECT_EQ(c->session.Game()->AbortingUnits.NavalAbortQueue.size(), 2u);
    EXPECT_EQ(c->session.Game()->CurrentDigression,
              static_cast<std::uint8_t>(TDigression::digReturnToBase));
  }
}

// The British surprise win is spent on Ben's computer, whose dialog alone
// opens: the Axis fire is lowered a row. Record 191 goes from there, both
// computers apply it alike, and the master looks the fire up with it.
TEST_F(NavalCombatOnline, TheSurpriseWinnerSpendsOnItsOwnComputerAndTheFireReadsIt) {
  std::map<const Computer*, int> opened;
  for (Computer* c : {&net.a, &net.b}) {
    c->shell().dialogFakes[TSpendSurpriseForm::kDialogNumber] = [c, &opened] {
      ++opened[c];
      TSpendSurpriseForm& form = *c->session.view.spendSurpriseForm;
      if (form.ButtonEnabled(TSurpriseSpendType::ssDecreaseColumn)) {
        form.SpendClick(TSurpriseSpendType::ssDecreaseColumn);
      }
      form.OKClick();
      return 1;
    };
  }
  master().messages().ExpectNumber("dice.number", 10);
  master().messages().ExpectNumber("dice.number", 1);
  MasterSets(NCspCommitSubs);
  Run();
  EXPECT_NE(NavalCombatResults(net.a.session), nullptr) << "the results window comes next";
  EXPECT_EQ(opened[&net.a], 0) << "Anna's computer waits for the spending";
  EXPECT_GE(opened[&net.b], 1);
  EXPECT_TRUE(Sent(net.a, "191").empty());
  ASSERT_FALSE(Sent(net.b, "191").empty());
  std::int32_t shift = 0;
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    const TSurpriseHex* hex = c->session.Game()->CurrSurpriseHex;
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(hex->WinningMajorPower, TMajorCountries::mcCommonwealth);
    EXPECT_EQ(hex->DecreaseColumn, 1);
    shift = hex->ColumnShiftLoser;
  }
  EXPECT_EQ(shift, -1);
  const std::vector<std::string> fire = Sent(master(), "204");
  ASSERT_EQ(fire.size(), 1u);
  const TNavalCombatResult cell = GetCombatTableResultMixed(4, 1, -1);
  EXPECT_EQ(fire[0].substr(fire[0].find(",0,4,1,")),
            ",0,4,1," + std::to_string(cell.NCX) + "," + std::to_string(cell.NCD) + "," +
                std::to_string(cell.NCA));
}

// The British choose the loss on Ben's computer: a 5-point convoy hit by
// Destroy. Records 205, 208 and 209 go from there; both computers split the
// convoy alike, the new convoy with the same number. OK on both: the
// master records the losses and each computer acknowledges.
TEST_F(NavalCombatOnline, TheLossIsChosenOnTheDecidersComputerAndTheConvoySplitsAlike) {
  net.OnBoth([](Computer& c) {
    auto* convoy = PlaceShip(utConvoy, fixture::UnitedKingdom, kAlliedBox3, 0);
    convoy->SetConvoy(5);
    convoy->SetDefense(10);
    TNavalCombatHex& combat = *CurrNavalCombat(c.session);
    combat.IncludedSections = {0x1F, 0x1F};
    combat.CombatType = TNavalCombatType::ncSurface;
    for (std::int32_t i = 0; i < combat.NCHStack()->Count(); ++i) {
      combat.NCHStack()->GetItem(i)->SetInCurrentNavalCombat(true);
    }
    combat.BuildCombatCountries(c.session);
    c.session.Game()->FNCSubPhase = static_cast<std::uint8_t>(NCspSurfaceA);
  });
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(master().session);
    TRL_NCrf fire;
    fire.Side = 0;
    fire.Result1 = 1;
    MakeGRLRecord(master().session, fire, TGRLTransaction::New, true);
  }
  Run(3);
  NavalCombatResultsModel* ben = NavalCombatResults(net.b.session);
  ASSERT_NE(ben, nullptr);
  ASSERT_TRUE(ben->ButtonsVisible);
  EXPECT_FALSE(NavalCombatResults(net.a.session)->ButtonsVisible);
  {
    SessionScope scope(net.b.session);
    const auto& targets = ben->Targets();
    const auto convoy = std::find_if(targets.begin(), targets.end(), [](const TUnit* u) {
      return u->UnitType() == utConvoy;
    });
    ben->Select(static_cast<std::int32_t>(convoy - targets.begin()));
    ben->DestroyClick();
  }
  Run(3);
  for (const char* kind : {"205", "208", "209"}) {
    EXPECT_EQ(Sent(net.b, kind).size(), 1u) << kind;
    EXPECT_TRUE(Sent(net.a, kind).empty()) << kind;
  }
  std::vector<std::int32_t> ids[2];
  for (Computer* c : {&net.a, &net.b}) {
    const NavalCombatResultsModel& m = *NavalCombatResults(c->session);
    ASSERT_EQ(m.Lines().size(), 1u);
    EXPECT_EQ(m.Lines()[0].Cumulative, "Destroyed");
    EXPECT_TRUE(m.OKEnabled);
    for (const TUnit* u : m.Targets()) {
      if (u->UnitType() == utConvoy) ids[c == &net.b].push_back(u->ID);
    }
  }
  ASSERT_EQ(ids[0].size(), 2u) << "the untouched points split off";
  EXPECT_EQ(ids[0], ids[1]) << "the same unit numbers on both computers";
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    NavalCombatResults(c->session)->OKClick();
  }
  // One step each: the acknowledgements cross and the master moves on.
  TwoComputers::Step(master());
  net.Settle();
  TwoComputers::Step(other());
  net.Settle();
  EXPECT_EQ(Sent(net.a, "196").size(), 1u);
  EXPECT_EQ(Sent(net.b, "196").size(), 1u);
  // The master alone records the destruction of the hit convoy.
  EXPECT_EQ(Sent(master(), "56").size(), 1u);
  EXPECT_TRUE(Sent(other(), "56").empty());
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_NE(c->session.Game()->FNCSubPhase, static_cast<std::uint8_t>(NCspSurfaceA));
  }
}

// Fight, then Fight: each side's answer goes from its own computer as
// record 213 and the combat goes on to the next round, whose search (the
// master's dice) finds nothing.
TEST_F(NavalCombatOnline, FightThenFightGoesOnToTheNextRound) {
  for (Computer* c : {&net.a, &net.b}) {
    c->shell().dialogFakes[TNavalCombatIncludeTypeForm::kDialogNumber] = [c] {
      c->session.view.navalCombatChoice->YesButClick();
      return TNavalCombatIncludeTypeForm::kYes;
    };
  }
  net.OnBoth([](Computer& c) { CurrNavalCombat(c.session)->IncludedSections = {0x1F, 0x1F}; });
  master().messages().ExpectNumber("dice.number", 10);
  master().messages().ExpectNumber("dice.number", 10);
  MasterSets(NCspAbortA);
  Run(12);
  ASSERT_EQ(Sent(net.a, "213").size(), 1u);
  ASSERT_EQ(Sent(net.b, "213").size(), 1u);
  EXPECT_EQ(Sent(net.a, "213")[0].substr(Sent(net.a, "213")[0].size() - 5), ",0,-1")
      << "the Axis stays";
  EXPECT_TRUE(Has(Shown(net.b), "Axis side decided to stay and continue to fight."));
  EXPECT_TRUE(Has(Shown(net.a), "Allied side decided to stay and continue to fight."));
  EXPECT_EQ(Sent(master(), "183").size(), 1u) << "the next round's search";
}

// The questions at the decision points, answered No on Ben's computer. The
// British carrier makes naval air possible at point 2: No records point 3
// and the step runs again. The Axis has no submarine, so the master passes
// point 3 unasked. At point 4 the British submarine may strike the German
// convoy: No records a surface combat, way 1.
TEST_F(NavalCombatOnline, NoAtTheAirAndSubmarineQuestionsGivesASurfaceCombat) {
  std::vector<TNavalCombatChoice> asked;
  net.b.shell().dialogFakes[TNavalCombatIncludeTypeForm::kDialogNumber] = [this, &asked] {
    TNavalCombatIncludeTypeForm& form = *net.b.session.view.navalCombatChoice;
    asked.push_back(form.NavalCombatChoice());
    form.NoButClick();
    return TNavalCombatIncludeTypeForm::kNo;
  };
  net.a.shell().dialogFakes[TNavalCombatIncludeTypeForm::kDialogNumber] = [] {
    ADD_FAILURE() << "the Axis is asked nothing";
    return TNavalCombatIncludeTypeForm::kNo;
  };
  net.OnBoth([](Computer& c) {
    PlaceShip(utCarrier, fixture::UnitedKingdom, kAlliedBox3, 2);
    PlaceShip(utSubmarine, fixture::UnitedKingdom, kAlliedBox3, 3);
    PlaceShip(utConvoy, fixture::Germany, kAxisBox0, 0)->SetConvoy(2);
    TNavalCombatHex& combat = *CurrNavalCombat(c.session);
    combat.IncludedSections = {0x1F, 0x1F};
    combat.CombatTypeDecisionPoint = 2;
    combat.SubsCommitted = {true, true};
    combat.AttLeader = c.session.countries->Major(TMajorCountries::mcGermany);
    combat.DefLeader = c.session.countries->Major(TMajorCountries::mcCommonwealth);
  });
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  MasterSets(NCspChooseType);
  Run(8);
  EXPECT_EQ(asked, (std::vector<TNavalCombatChoice>{TNavalCombatChoice::nccAir,
                                                    TNavalCombatChoice::nccSub}));
  const std::vector<std::string> points = Sent(net.b, "193");
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(points[0].substr(points[0].size() - 2), ",3") << "Ben's No at point 2";
  std::vector<std::string> passed = Sent(net.a, "193");
  if (masterIsB) passed.assign(points.begin() + 1, points.end());
  ASSERT_EQ(passed.size(), 1u) << "the master passes point 3";
  EXPECT_EQ(passed[0].substr(passed[0].size() - 2), ",4");
  const std::vector<std::string> typed = Sent(net.b, "194");
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_EQ(typed[0].substr(typed[0].size() - 4), ",3,1") << "surface, way 1";
  EXPECT_TRUE(Sent(net.a, "194").empty());
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(CurrNavalCombat(c->session)->CombatTypeDecisionPoint, 4);
    EXPECT_EQ(CurrNavalCombat(c->session)->CombatType, TNavalCombatType::ncSurface);
  }
}

// The Axis closes the question from the title bar: it aborts. Each
// computer makes the German cruiser's 214 alike, unsent.
TEST_F(NavalCombatOnline, AbortingMakesOneRecordPerUnitFacingTheEnemy) {
  net.a.shell().dialogFakes[TNavalCombatIncludeTypeForm::kDialogNumber] = [this] {
    net.a.session.view.navalCombatChoice->CloseBox();
    return TNavalCombatIncludeTypeForm::kNo;
  };
  net.OnBoth([](Computer& c) { CurrNavalCombat(c.session)->IncludedSections = {0x1F, 0x1F}; });
  MasterSets(NCspAbortA);
  Run(8);
  ASSERT_EQ(Sent(net.a, "213").size(), 1u);
  EXPECT_EQ(net.a.messages().navalAbortQueueShown, 1) << "the aborting cruiser is served";
  EXPECT_TRUE(Sent(net.a, "214").empty());
  EXPECT_TRUE(Sent(net.b, "214").empty());
  EXPECT_TRUE(Has(Shown(net.b), "Axis side decided to abort from the naval combat."));
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    const TUnitStack* stack = AreaOf(*c).SeaStack();
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      const TUnit* u = stack->GetItem(i);
      if (u != nullptr && u->Side() == TSides::sdAxis) {
        EXPECT_TRUE(u->AbortedThisCombat());
      }
    }
  }
}

// The free choice bought with surprise points: Ben's computer records
// 194 with way 2; the Axis in two sections is narrowed by Anna to
// sections 0 and 3, which travel as 9.
TEST_F(NavalCombatOnline, TheFreeChoiceIsWayTwoAndTheSectionsTravelAsOneNumber) {
  net.b.shell().dialogFakes[TNavalCombatIncludeTypeForm::kDialogNumber] = [this] {
    TNavalCombatIncludeTypeForm& form = *net.b.session.view.navalCombatChoice;
    EXPECT_TRUE(form.NavCombatTypeVisible);
    form.CombatTypeClick(TNavalCombatType::ncSurface);
    form.OKButClick();
    return TNavalCombatIncludeTypeForm::kOK;
  };
  net.OnBoth([](Computer& c) {
    TNavalCombatHex& combat = *CurrNavalCombat(c.session);
    combat.IncludedSections = {0x1F, 0x1F};
    SelectSurpriseHex(c.session, TSmallPoint::FromPacked(combat.Location()));
    c.session.Game()->CurrSurpriseHex->ChooseCombatType = true;
    c.session.Game()->CurrSurpriseHex->WinningMajorPower = TMajorCountries::mcCommonwealth;
  });
  MasterSets(NCspChooseType);
  Run(6);
  const std::vector<std::string> typed = Sent(net.b, "194");
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_EQ(typed[0].substr(typed[0].size() - 4), ",3,2");
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(CurrNavalCombat(c->session)->CombatType, TNavalCombatType::ncSurface);
  }

  // The sections, asked of the Axis: the British lie in sections 0 and 3.
  net.a.shell().dialogFakes[TNavalCombatIncludeTypeForm::kDialogNumber] = [this] {
    TNavalCombatIncludeTypeForm& form = *net.a.session.view.navalCombatChoice;
    EXPECT_EQ(form.LosingSideSections(), 0x09);
    EXPECT_FALSE(form.Sections[1].Enabled);
    form.OKButClick();
    return TNavalCombatIncludeTypeForm::kOK;
  };
  net.OnBoth([](Computer& c) {
    PlaceShip(utCruiser, fixture::UnitedKingdom, {38, 60}, 3);
    TNavalCombatHex& combat = *CurrNavalCombat(c.session);
    combat.AFound = true;
    combat.DFound = false;
    combat.WinningSide = TSides::sdAxis;
    combat.LosingSide = TSides::sdAllied;
    combat.ActiveLeader = c.session.countries->Major(TMajorCountries::mcGermany);
  });
  MasterSets(NCspIncludeSeaBoxes);
  Run(3);
  const std::vector<std::string> sections = Sent(net.a, "189");
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections[0].substr(sections[0].size() - 4), ",1,9");
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(CurrNavalCombat(c->session)->IncludedSections[1], 0x09);
  }
}

// A whole surface combat, round after round, with the master's dice and
// each side's picks scripted: both searches find, the surprise winner
// spends nothing, nobody may choose a type, the Axis fire destroys one
// British cruiser of eight (defence 10: no die), the British fire hits nothing,
// both sides acknowledge, both fight on, and in round 2 neither search
// finds, which ends the combat. The digests are compared after every step
// of either computer once no line waits and neither has a step of the
// subphase still to take.
TEST_F(NavalCombatOnline, AWholeSurfaceCombatRunsAlikeOnBothComputers) {
  // The Axis factor that destroys exactly one of eight ships (the chart
  // has no such cell for fewer targets).
  constexpr std::int32_t kBritish = 8;
  std::int32_t factor = 0;
  for (std::int32_t f = 1; f < 60 && factor == 0; ++f) {
    const TNavalCombatResult cell = GetCombatTableResultMixed(f, kBritish, 0);
    if (cell.NCX == 1 && cell.NCD == 0 && cell.NCA == 0) factor = f;
  }
  ASSERT_GT(factor, 0);
  net.OnBoth([factor](Computer& c) {
    TNavalCombatHex& combat = *CurrNavalCombat(c.session);
    TNavalUnit* german = nullptr;
    for (std::int32_t i = 0; i < combat.NCHStack()->Count(); ++i) {
      auto* ship = dynamic_cast<TNavalUnit*>(combat.NCHStack()->GetItem(i));
      if (ship->Side() == TSides::sdAxis) {
        german = ship;
      } else {
        ship->SetAttack(0);
        ship->SetDefense(10);
      }
    }
    german->SetAttack(static_cast<std::uint8_t>(factor));
    for (int i = 1; i < kBritish; ++i) {
      PlaceShip(utCruiser, fixture::UnitedKingdom, kAlliedBox3, 0)->SetDefense(10);
    }
  });
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  std::map<const Computer*, std::vector<TNavalCombatChoice>> asked;
  for (Computer* c : {&net.a, &net.b}) {
    c->shell().dialogFakes[TSpendSurpriseForm::kDialogNumber] = [c] {
      c->session.view.spendSurpriseForm->OKClick();
      return 1;
    };
    c->shell().dialogFakes[TNavalCombatIncludeTypeForm::kDialogNumber] = [c, &asked] {
      TNavalCombatIncludeTypeForm& form = *c->session.view.navalCombatChoice;
      asked[c].push_back(form.NavalCombatChoice());
      if (form.NavalCombatChoice() == TNavalCombatChoice::nccAbort) {
        form.YesButClick();
        return TNavalCombatIncludeTypeForm::kYes;
      }
      form.OKButClick();
      return TNavalCombatIncludeTypeForm::kOK;
    };
  }
  for (const std::int32_t die : {1, 1, 10, 10}) master().messages().ExpectNumber("dice.number", die);
  MasterSets(NCspSearch);

  // Each computer's player: the British pick the first ship that may be
  // destroyed, and everyone presses OK - Done once it is enabled.
  std::map<const Computer*, int> oks;
  const auto play = [&](Computer& c) {
    SessionScope scope(c.session);
    NavalCombatResultsModel* results = NavalCombatResults(c.session);
    if (results == nullptr || results->Closed()) return;
    if (results->ButtonsVisible && !results->OKEnabled) {
      for (std::int32_t i = 0; i < static_cast<std::int32_t>(results->Targets().size()); ++i) {
        results->Select(i);
        if (results->ButtonEnabled(TNavalResultKind::nrDestroy)) {
          results->DestroyClick();
          return;
        }
      }
    }
    if (results->OKEnabled) {
      ++oks[&c];
      results->OKClick();
    }
  };
  const auto same = [&](const char* when, int i) {
    if (TwoComputers::Waiting(net.a) + TwoComputers::Waiting(net.b) == 0 &&
        !net.a.session.Game()->NavalCombatStepReady && !net.b.session.Game()->NavalCombatStepReady) {
      ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << when << " " << i;
    }
  };
  for (int i = 0; i < 80 && NavalCombats(master().session).Count() > 0; ++i) {
    TwoComputers::Step(master());
    same("master stepped", i);
    net.Settle();
    same("settled", i);
    TwoComputers::Step(other());
    same("other stepped", i);
    net.Settle();
    same("settled", i);
    play(net.a);
    play(net.b);
    net.Settle();
    same("played", i);
  }
  net.Settle();
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));

  EXPECT_EQ(Sent(master(), "183").size(), 2u) << "one search per round";
  EXPECT_EQ(Sent(master(), "190").size(), 1u);
  EXPECT_EQ(Sent(master(), "204").size(), 2u) << "each side fires once";
  EXPECT_EQ(Sent(net.b, "205").size(), 1u) << "the British pick their loss";
  EXPECT_TRUE(Sent(net.a, "205").empty());
  EXPECT_EQ(Sent(net.a, "196").size(), 2u);
  EXPECT_EQ(Sent(net.b, "196").size(), 2u);
  EXPECT_EQ(Sent(net.a, "213").size(), 1u);
  EXPECT_EQ(Sent(net.b, "213").size(), 1u);
  EXPECT_EQ(oks[&net.a], 2);
  EXPECT_EQ(oks[&net.b], 2);
  EXPECT_EQ(asked[&net.a].back(), TNavalCombatChoice::nccAbort);
  EXPECT_EQ(asked[&net.b].back(), TNavalCombatChoice::nccAbort);
  EXPECT_TRUE(Has(Shown(net.b),
                  "The searches in Sea 3 were unsuccessful.  No naval combat occurs.  Axis roll "
                  "was 10.  Allied roll was 10."));
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(NavalCombats(c->session).Count(), 0);
    EXPECT_EQ(c->session.Game()->CurrNavalCombatID, -1);
    EXPECT_FALSE(NavalCombatSteps(c->session).NavalCombatUnderWay);
    SessionScope scope(c->session);
    int british = 0;
    int destroyed = 0;
    for (std::int32_t i = 0; i < c->session.gameUnits->Count(); ++i) {
      const TUnit* u = c->session.gameUnits->GetItem(i);
      if (u == nullptr || u->UnitType() != utCruiser || u->Side() != TSides::sdAllied) continue;
      ++british;
      destroyed += u->Destroyed() ? 1 : 0;
    }
    EXPECT_EQ(british, kBritish);
    EXPECT_EQ(destroyed, 1) << "one British cruiser sank";
  }
}

// A combat saved while its type is chosen comes back whole: the section
// written, read and written again is the same text.
TEST_F(NavalCombatOnline, TheCombatsRoundTripThroughASavedGame) {
  Computer& c = master();
  SessionScope scope(c.session);
  TNavalCombatHex& combat = *CurrNavalCombat(c.session);
  combat.IncludedSections = {0x05, 0x10};
  combat.SearchRoll = {7, 3};
  combat.SearchRollModifier = {-1, 2};
  combat.CombatTypeDecisionPoint = 3;
  combat.AttLeader = c.session.countries->Major(TMajorCountries::mcGermany);
  combat.DefLeader = c.session.countries->Major(TMajorCountries::mcCommonwealth);
  combat.ActiveLeader = combat.DefLeader;
  combat.DFound = true;
  combat.CombatCountries.set(fixture::Germany);
  c.session.Game()->FNCSubPhase = static_cast<std::uint8_t>(NCspChooseType);
  const std::uint64_t before = TwoComputers::Digest(c);
  const std::string first = Section(c.session);
  ASSERT_NE(first.find("0,2,-1,ISAxis"), std::string::npos) << first;
  ASSERT_NE(first.find("4,-1,ISAllied"), std::string::npos) << first;
  NavalCombats(c.session).Clear();
  Read(c.session, first);
  EXPECT_EQ(Section(c.session), first);
  EXPECT_EQ(TwoComputers::Digest(c), before);
  EXPECT_EQ(CurrNavalCombat(c.session)->SearchRollModifier[0], -1);
  EXPECT_EQ(CurrNavalCombat(c.session)->ActiveLeader->Value, TMajorCountries::mcCommonwealth);
}

}  // namespace naval_combat_two_computers_test
}  // namespace veltrana::testing
