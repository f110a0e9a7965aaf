// The factory destruction phase on two computers of an Internet game: the
// powers with units that may act decide, one destroys a factory and is done,
// the other passes, and the phase ends alike on both, the acting unit free
// again; with nobody able to act the phase waits for the first Done.

#include <gtest/gtest.h>

#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "economy/destroy_factory_form.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "phases/factory_destruction_phase.h"
#include "support/game_fixture.h"
#include "support/two_computers.h"
#include "support/world_position.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/factory_list.h"
#include "world/map.h"

namespace veltrana {
namespace factory_destruction_phase_test {

using namespace testing;
using MC = TMajorCountries;
using F = TDestroyFactoryForm;

// A Soviet hex of the stack world, and another of Soviet land.
constexpr TSmallPoint kSovietLand{57, 21};
constexpr TSmallPoint kOtherSovietLand{58, 21};
// No phase pending (the game's initial value).
constexpr TPhase kNothingPending = TPhase::pSetup;

// Anna (the Axis) at the first computer, Ben (the Allies) at the second, the
// sides at war; a blue factory in the German hex and in the Soviet one.
void BuildGame(Computer& c, std::int32_t localPlayer) {
  SessionScope scope(c.session);
  BuildTwoPlayerGame(c, 2, localPlayer);
  c.session.gameUnits = std::make_unique<TUnitTable>();
  BuildStackWorld(c.session);
  SetSidesAtWar(c.session);
  c.session.Game()->BypassPhase(TPhase::pFactoryDestruction);
  TMap& map = *c.session.map;
  map.SetHexControlID(kLand.x, kLand.y, fixture::Germany);
  map.FFactoryList.FactoryAdd(kLand.x, kLand.y, false);
  for (const TSmallPoint hex : {kSovietLand, kOtherSovietLand}) {
    map.SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    map.SetHexCountryID(hex.x, hex.y, fixture::USSR);
    map.SetHexControlID(hex.x, hex.y, fixture::USSR);
  }
  map.FFactoryList.FactoryAdd(kSovietLand.x, kSovietLand.y, false);
  // Who decided last is the game's, alike on both computers.
  c.session.Game()->FDeciderP = c.session.players->GetItem(0);
}

class FactoryDestructionPhase : public ::testing::Test {
 protected:
  void SetUp() override {
    net.GoOnline();
    BuildGame(net.a, 0);
    BuildGame(net.b, 1);
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
  template <class Act>
  void OnBoth(Act&& act) {
    net.OnBoth([&](Computer& c) {
      SessionScope scope(c.session);
      act(c.session);
    });
  }
  // An infantry of the country at the hex on both computers.
  void Infantry(TCountryID Country, TSmallPoint Hex) {
    OnBoth([&](Session&) {
      auto* unit = new TLandUnit("Inf", false, Country, TUnitType::utInfantry, 1941);
      unit->SetOutOfSupply(false);
      unit->MoveInto({TUnitPlacement::upOnMap, Hex.x, Hex.y, TTurn::tJanFeb}, false);
    });
  }
  // The phase entered on both computers, as the phase's write accessor does.
  void Enter() {
    OnBoth([](Session& s) {
      TPhaseObj& phase = *s.Game()->PhaseObject(TPhase::pFactoryDestruction);
      phase.Initialize();
      phase.Initialized = true;
    });
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
  // The local major power of the computer presses Done.
  void Done(Computer& c) {
    {
      SessionScope scope(c.session);
      MajorPowerDone(c.session);
    }
    net.Settle();
  }
  static TPhaseFactoryDestruction& PhaseOf(Computer& c) {
    return *static_cast<TPhaseFactoryDestruction*>(
        c.session.Game()->PhaseObject(TPhase::pFactoryDestruction));
  }
  static bool DoneEnabled(const Computer& c) { return c.session.view.doneEnabled; }
  // The phase has ended on both computers, and both went on alike.
  void ExpectEndedAlike() {
    for (Computer* c : {&net.a, &net.b}) {
      SessionScope scope(c->session);
      EXPECT_TRUE(PhaseOf(*c).ProcessedTerminateOnce);
      EXPECT_NE(c->session.Game()->Phase(), TPhase::pFactoryDestruction);
    }
    // The master's record took both on into the victory phase and past it.
    EXPECT_EQ(net.a.session.Game()->Phase(), net.b.session.Game()->Phase());
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }

  TwoComputers net;
};

TEST_F(FactoryDestructionPhase, APowerDestroysAFactoryTheOtherPassesAndThePhaseEndsAlike) {
  // Each side has a unit in an enemy factory hex while a unit of the hex's
  // country stands on its land.
  Infantry(fixture::USSR, kLand);
  Infantry(fixture::Germany, kOtherLand);
  Infantry(fixture::Germany, kSovietLand);
  Infantry(fixture::USSR, kOtherSovietLand);
  net.Settle();
  Enter();
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(c->session.Game()->NeedToDecideMajorPowers,
              MajorSetOf(MC::mcGermany) | MajorSetOf(MC::mcUSSR));
    EXPECT_TRUE(PhaseOf(*c).DidSomething);
    EXPECT_TRUE(DoneEnabled(*c)) << "each computer's power decides";
    EXPECT_EQ(c->session.Game()->PendingPhase, kNothingPending);
  }
  TUnit& soviet = *net.b.session.gameUnits->GetItem(0);
  ASSERT_EQ(soviet.Country(), fixture::USSR);
  {
    SessionScope scope(net.b.session);
    ASSERT_TRUE(soviet.CanMoveInPhase(TAirSubPhase{}));
  }

  // Ben's unit destroys the German factory.
  net.b.shell().dialogFakes[F::kDialogNumber] = [this] {
    net.b.session.view.destroyFactoryForm->OKButClick();
    return 1;
  };
  {
    SessionScope scope(net.b.session);
    DestroyFactoryQuery(net.b.session, soviet, kLand.x, kLand.y);
  }
  net.Settle();
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(c->session.map->FFactoryList.GetFactoriesBlueUndamaged(kLand.x, kLand.y), 0);
    EXPECT_EQ(c->session.gameUnits->GetItem(0)->Working8Bits(), 255);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  // A unit that acted is freed by the phase's end, undisorganised.
  OnBoth([](Session& s) { s.gameUnits->GetItem(0)->SetDisrupted(true); });

  // Ben is done: the phase goes on for Anna alone.
  Done(net.b);
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(c->session.Game()->NeedToDecideMajorPowers, MajorSetOf(MC::mcGermany));
    EXPECT_FALSE(PhaseOf(*c).ProcessedTerminateOnce);
  }
  EXPECT_FALSE(DoneEnabled(net.b));
  {
    SessionScope scope(net.a.session);
    PhaseOf(net.a).Process();
  }
  EXPECT_TRUE(DoneEnabled(net.a));
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));

