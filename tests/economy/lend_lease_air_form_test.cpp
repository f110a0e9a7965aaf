// The "Lend Lease Air Units" dialog on a solitaire Global War of the shipped
// data: the viewers of each side, a request granted with one of the
// lender's own units, the group's other counterparts then unavailable, and
// the return demanded; every step a record whose effect the dialog shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "game/lend_lease_air_form.h"
#include "game/krov_game.h"
#include "setup/setup_phase.h"
#include "game/krov_game.h"
#include "setup/new_game_fixture.h"
#include "recordlog/record_log_file.h"
#include "support/logged_lines.h"
#include "support/temp_folder.h"
#include "units/air_unit.h"
#include "units/unit_table.h"

namespace veltrana::testing {
namespace lend_lease_air_form_test {

using MC = TMajorCountries;

class LendLeaseAirForm : public ::testing::Test {
 protected:
  void SetUp() override {
    scope_.emplace(computer.session);
    NewSoloGame(computer, shipped, TScenarioType::scGlobalWar);
    ASSERT_NE(computer.session.Game(), nullptr);
  }
  Session& session() { return computer.session; }

  // An air unit of the power whose home country controls it.
  TAirUnit* PlaneOf(MC power, const TAirUnit* other = nullptr) {
    TUnitTable& units = *session().gameUnits;
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      auto* plane = dynamic_cast<TAirUnit*>(units.GetItem(i));
      if (plane == nullptr || plane == other || !plane->Legal() ||
          plane->UnitType() != TUnitType::utFighter) {
        continue;
      }
      const TGovernedArea* home = session().countries->AllCountries.GetItem(plane->HomeCountry());
      if (home != nullptr && home->ControllingMajorPower() == session().countries->Major(power)) {
        return plane;
      }
    }
    return nullptr;
  }

  // A lend-lease group of two: a Commonwealth counterpart of a United
  // States fighter on offer in the lend-lease pool, and the United States'
  // own fighter of the group in its force pool.
  std::pair<TAirUnit*, TAirUnit*> OfferAndOwnUnit() {
    TAirUnit* offer = PlaneOf(MC::mcCommonwealth);
    TAirUnit* own = PlaneOf(MC::mcUnitedStates);
    if (offer == nullptr || own == nullptr) return {nullptr, nullptr};
    offer->FLendLeaseGroup = own->FLendLeaseGroup = 250;
    offer->FLendLeaseSource = own->Country();
    own->FLendLeaseSource = 0;
    offer->MoveToLendLeasePool();
    offer->FLendLeaseStatus = TLLStatus::llAvailable;
    own->MoveToForcePool();
    own->FLendLeaseStatus = TLLStatus::llNone;
    return {offer, own};
  }

  // The viewer (1 to 5) and line of a unit, 0 when not shown.
  static std::pair<int, std::int32_t> Line(const TLendLeaseAirForm& form, const TUnit* unit) {
    for (int v = 1; v <= TLendLeaseAirForm::kViewerCount; ++v) {
      const auto& units = form.Units[static_cast<std::size_t>(v - 1)];
      const auto at = std::find(units.begin(), units.end(), unit);
      if (at != units.end()) return {v, static_cast<std::int32_t>(at - units.begin())};
    }
    return {0, -1};
  }
  static std::string TextOf(const TLendLeaseAirForm& form, const TUnit* unit) {
    const auto [v, line] = Line(form, unit);
    if (v == 0) return "(not shown)";
    return form.Lines[static_cast<std::size_t>(v - 1)][static_cast<std::size_t>(line)];
  }

