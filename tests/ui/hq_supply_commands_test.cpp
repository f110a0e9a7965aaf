// The supply commands of an HQ from the unit menu, on two computers of an
// Internet game: Anna plays Germany on the first, Ben the USSR on the
// second. A German infantry HQ stands in kLand with its supply source
// there; out-of-supply German corps stand beside it in kOtherLand. The
// first computer asks; the records reach the second.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../units/stack_fixture.h"
#include "game/land_combat.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/supply_tables.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_dice_resources.h"
#include "support/game_fixture.h"
#include "support/land_combats.h"
#include "support/logged_lines.h"
#include "support/two_computers.h"
#include "ui/hq_supply_commands.h"
#include "game/unit_dialog.h"
#include "ui/unit_menu.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {
namespace hq_supply_commands_test {

using namespace testing;
using MC = TMajorCountries;

constexpr std::uint8_t kInternetMode = 2;

struct HQWorld {
  HQWorld() {
    for (Computer* c : {&net.a, &net.b}) Build(*c, c == &net.a ? 0 : 1);
    net.b.session.Game()->FDeciderP = net.b.session.players->GetItem(0);
    net.GoOnline();
    hq = Unit(fixture::Germany, TUnitType::utInfantryHQ, kLand, "HQ");
    for (Computer* c : {&net.a, &net.b}) {
      SessionScope scope(c->session);
      auto& land = static_cast<TLandUnit&>(U(*c, hq));
      land.SetReorg(2);
      TSupply_Source& source = *SupplyTables(c->session).Sources.GetItem(land.HQSupplySource);
      source.Column = kLand.x;
      source.Row = kLand.y;
    }
  }

  static void Build(Computer& c, std::int32_t localPlayer) {
    SessionScope scope(c.session);
    BuildTwoPlayerGame(c, kInternetMode, localPlayer);
    Session& s = c.session;
    s.gameUnits = std::make_unique<TUnitTable>();
    BuildStackWorld(s);
    s.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::EmergencyHQSupply)] = true;
    TKROVGame& game = *s.Game();
    game.BypassPhase(TPhase::pLandMovement);
    game.FDeciderMPGroup = MajorSetOf(MC::mcGermany, MC::mcUSSR);
    for (TSmallPoint hex : {kLand, kOtherLand}) s.map->SetHexControlID(hex.x, hex.y, fixture::Germany);
  }

  // The same new land unit on both computers.
  std::int32_t Unit(TCountryID country, TUnitType type, TSmallPoint hex, const char* name = "Corps",
                    bool outOfSupply = false) {
    std::int32_t id = 0;
    for (Computer* c : {&net.a, &net.b}) {
      SessionScope scope(c->session);
      auto* unit = new TLandUnit(name, false, country, type, 1941);
      unit->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
      unit->SetOutOfSupply(outOfSupply);
      id = unit->ID;
    }
    return id;
  }
  std::int32_t CutOffCorps() {
    return Unit(fixture::Germany, TUnitType::utInfantry, kOtherLand, "Corps", true);
  }

  static TUnit& U(Computer& c, std::int32_t id) { return *c.session.gameUnits->GetItem(id); }

  TUnitMenuModel Menu() {
    SessionScope scope(net.a.session);
    TUnitMenuContext context{&U(net.a, hq), kLand, TUnitMenuOpener::Map};
    return BuildUnitMenu(net.a.session, context);
  }

  // Runs the row on the first computer; the answers come from the script.
  // With row null the command runs as the emergency supply phase's take-up
  // of the HQ runs it.
  std::vector<std::string> Run(const char* row, std::function<void(TUnitDlg&)> answer = nullptr) {
    net.a.messages().unitDialogScript = [this, answer](TUnitDlg& form) {
      forms.push_back({form.Dialog.Caption, form.Dialog.Prompt, form.Units.size(), form.SCountMin,
                       form.SCountMax});
      if (answer) {
        answer(form);
      } else {
        form.CancelButClick();
      }
    };
    const std::size_t sent = net.a.transport().sent.size();
    {
      SessionScope scope(net.a.session);
      TUnitMenuContext context{&U(net.a, hq), kLand, TUnitMenuOpener::Map};
      if (row != nullptr) {
        RunUnitMenuCommand(net.a.session, context, row);
      } else {
        AEmergencyHQSupplyExecute(net.a.session, U(net.a, hq));
      }
    }
    net.Settle();
    return SentKinds(net.a, sent);
  }

  void ExpectSameGame() { EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)); }

  struct Shown {
    std::string caption;
    std::string prompt;
    std::size_t units;
    std::int32_t min;
    std::int32_t max;
  };
  std::vector<Shown> forms;
  TwoComputers net;
  std::int32_t hq = 0;
};