  // Anna passes without acting: the phase ends on both computers.
  Done(net.a);
  ExpectEndedAlike();
  for (Computer* c : {&net.a, &net.b}) {
    const TUnit& acted = *c->session.gameUnits->GetItem(0);
    EXPECT_EQ(acted.Working8Bits(), 0);
    EXPECT_FALSE(acted.Disrupted());
    // The Soviet factory stands.
    EXPECT_EQ(c->session.map->FFactoryList.GetFactoriesBlueUndamaged(kSovietLand.x, kSovietLand.y),
              1);
  }
}

TEST_F(FactoryDestructionPhase, NobodyAbleToActWaitsWithDoneEnabledAndEndsOnTheFirstDone) {
  // The Soviet unit stands in the German hex, but no German is on German
  // land: nobody may act.
  Infantry(fixture::USSR, kLand);
  net.Settle();
  Enter();
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(c->session.Game()->NeedToDecideMajorPowers, 0);
    EXPECT_FALSE(PhaseOf(*c).DidSomething);
    EXPECT_TRUE(DoneEnabled(*c));
    EXPECT_FALSE(PhaseOf(*c).ProcessedTerminateOnce) << "the phase waits";
    EXPECT_EQ(c->session.Game()->PendingPhase, kNothingPending);
  }
  // Both press Done before either line arrives: the first ends the phase,
  // the second finds it ended.
  for (Computer* c : {&net.b, &net.a}) {
    SessionScope scope(c->session);
    MajorPowerDone(c->session);
  }
  net.Settle();
  ExpectEndedAlike();
}

}  // namespace factory_destruction_phase_test
}  // namespace veltrana
