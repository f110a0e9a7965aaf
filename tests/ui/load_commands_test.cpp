// Loading a transport in the naval movement and unloading it in the set-up,
// on two computers of an Internet game: Anna plays Germany on the first,
// Ben the USSR on the second. A German naval transport lies in port at
// kLand with a German corps beside it; the first computer asks, the
// records reach the second.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "../units/stack_fixture.h"
#include "game/krov_game.h"
#include "support/game_fixture.h"
#include "support/logged_lines.h"
#include "support/two_computers.h"
#include "ui/load_commands.h"
#include "game/unit_dialog.h"
#include "ui/unit_menu.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/air_unit.h"
#include "game/options.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "world/hex_list.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {
namespace load_commands_test {

using namespace testing;
using MC = TMajorCountries;

struct PortWorld {
  PortWorld() {
    for (Computer* c : {&net.a, &net.b}) {
      SessionScope scope(c->session);
      BuildTwoPlayerGame(*c, 2, c == &net.a ? 0 : 1);
      Session& s = c->session;
      s.gameUnits = std::make_unique<TUnitTable>();
      BuildStackWorld(s);
      TKROVGame& game = *s.Game();
      game.BypassPhase(TPhase::pNavalMovement);
      game.FDeciderMPGroup = MajorSetOf(MC::mcGermany, MC::mcUSSR);
      auto* ship = new TNavalUnit("Transport", fixture::Germany, TUnitType::utNavalTransport, 1940);
      ship->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
      auto* corps = new TLandUnit("Corps", false, fixture::Germany, TUnitType::utInfantry, 1941);
      corps->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
      transport = ship->ID;
      infantry = corps->ID;
    }
    net.b.session.Game()->FDeciderP = net.b.session.players->GetItem(0);
    net.GoOnline();
  }

  static TUnit& U(Computer& c, std::int32_t id) { return *c.session.gameUnits->GetItem(id); }

  // Runs the step on the first computer with the dialog answered by the
  // script; the kinds of the records sent.
  template <class Step>
  std::vector<std::string> Run(Step step, bool choose) {
    net.a.messages().unitDialogScript = [this, choose](TUnitDlg& form) {
      shown.push_back(form.Dialog.Caption + "|" + form.Dialog.Prompt + "|" +
                      std::to_string(form.Units.size()));
      if (choose) {
        form.OKButClick();
      } else {
        form.CancelButClick();
      }
    };
    const std::size_t sent = net.a.transport().sent.size();
    {
      SessionScope scope(net.a.session);
      step(net.a.session, U(net.a, transport));
    }
    net.Settle();
    return SentKinds(net.a, sent);
  }

  void ExpectSameGame() { EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)); }

  TwoComputers net;
  std::int32_t transport = 0;
  std::int32_t infantry = 0;
  std::vector<std::string> shown;
};

void Load(Session& s, TUnit& T) {
  SelectUnitToTransport(s, T, LoadModeFor(s, T));
}

void UnloadFromTheMenu(Session& s, TUnit& T) {
  RunUnitMenuCommand(s, {&T, T.Hex(), TUnitMenuOpener::Map}, "AUnload");
}

TEST(LoadCommands, ACorpsBoardsAndLeavesTheTransportOnBothComputers) {
  PortWorld w;
  const std::uint64_t before = TwoComputers::Digest(w.net.a);
  // Cancelled: nothing.
  EXPECT_TRUE(w.Run(Load, false).empty());
  EXPECT_EQ(TwoComputers::Digest(w.net.a), before);
  // Chosen: 279 puts the corps aboard everywhere.
  EXPECT_EQ(w.Run(Load, true), (std::vector<std::string>{"279"}));
  EXPECT_EQ(w.shown, (std::vector<std::string>(
                         2, "Select Unit To Be Transported|Select unit to be transported by:|1")));
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_EQ(PortWorld::U(*c, w.infantry).TransportedByWhom(), &PortWorld::U(*c, w.transport));
  }
  w.ExpectSameGame();

  // In the set-up the menu offers Unload; 399 takes the corps off.
  for (Computer* c : {&w.net.a, &w.net.b}) c->session.Game()->BypassPhase(TPhase::pSetup);
  {
    SessionScope scope(w.net.a.session);
    TUnit& T = PortWorld::U(w.net.a, w.transport);
    EXPECT_TRUE(BuildUnitMenu(w.net.a.session, {&T, T.Hex(), TUnitMenuOpener::Map}).Shown("AUnload"));
  }
  w.shown.clear();
  EXPECT_TRUE(w.Run(UnloadFromTheMenu, false).empty());
  EXPECT_EQ(w.Run(UnloadFromTheMenu, true), (std::vector<std::string>{"399"}));
  EXPECT_EQ(w.shown, (std::vector<std::string>(2, "Unload Unit|Pick a unit to unload:|1")));
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_EQ(PortWorld::U(*c, w.infantry).TransportedByWhom(), nullptr);
  }
  w.ExpectSameGame();
}