  ShippedProgramFolder shipped;
  Computer computer;
  std::optional<SessionScope> scope_;
};

TEST_F(LendLeaseAirForm, EachSideShowsItsOwnPowersViewers) {
  TLendLeaseAirForm axis(session(), TSides::sdAxis);
  EXPECT_TRUE(axis.ViewerVisible(1));
  EXPECT_TRUE(axis.ViewerVisible(2));
  EXPECT_FALSE(axis.ViewerVisible(3));
  EXPECT_EQ(axis.ViewerPower(1), MC::mcItaly);
  EXPECT_EQ(axis.ViewerPower(2), MC::mcGermany);
  EXPECT_EQ(axis.FlagButtons().size(), 2u);
  TLendLeaseAirForm allied(session(), TSides::sdAllied);
  for (int v = 1; v <= 5; ++v) EXPECT_TRUE(allied.ViewerVisible(v)) << v;
  EXPECT_EQ(allied.ViewerPower(2), MC::mcCommonwealth);
  EXPECT_EQ(allied.ViewerPower(5), MC::mcUSSR);
  allied.FormClose();
  axis.FormClose();
  EXPECT_FALSE(session().view.lendLeaseAirFormOpen);
}

// Request, grant, demand: each is a record, and the open dialog shows what
// its effect did.
TEST_F(LendLeaseAirForm, ARequestGrantedAndTheReturnDemanded) {
  const auto [offer, own] = OfferAndOwnUnit();
  ASSERT_NE(offer, nullptr) << "the shipped Global War has Commonwealth and United States fighters";
  // A second counterpart of the group, on offer too.
  TAirUnit* second = PlaneOf(MC::mcCommonwealth, offer);
  ASSERT_NE(second, nullptr);
  second->FLendLeaseGroup = offer->FLendLeaseGroup;
  second->FLendLeaseSource = offer->FLendLeaseSource;
  second->MoveToLendLeasePool();
  second->FLendLeaseStatus = TLLStatus::llAvailable;
  ShowLendLeaseAirDialog(session(), TSides::sdAllied);
  const auto form = session().view.lendLeaseAirForm;
  ASSERT_NE(form, nullptr);
  form->CBoxShowFutureClick(true);
  EXPECT_EQ(TextOf(*form, offer), "Avail");
  EXPECT_EQ(TextOf(*form, own), "Force P");

  auto [viewer, line] = Line(*form, offer);
  form->ClickedStackViewer(viewer, line);
  ASSERT_EQ(form->RequestedUnit, offer);
  EXPECT_TRUE(form->RequestVisible);
  form->RequestButtonClick();
  EXPECT_EQ(offer->FLendLeaseStatus, TLLStatus::llRequested);
  EXPECT_EQ(TextOf(*form, offer), "Rqstd");
  EXPECT_TRUE(form->CancelRequestVisible);

  // The lender picks the unit it gives: the request first, then its own.
  std::tie(viewer, line) = Line(*form, offer);
  form->ClickedStackViewer(viewer, line);
  std::tie(viewer, line) = Line(*form, own);
  form->ClickedStackViewer(viewer, line);
  ASSERT_EQ(form->LostUnit, own);
  EXPECT_TRUE(form->PermitVisible);
  EXPECT_TRUE(form->DenyVisible);
  form->PermitButtonClick();
  EXPECT_EQ(offer->FLendLeaseStatus, TLLStatus::llLeased);
  EXPECT_EQ(offer->UnitPlace(), TUnitPlacement::upForcePool);
  EXPECT_EQ(TextOf(*form, offer), "Force P");
  EXPECT_EQ(TextOf(*form, own), "Lent");
  EXPECT_EQ(form->RequestedUnit, nullptr);
  // The lender's last plane of the group is lent: the other counterpart
  // cannot be asked for.
  EXPECT_EQ(TextOf(*form, second), "Unavail");

  // The return: the counterpart, then the lent unit; "Demand Return" is
  // offered only once the lent unit is chosen.
  std::tie(viewer, line) = Line(*form, offer);
  form->ClickedStackViewer(viewer, line);
  EXPECT_FALSE(form->DemandVisible);
  std::tie(viewer, line) = Line(*form, own);
  form->ClickedStackViewer(viewer, line);
  ASSERT_EQ(form->LostUnit, own);
  EXPECT_TRUE(form->DemandVisible);
  form->DemandButtonClick();
  EXPECT_EQ(offer->FLendLeaseStatus, TLLStatus::llAvailable);
  EXPECT_EQ(offer->UnitPlace(), TUnitPlacement::upLendLeasePool);
  EXPECT_EQ(own->UnitPlace(), TUnitPlacement::upForcePool);
  EXPECT_EQ(TextOf(*form, own), "Force P");
  // The return puts both counterparts on offer again.
  EXPECT_EQ(TextOf(*form, offer), "Avail");
  EXPECT_EQ(TextOf(*form, second), "Avail");

  form->OkDoneButClick();
  EXPECT_EQ(form->ModResult, 1);
  EXPECT_EQ(session().view.lendLeaseAirForm, nullptr);
  EXPECT_FALSE(session().view.lendLeaseAirFormOpen);
}

// The unit-kind buttons and the future force pool check box filter the
// viewers; a command without a selected counterpart sends nothing.
TEST_F(LendLeaseAirForm, FiltersAndCommandsWithoutASelection) {
  TLendLeaseAirForm form(session(), TSides::sdAllied);
  form.CBoxShowFutureClick(true);
  std::size_t all = 0;
  for (const auto& units : form.Units) all += units.size();
  ASSERT_GT(all, 0u);
  form.FightersButtonClick();
  for (const auto& units : form.Units) {
    for (const TUnit* u : units) EXPECT_EQ(u->UnitType(), TUnitType::utFighter) << u->GetName();
  }
  form.AllButtonClick();
  form.CBoxShowFutureClick(false);
  const std::uint16_t year = session().Game()->Year();
  for (const auto& units : form.Units) {
    for (const TUnit* u : units) {
      EXPECT_LE(u->Year(), year) << u->GetName();
      EXPECT_NE(u->UnitPlace(), TUnitPlacement::upFutureForcePool) << u->GetName();
    }
  }
  const auto entries = session().GRL().GRLEntryNum;
  form.RequestButtonClick();
  form.PermitButtonClick();
  form.DemandButtonClick();
  EXPECT_EQ(session().GRL().GRLEntryNum, entries);
  form.FormClose();
}

}  // namespace lend_lease_air_form_test
}  // namespace veltrana::testing

