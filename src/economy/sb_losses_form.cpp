/*
 * Turns the major powers' economic losses, oil needs and saved points into two tables of text, one
 * for each side. The constructor sums the saved points first, since the grids read those sums, and
 * then fills both grids. The optional rules in play set a bit mask of row kinds, and the label
 * column and the powers' columns are filtered by the same mask so that their rows line up. After
 * that only the chosen tab changes.
 */
#include "economy/sb_losses_form.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "standins/help.h"
#include "tables/number_text.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_type.h"

namespace veltrana {

namespace {

// Kind(3) is 1 << 3, or 8. Bit 0 stays unused, because row kinds start at 1.
constexpr std::uint16_t Kind(int k) {
  return static_cast<std::uint16_t>(1U << static_cast<unsigned>(k));
}

}  // namespace

TSBLossesForm::TSBLossesForm(Session& session) : session_(session) {
  if (OptionOn(session, TOptionalRule::SavingResources)) TotalOilAndBuildPoints();
  if (const TKROVGame* game = session.Game()) {
    Caption = "Strategic Bombing/Resource Losses (" + game->Date().AsString() + ")";
  }
  FillGrid(AxisLosses, TSides::sdAxis);
  FillGrid(AlliedLosses, TSides::sdAllied);
  SelectedTab = 0;
}

void TSBLossesForm::TotalOilAndBuildPoints() {
  OilPointTotals.fill(0);
  BuildPointTotals.fill(0);
  if (!session_.unitStacks || !UnitStacks(session_).UnitStackTable) return;
  UnitStacks(session_).UnitStackTable->ProcessEachUnit([this](TUnit& U) {
    const bool oil = U.UnitType() == TUnitType::utOilPoints;
    if (!oil && U.UnitType() != TUnitType::utBuildPoints) return;
    const TMajorCountry* power = U.ControllingMajorPower();
    // Units without a controlling major power are left out of the sums.
    if (power == nullptr) return;
    auto& totals = oil ? OilPointTotals : BuildPointTotals;
    auto& entry = totals[static_cast<std::size_t>(power->Value)];
    // Kept in 16 bits, so a power's total can hold at most 65535.
    entry = static_cast<std::uint16_t>(entry + U.Points());
  });
}

std::string TSBLossesForm::Value(const TMajorCountry& Power, int K) const {
  const auto whole = [](int n) { return std::to_string(n); };
  const auto oil = [](TCurrency c) { return OilText(c.Raw); };
  const auto mc = static_cast<std::size_t>(Power.Value);
  // The case numbers are also the indexes of kRowLabels and the bits of LegalRows; the three must
  // change together.
  switch (K) {
    case 1: return oil(Power.OilNeeded(false));
    case 2: return oil(Power.OilNeeded(true));
    case 3: return whole(Power.FactoriesDestroyed);
    case 4: return whole(Power.OilDestroyed);
    case 5: return whole(Power.SynthOilDestroyed);
    case 6: return whole(Power.BuildPointsLost);
    case 7: return whole(Power.ProductionLost);
    case 8: return whole(Power.SynthOilLost);
    case 9: return whole(Power.OilLost);
    case 10: return whole(Power.SavedOilLost);
    case 11: return whole(OilPointTotals[mc]);
    case 12: return whole(BuildPointTotals[mc]);
    default: return {};
  }
}

void TSBLossesForm::FillGrid(TGrid& Grid, TSides GridSide) {
  // Kinds 7 and 9 show under any rules; the others need their option.
  LegalRows = Kind(7) | Kind(9);
  if (OptionOn(session_, TOptionalRule::OilRules)) LegalRows |= Kind(1) | Kind(2);
  if (OptionOn(session_, TOptionalRule::FactoryConstruction)) LegalRows |= Kind(3);
  if (OptionOn(session_, TOptionalRule::SyntheticOilPlants)) {
    LegalRows |= Kind(4) | Kind(5) | Kind(8);
  }
  if (OptionOn(session_, TOptionalRule::SavingResources)) {
    LegalRows |= Kind(6) | Kind(10) | Kind(11) | Kind(12);
  }
  Grid.Cells.clear();
  // The empty text fills the corner above the labels, level with the powers' names.
  std::vector<std::string> labels{""};
  for (int k = 1; k <= kRowKinds; ++k) {
    if ((LegalRows & Kind(k)) != 0) labels.emplace_back(kRowLabels[static_cast<std::size_t>(k)]);
  }
  Grid.Cells.push_back(std::move(labels));
  if (!session_.countries) return;
  for (int m = 0; m < kMajorCountryCount; ++m) {
    const auto mc = static_cast<TMajorCountries>(m);
    const TMajorCountry* power = session_.countries->Major(mc);
    // A power without a player gets no column, so the grid can be narrower than the list of
    // powers.
    if (power == nullptr || power->Player == nullptr) continue;
    if (mc == TMajorCountries::mcVichyFrance && session_.setup.scenario == TScenarioType::scBarbarossa) {
      continue;
    }
    if (power->Side() != GridSide) continue;
    std::vector<std::string> column{power->Name()};
    for (int k = 1; k <= kRowKinds; ++k) {
      if ((LegalRows & Kind(k)) != 0) column.push_back(Value(*power, k));
    }
    Grid.Cells.push_back(std::move(column));
  }
}

// Half of kScale, for instance, shows as .5.
std::string TSBLossesForm::OilText(std::int64_t TenThousandths) {
  return FloatToStrNoLeadingZero(static_cast<double>(TenThousandths) /
                                 static_cast<double>(TCurrency::kScale));
}

void TSBLossesForm::TabClick(int Index) {
  // Any index other than 0 chooses the Allied tab.
  SelectedTab = Index == 0 ? 0 : 1;
  Notify();
}

void TSBLossesForm::HelpButClick() {
  ShowHelpMessage(session_, "DialogHelpTexts", kHelpEntry);
}

void PrepareSBLossesForm(Session& session) {
  session.view.sbLossesForm = std::make_shared<TSBLossesForm>(session);
}

}  // namespace veltrana
