// The review forms of standing orders 5 to 22: laid out only, their Center
// box follows the shared setting, and in forms 5 and 6 the air mission
// chosen shows either the threatened hexes or the enemy's units.

#include <gtest/gtest.h>

#include <string>

#include "game/session.h"
#include "pbem/pbem_forms.h"
#include "support/session_fixture.h"

namespace veltrana::testing {
namespace {

class ReviewForms : public SessionTest {};

TEST_F(ReviewForms, EachFormIsLaidOutWithItsCaptionsAndHelpText) {
  const struct {
    int SO;
    const char* caption;
    const char* label;
    int help;
    std::size_t missions;
    const char* grid;
    std::size_t labels;
    const char* lastButton;
  } cases[] = {
      {5, "Standing Orders 5", "Combat Air Patrol Assignments", 107, 8, "ThreatenedHexesGrid", 4, "Restore SO 5"},
      {6, "Standing Orders 6", "Commit Fighters as Interceptors", 108, 7, "ThreatenedHexesGrid", 4, "Restore SO 6"},
      {7, "Standing Orders 7", "Arrange Air Units for Air-to-air Combat", 109, 8, "ThreatenedHexesGrid", 2,
       "Assign Unit To Hex"},
      {8, "Standing Orders 8", "Allocate Air-to-air Combat Results", 110, 8, "ThreatenedHexesGrid", 2,
       "Assign Unit To Hex"},
      {9, "Standing Orders 9", "Air-to-air Combat Abort or Stay", 111, 0, "EngagedHexesGrid", 2, "Toggle Abort/Stay"},
      {10, "Standing Orders 10", "Plot Anti-aircraft Fire", 112, 0, "EngagedHexesGrid", 9, "Undo One Shot"},
  };
  for (const auto& c : cases) {
    const TReviewFormLayout l = ReviewFormLayout(c.SO);
    EXPECT_EQ(l.Caption, c.caption);
    EXPECT_EQ(l.Group, c.caption);
    EXPECT_EQ(l.Label, c.label);
    EXPECT_EQ(l.HelpText, c.help);
    EXPECT_EQ(l.AirMissions.size(), c.missions) << c.SO;
    EXPECT_EQ(l.MajorPowers.size(), c.missions == 0 ? 0u : 5u) << c.SO;
    EXPECT_EQ(l.Grid, c.grid);
    EXPECT_EQ(l.Labels.size(), c.labels) << c.SO;
    ASSERT_FALSE(l.Buttons.empty());
    EXPECT_EQ(l.Buttons.back(), c.lastButton);
    EXPECT_TRUE(l.CenterBox);
  }
  // Form 6's missions leave out Ground Support; form 5 names its viewers.
  const TReviewFormLayout six = ReviewFormLayout(6);
  EXPECT_EQ(six.AirMissions[5], "Air Transport");
  EXPECT_EQ(six.AirMissions[6], "Air Reorganization");
  EXPECT_EQ(six.Labels[0], "Units Availble for Interceptions and Ground Support Assignments");
  EXPECT_EQ(ReviewFormLayout(5).StackViewers,
            (std::vector<std::string>{"StackViewerSO5Friendly", "StackViewerSO5EnemyBombers",
                                      "StackViewerSO5EnemyEscorts"}));
  EXPECT_EQ(ReviewFormLayout(5).GridWidths, (std::vector<int>{300, 100, 100}));
  // Forms 11 to 22 have no controls; the caption is the form's own name.
  for (int so = 11; so <= 22; ++so) {
    const TReviewFormLayout l = ReviewFormLayout(so);
    EXPECT_EQ(l.Caption, "SOReviewControl" + std::to_string(so) + "Form");
    EXPECT_TRUE(l.Group.empty() && l.Grid.empty() && l.Buttons.empty() && !l.CenterBox) << so;
    EXPECT_EQ(l.HelpText, 0);
  }
}

// By the air mission: the grid of threatened hexes, or the enemy's bombers
// (or air transports) and escorts.
TEST_F(ReviewForms, TheAirMissionShowsTheGridOrTheEnemysUnits) {
  const struct {
    int SO;
    int item;
    bool grid;
    const char* bombers;
  } cases[] = {
      {5, 0, true, nullptr},   {5, 1, true, nullptr},
      {5, 2, false, "Available Enemy Bombers"},   {5, 3, false, "Available Enemy Bombers"},
      {5, 4, false, "Available Enemy Air Transports"}, {5, 5, false, "Available Enemy Air Transports"},
      {5, 6, true, nullptr},   {5, 7, false, "Available Enemy Air Transports"},
      {6, 0, true, nullptr},   {6, 1, true, nullptr},
      {6, 2, false, "Available Enemy Bombers"},   {6, 3, false, "Available Enemy Bombers"},
      {6, 4, false, "Available Enemy Air Transports"}, {6, 6, false, "Available Enemy Air Transports"},
  };
  for (const auto& c : cases) {
    TSOReviewControlForm form(session(), c.SO);
    form.FormShow();
    form.AirMissionsClick(c.item);
    EXPECT_EQ(form.GridVisible, c.grid) << c.SO << " item " << c.item;
    EXPECT_EQ(form.EnemyVisible, !c.grid) << c.SO << " item " << c.item;
    if (c.bombers != nullptr) {
      EXPECT_EQ(form.EnemyBombersLabel, c.bombers) << c.SO << " item " << c.item;
    }
    EXPECT_EQ(form.EnemyEscortsLabel, "Available Enemy Escorts");
  }
  // An item the group does not have changes nothing.
  TSOReviewControlForm six(session(), 6);
  six.AirMissionsClick(3);
  six.AirMissionsClick(7);
  EXPECT_EQ(six.AirMission, 3);
  EXPECT_FALSE(six.GridVisible);
}

TEST_F(ReviewForms, TheCenterBoxFollowsTheSharedSetting) {
  session().view.centerLinkedMap = true;
  TSOReviewControlForm form(session(), 9);
  form.FormShow();
  EXPECT_TRUE(form.Center);
  form.CenterClick(false);
  EXPECT_FALSE(session().view.centerLinkedMap);
  TSOReviewControlForm other(session(), 10);
  other.FormShow();
  EXPECT_FALSE(other.Center);
  // Forms without missions keep their grid.
  EXPECT_TRUE(other.GridVisible);
  EXPECT_FALSE(other.EnemyVisible);
}

}  // namespace
}  // namespace veltrana::testing
