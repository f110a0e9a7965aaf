// The production dialog on two computers: Germany's player builds (a unit
// drawn from the force pool, convoy points, a fort, a repair), undoes one
// and closes the dialog; the other computer follows from the lines alone,
// and both hold the same state after every step.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "economy/production_form.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "support/shared_game_text.h"
#include "support/text_difference.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"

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

}  // namespace
}  // namespace veltrana::testing