// Picks the rows and presses OK.
std::function<void(TUnitDlg&)> Choose(std::vector<std::int32_t> rows) {
  return [rows](TUnitDlg& form) {
    for (std::int32_t row : rows) form.StackViewerClick(row);
    form.OKButClick();
  };
}

TEST(EmergencyHQSupplyCommand, AsksForAtMostTheReorgValueAndSuppliesTheChosenOnBothComputers) {
  HQWorld w;
  std::vector<std::int32_t> corps;
  for (int i = 0; i < 5; ++i) corps.push_back(w.CutOffCorps());
  // Opening the menu searches the supply paths as a question only.
  const std::uint64_t before = TwoComputers::Digest(w.net.a);
  EXPECT_TRUE(w.Menu().Shown("AEmergencyHQSupply"));
  EXPECT_EQ(TwoComputers::Digest(w.net.a), before);

  // None chosen: the HQ still gives emergency supply.
  EXPECT_EQ(w.Run("AEmergencyHQSupply", Choose({})), (std::vector<std::string>{"539"}));
  ASSERT_EQ(w.forms.size(), 1u);
  EXPECT_EQ(w.forms[0].prompt, "Units to use emergency supply (maximum = 2):");
  EXPECT_EQ(w.forms[0].units, 5u);
  EXPECT_EQ(w.forms[0].min, 0);
  EXPECT_EQ(w.forms[0].max, 2);
  for (Computer* c : {&w.net.a, &w.net.b}) EXPECT_TRUE(HQWorld::U(*c, w.hq).EmergencySupplyHQ());
  w.ExpectSameGame();
}

TEST(EmergencyHQSupplyCommand, TheChosenUnitsEachGetTheirRecord) {
  HQWorld w;
  std::vector<std::int32_t> corps;
  for (int i = 0; i < 3; ++i) corps.push_back(w.CutOffCorps());
  // Two chosen (a third click would pass the maximum): 539, then one 538 each.
  EXPECT_EQ(w.Run("AEmergencyHQSupply", Choose({0, 2})),
            (std::vector<std::string>{"539", "538", "538"}));
  for (Computer* c : {&w.net.a, &w.net.b}) {
    SCOPED_TRACE(c == &w.net.a ? "asking computer" : "other computer");
    EXPECT_TRUE(HQWorld::U(*c, corps[0]).EmergencySupply());
    EXPECT_FALSE(HQWorld::U(*c, corps[1]).EmergencySupply());
    EXPECT_TRUE(HQWorld::U(*c, corps[2]).EmergencySupply());
  }
  w.ExpectSameGame();
}

TEST(EmergencyHQSupplyCommand, CancelOrNoCandidateChangesNothing) {
  HQWorld w;
  w.CutOffCorps();
  const std::uint64_t before = TwoComputers::Digest(w.net.a);
  EXPECT_TRUE(w.Run("AEmergencyHQSupply").empty());
  EXPECT_EQ(w.forms.size(), 1u);
  EXPECT_EQ(TwoComputers::Digest(w.net.a), before);
  w.ExpectSameGame();

  // Nobody to supply: the message and no dialog.
  HQWorld none;
  EXPECT_TRUE(none.Run(nullptr).empty());
  EXPECT_TRUE(none.forms.empty());
  ASSERT_FALSE(none.net.a.messages().Shown().empty());
  EXPECT_EQ(none.net.a.messages().Shown().back().id, hq_supply_ids::kNoneNeeded);
  EXPECT_EQ(none.net.a.messages().Shown().back().text, "There are no units that need to be supplied.");
}