namespace veltrana::testing {
namespace lend_lease_air_form_test {

// In a solitaire set-up the computer may hold an Axis power (or none) as
// its local power while the Allies decide: OK - Done still ends the Allied
// side's lend-lease turn, through this computer's first Allied power.
TEST_F(LendLeaseAirForm, OkDoneEndsTheSidesTurnWhateverPowerIsLocal) {
  ASSERT_EQ(session().Game()->FSetupSubPhase, static_cast<std::uint8_t>(TSetupSubPhase::suspLendLease));
  ASSERT_FALSE(session().setup.AlliedLendLeaseSetupDone);
  session().Game()->SetLocalDeciderMP(MC::mcGermany);
  // A fresh record log for what the dialog records.
  TempFolder folder;
  session().GRL().RecordLogFileName = folder.Str() + "/RecordLog.CSV";
  session().GRL().RecordLogOn = true;
  OpenRecordLog(session());
  const auto dones = [this] {
    const std::vector<std::string> lines = LoggedLinesWithoutNumbers(session());
    return std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("14,", 0) == 0; });
  };
  ShowLendLeaseAirDialog(session(), TSides::sdAllied);
  const auto form = session().view.lendLeaseAirForm;
  ASSERT_NE(form, nullptr);
  form->OkDoneButClick();
  // The side's turn ends with one Done.
  EXPECT_EQ(dones(), 1);
  EXPECT_TRUE(session().setup.AlliedLendLeaseSetupDone);
  EXPECT_EQ(session().Game()->LocalMajorPower()->Side(), TSides::sdAllied);
}

}  // namespace lend_lease_air_form_test
}  // namespace veltrana::testing
