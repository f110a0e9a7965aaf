// The production dialog on two computers: Germany's player builds (a unit
// drawn from the force pool, convoy points, a fort, a repair), undoes one
// and closes the dialog; the other computer follows from the lines alone,
// and both hold the same state after every step.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "../units/stack_fixture.h"
#include "combat/naval_replacements_form.h"
#include "countries/major_country.h"
#include "economy/production_form.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "support/shared_game_text.h"
#include "support/text_difference.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_table.h"

namespace veltrana::testing {
namespace {

using enum TForcePool;
using MC = TMajorCountries;

// The same game on both computers: the stack world in its production phase,
// four German infantry in the force pool and a cruiser to repair.
void BuildGame(Computer& c) {
  SessionScope scope(c.session);
  StartStackWorldGame(c.session);
  Session& s = c.session;
  s.setup.legalMajorCountries = kAllMajorCountries;
  s.setup.legalCountries.set();
  s.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Fortifications)] = true;
  TMajorCountry* germany = s.countries->Major(MC::mcGermany);
  germany->SetForcePoolMP(germany);
  germany->Gearing.fill(255);
  s.Game()->BypassDate(TDate(TTurn::tJanFeb, 1941));
  s.Game()->BypassPhase(TPhase::pProduction);
  for (int i = 0; i < 4; ++i) {
    (new TLandUnit("Inf", false, fixture::Germany, TUnitType::utInfantry, 1941))->MoveIntoForcePool();
  }
  (new TNavalUnit("Hipper", fixture::Germany, TUnitType::utCruiser, 1940))->MoveToRepairPool();
}

TEST(ProductionOnTwoComputers, BuildsUndoAndTheCloseLeaveBothAlike) {
  TwoComputers net;
  net.GoOnline();
  BuildGame(net.a);
  BuildGame(net.b);
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  Session& a = net.a.session;
  std::shared_ptr<TProductionForm> form;
  {
    SessionScope scope(a);
    a.Game()->FLocalMajorPower = a.countries->Major(MC::mcGermany);
    TProductionData prod;
    prod.BPAvailable = 30;
    form = std::make_shared<TProductionForm>(a, prod);
    form->Show();
  }
  TUnit* cruiser = a.gameUnits->GetItem(4);
  const std::vector<std::function<void()>> steps = {
      [&] { form->BuildUnit(fpInfantry, false, nullptr, true); },
      [&] { form->BuildUnit(fpInfantry, false, nullptr, true); },
      [&] { form->BuildUnit(fpConvoy, false, nullptr, true); },
      [&] { form->BuildUnit(fpConvoy, false, nullptr, true); },
      [&] { form->BuildUnit(fpFort1, false, nullptr, true); },
      [&] { form->BuildUnit(fpNavalRepair, false, cruiser, true); },
      [&] { form->UndoSelected(2); },  // a convoy point
      [&] {
        net.a.messages().ExpectYesNo("production.unused_points", true);
        form->OKClick();
      },
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    {
      SessionScope scope(a);
      steps[i]();
    }
    net.Settle();
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
        << FirstDifference(SharedTextOf(net.a), SharedTextOf(net.b), "a", "b");
  }
  EXPECT_TRUE(form->Closed());
  // Both hold next turn's gearing and what the power built for the end of
  // the phase, carried by its Done.
  net.OnBoth([](Computer& c) {
    const TMajorCountry& germany = *c.session.countries->Major(MC::mcGermany);
    EXPECT_EQ(germany.Gearing[static_cast<std::size_t>(TGearingType::gtInfantry)], 2);
    EXPECT_EQ(germany.Gearing[static_cast<std::size_t>(TGearingType::gtShip)], 2);  // 1 + 0.5
    EXPECT_EQ(germany.Gearing[static_cast<std::size_t>(TGearingType::gtFort)], 1);
    const TBuildCounters& built = c.session.buildCounters[static_cast<std::size_t>(MC::mcGermany)];
    EXPECT_EQ(built.BuiltConvoys, 1);
    EXPECT_EQ(built.BuiltForts, 1);
  });
}

// The repair of an auxiliary cruiser (drawn among the power's) and "View
// Naval Replacements" (one replacement leaves the game, one is conquered,
// one is taken on in dialog 4), then the close, which draws the cruiser
// afresh: the other computer follows from the lines alone.
TEST(ProductionOnTwoComputers, AuxiliaryCruiserRepairsAndReplacementsLeaveBothAlike) {
  TwoComputers net;
  net.GoOnline();
  const auto build = [](Computer& c) {
    BuildGame(c);
    SessionScope scope(c.session);
    c.session.setup.scenario = TScenarioType::scGlobalWar;
    for (int i = 0; i < 3; ++i) {
      (new TNavalUnit("Atlantis", fixture::Germany, TUnitType::utAuxiliaryCruiser, 1940))->MoveToRepairPool();
    }
    for (const char* name : {"Bismarck", "Tirpitz", "Scharnhorst"}) {
      auto* ship = new TNavalUnit(name, fixture::Germany, TUnitType::utBattleship, 1939);
      ship->MoveIntoForcePool();
      auto* replacement = new TNavalUnit(name, fixture::Germany, TUnitType::utBattleship, 1941);
      replacement->SetReplacement(true);
      replacement->MoveToFutureForcePool();
      if (std::string_view(name) == "Bismarck") ship->MoveToRemovedPool();
      if (std::string_view(name) == "Tirpitz") ship->BeenConquered = true;
    }
  };
  build(net.a);
  build(net.b);
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  Session& a = net.a.session;
  std::shared_ptr<TProductionForm> form;
  {
    SessionScope scope(a);
    a.Game()->FLocalMajorPower = a.countries->Major(MC::mcGermany);
    TProductionData prod;
    prod.BPAvailable = 30;
    form = std::make_shared<TProductionForm>(a, prod);
    form->Show();
  }
  net.a.shell().dialogFakes[TReplacementsForm::kDialogNumber] = [&a] {
    const auto dialog = a.view.replacementsForm;
    while (dialog && dialog->ReplacementUnit != nullptr) dialog->YesButClick();
    return 1;
  };
  TUnit* aux = a.gameUnits->GetItem(5);
  ASSERT_EQ(aux->UnitType(), TUnitType::utAuxiliaryCruiser);
  const std::vector<std::function<void()>> steps = {
      [&] { ASSERT_TRUE(form->BuildUnit(fpNavalRepair, false, aux, true)); },
      [&] { ASSERT_TRUE(form->BuildUnit(fpNavalRepair, false, aux, true)); },
      [&] { form->ReplacementsButClick(); },
      [&] {
        net.a.messages().ExpectYesNo("production.unused_points", true);
        form->OKClick();
      },
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    {
      SessionScope scope(a);
      steps[i]();
    }
    net.Settle();
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
        << FirstDifference(SharedTextOf(net.a), SharedTextOf(net.b), "a", "b");
  }
  EXPECT_TRUE(form->Closed());
  net.OnBoth([](Computer& c) {
    int repaired = 0;
    for (std::int32_t i = 0; i < c.session.gameUnits->Count(); ++i) {
      const TUnit* u = c.session.gameUnits->GetItem(i);
      if (u->UnitType() == TUnitType::utAuxiliaryCruiser && u->InProduction) ++repaired;
    }
    EXPECT_EQ(repaired, 2);
  });
}

}  // namespace
}  // namespace veltrana::testing