// An invasion of kOtherLand whose notional defender, German, is out of
// supply and traces to the HQ. The menu offers the command for units only:
// the phase's take-up of the HQ asks.
TEST(EmergencyHQSupplyCommand, AnInvasionsNotionalDefenderGetsTheCombatsRecord) {
  HQWorld w;
  for (Computer* c : {&w.net.a, &w.net.b}) {
    SessionScope scope(c->session);
    c->session.gameUnits->SetNotional(
        new TLandUnit("Notional", true, 0, TUnitType::utGarrison, 1936));
    c->session.map->NotionalSupplyFailedHexes.AddHex(kOtherLand);
    TLandCombatHex& combat = DeclareLandCombat(c->session, kOtherLand);
    combat.Invasion = true;
    combat.FIncludeNotional = true;
  }
  const std::uint64_t before = TwoComputers::Digest(w.net.a);
  ASSERT_EQ(before, TwoComputers::Digest(w.net.b));
  // Cancelled after the notional candidate was offered: nothing changed.
  EXPECT_FALSE(w.Menu().Shown("AEmergencyHQSupply"));
  EXPECT_TRUE(w.Run(nullptr).empty());
  ASSERT_EQ(w.forms.size(), 1u);
  EXPECT_EQ(w.forms[0].units, 1u);
  EXPECT_EQ(TwoComputers::Digest(w.net.a), before);

  // Chosen: 563 for the combat, not 538.
  EXPECT_EQ(w.Run(nullptr, Choose({})), (std::vector<std::string>{"539", "563"}));
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_TRUE(c->session.landCombats->GetItem(0)->NotionalSupplied);
  }
  w.ExpectSameGame();

  // A record naming a combat the list lacks is refused and changes nothing.
  {
    SessionScope scope(w.net.a.session);
    TRL_LCSn record;
    record.CombatIndex = 7;
    MakeGRLRecord(w.net.a.session, record, TGRLTransaction::New, true);
  }
  w.net.Settle();
  EXPECT_TRUE(w.net.b.trace().Has("no land combat 7"));
  w.ExpectSameGame();
}

TEST(ExpendSupplyUnitCommand, TheChosenSupplyUnitGoesToTheForcePoolAndTheHQBecomesASource) {
  HQWorld w;
  // No supply unit with the HQ: no row, no dialog, no record.
  EXPECT_FALSE(w.Menu().Shown("AExpendSupplyUnit"));
  {
    SessionScope scope(w.net.a.session);
    AExpendSupplyUnitExecute(w.net.a.session, HQWorld::U(w.net.a, w.hq));
  }
  EXPECT_TRUE(w.forms.empty());
  EXPECT_TRUE(w.net.a.transport().sent.empty());

  const std::int32_t supply = w.Unit(fixture::Germany, TUnitType::utSupply, kLand, "Supply");
  ASSERT_TRUE(w.Menu().Shown("AExpendSupplyUnit"));
  // Cancelled: nothing.
  EXPECT_TRUE(w.Run("AExpendSupplyUnit").empty());
  ASSERT_EQ(w.forms.size(), 1u);
  EXPECT_EQ(w.forms[0].caption, "Expend Supply Unit");
  EXPECT_EQ(w.forms[0].prompt, "Supply unit to expend:");
  EXPECT_EQ(w.forms[0].units, 1u);

  EXPECT_EQ(w.Run("AExpendSupplyUnit", Choose({})), (std::vector<std::string>{"38", "540"}));
  for (Computer* c : {&w.net.a, &w.net.b}) {
    EXPECT_TRUE(HQWorld::U(*c, supply).InForcePool);
    EXPECT_TRUE(HQWorld::U(*c, w.hq).PrimarySupplySource());
  }
  w.ExpectSameGame();
}

}  // namespace hq_supply_commands_test
}  // namespace veltrana