// Load ... from the transport's unit menu: offered where a unit of the
// transport's hex may board it (the corps beside the ship in port in the
// naval movement), not where none may (the corps gone); run, the corps
// boards by one 279 on both computers.
TEST(LoadCommands, TheMenuOffersLoadWhereAUnitOfTheHexMayBoard) {
  PortWorld w;
  const auto offered = [&w] {
    SessionScope scope(w.net.a.session);
    TUnit& T = PortWorld::U(w.net.a, w.transport);
    return BuildUnitMenu(w.net.a.session, {&T, T.Hex(), TUnitMenuOpener::Map}).Shown("ALoad");
  };
  EXPECT_TRUE(offered());
  const auto fromTheMenu = [](Session& s, TUnit& T) {
    RunUnitMenuCommand(s, {&T, T.Hex(), TUnitMenuOpener::Map}, "ALoad");
  };
  EXPECT_EQ(w.Run(fromTheMenu, true), (std::vector<std::string>{"279"}));
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_EQ(PortWorld::U(*c, w.infantry).TransportedByWhom(), &PortWorld::U(*c, w.transport));
  }
  w.ExpectSameGame();
  // Loaded where it stands, the corps is no unit loaded on a move's way: the
  // transport's next move to sea goes as a move of its own.
  EXPECT_EQ(UnitStacks(w.net.a.session).LoadedEnRouteStack.Count(), 0);
  // Aboard, the corps may board nothing more; alone, the ship offers no load.
  EXPECT_FALSE(offered());
}

// A load from the sea (kind 5): Anna's transport, moving in its sea area,
// is offered the land units of every coastal port of that area. Cancel
// changes nothing; the chosen corps boards by one 279 on both computers.
TEST(LoadCommands, FromTheSeaEveryCoastalPortOfTheAreaOffersItsUnits) {
  PortWorld w;
  std::int32_t second = 0;
  for (Computer* c : {&w.net.a, &w.net.b}) {
    SessionScope scope(c->session);
    Session& s = c->session;
    THexList& coast = s.seaAreas->GetItem(kSeaArea)->AdjacentHexes();
    for (TSmallPoint hex : {kLand, kOtherLand}) {
      coast.AddHex(hex);
      s.map->SetPort(hex.x, hex.y, TPortTypes::ptMinor);
    }
    PortWorld::U(*c, w.transport).MoveInto({TUnitPlacement::upOnMap, kSea.x, kSea.y, TTurn::tJanFeb},
                                           false);
    auto* corps = new TLandUnit("Corps", false, fixture::Germany, TUnitType::utInfantry, 1941);
    corps->MoveInto({TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb}, false);
    second = corps->ID;
  }
  {
    // Anna has the transport in hand, still in its hex at sea.
    SessionScope scope(w.net.a.session);
    TUnit& T = PortWorld::U(w.net.a, w.transport);
    TMovingStack& moving = *UnitStacks(w.net.a.session).MovingStack;
    moving.PickUpPoint = GetUnitLocationFull(T);
    moving.NewLocation = moving.PickUpPoint;
    T.MoveToMovingStack(false);
  }
  const auto fromTheSea = [](Session& s, TUnit& T) { SelectUnitToTransport(s, T, 5); };
  const std::uint64_t before = TwoComputers::Digest(w.net.a);
  EXPECT_TRUE(w.Run(fromTheSea, false).empty());
  EXPECT_EQ(TwoComputers::Digest(w.net.a), before) << "Cancel changes nothing";
  EXPECT_EQ(w.shown, (std::vector<std::string>{
                         "Select Unit To Be Transported|Select unit to be transported by:|2"}))
      << "the corps of both coastal ports";
  // The script's OK takes the first offered: the corps of kLand.
  EXPECT_EQ(w.Run(fromTheSea, true), (std::vector<std::string>{"279"}));
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_EQ(PortWorld::U(*c, w.infantry).TransportedByWhom(), &PortWorld::U(*c, w.transport));
    EXPECT_EQ(PortWorld::U(*c, second).TransportedByWhom(), nullptr);
  }
}

// Return From Whence of a carrier plane that flew off its carrier, from the
// unit menu: the naval movement is no return phase, so the menu hides the row
// and asking for it sends nothing; in the return to base the row reads the
// hex it flew from, and with no stack moving the plane lands on the carrier
// again by one 42, on both computers, no longer selectable where it was asked.
TEST(LoadCommands, ACarrierPlaneReturnsFromWhenceOntoItsCarrier) {
  PortWorld w;
  std::int32_t carrier = 0, plane = 0;
  for (Computer* c : {&w.net.a, &w.net.b}) {
    SessionScope scope(c->session);
    SetOption(TOptionalRule::CarrierPlanes, true);
    auto* ship = new TNavalUnit("Graf Zeppelin", fixture::Germany, TUnitType::utCarrier, 1940);
    ship->SetAirCapacity(1);
    ship->MoveInto({TUnitPlacement::upOnMap, kSea.x, kSea.y, TTurn::tJanFeb}, false);
    auto* flier = new TAirUnit("Ju 87C", 1940, TUnitType::utCarrierAir, fixture::Germany);
    flier->SetClass1(1);
    flier->MoveInto({TUnitPlacement::upOnMap, kSea.x, kSea.y, TTurn::tJanFeb}, false);
    flier->SetTransType(TTransType::trtyFromCarrier);
    flier->SetTransLink(1, ship);
    flier->SetFromColumn(static_cast<std::uint16_t>(kSea.x));
    flier->SetFromRow(static_cast<std::uint16_t>(kSea.y));
    carrier = ship->ID;
    plane = flier->ID;
  }
  {
    SessionScope scope(w.net.a.session);
    ASSERT_TRUE(PortWorld::U(w.net.a, plane).CanReturnFromWhence());
  }
  const auto fromTheMenu = [&w, plane] {
    SessionScope scope(w.net.a.session);
    TUnit& P = PortWorld::U(w.net.a, plane);
    const TUnitMenuContext context{&P, P.Hex(), TUnitMenuOpener::Map};
    const TUnitMenuModel menu = BuildUnitMenu(w.net.a.session, context);
    const bool shown = menu.Shown("AReturnFromWhence");
    if (shown) {
      EXPECT_EQ(menu.Find("AReturnFromWhence")->Caption,
                "Return from whence: (" + std::to_string(kSea.y) + ", " + std::to_string(kSea.x) +
                    ")");
    }
    const std::size_t sent = w.net.a.transport().sent.size();
    RunUnitMenuCommand(w.net.a.session, context, "AReturnFromWhence");
    w.net.Settle();
    return std::make_pair(shown, SentKinds(w.net.a, sent));
  };
  {
    SessionScope scope(w.net.a.session);
    PortWorld::U(w.net.a, plane).SetSelectable(true);
  }
  EXPECT_EQ(fromTheMenu(), std::make_pair(false, std::vector<std::string>{}));
  EXPECT_FALSE(PortWorld::U(w.net.a, plane).AboardTransport());
  for (Computer* c : {&w.net.a, &w.net.b}) c->session.Game()->BypassPhase(TPhase::pReturnToBaseA);
  EXPECT_EQ(fromTheMenu(), std::make_pair(true, std::vector<std::string>{"42"}));
  EXPECT_FALSE(PortWorld::U(w.net.a, plane).Selectable());
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_TRUE(PortWorld::U(*c, plane).AboardTransport());
    EXPECT_EQ(PortWorld::U(*c, plane).GetTransLink(1), &PortWorld::U(*c, carrier));
  }
  w.ExpectSameGame();
}

}  // namespace load_commands_test
}  // namespace veltrana
