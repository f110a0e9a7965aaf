// The plane role question on one computer: the naval use with its pending
// roles, OK and the close box, and the air-mission use for a plane taking
// off. German planes in sea area 3's Axis box 0 face a British cruiser.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "airmissions/plane_roles.h"
#include "combat/naval_aa_table.h"
#include "game/naval_combat_hex.h"
#include "combat/naval_combat_step.h"
#include "game/game_subphases.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_naval_combat.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace plane_roles_test {

using enum TUnitType;
using enum TAirRole;

constexpr TSmallPoint kAxisBox0{38, 61};
constexpr TSmallPoint kAlliedBox0{38, 60};

class PlaneRoles : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    Option(TOptionalRule::CarrierPlanes, true);
    game().BypassPhase(TPhase::pNavalCombatA);
    if (TPhaseObj* object = game().PhaseObject(TPhase::pNavalCombatA)) object->Initialized = true;
    TSeaArea* area = session().seaAreas->GetItem(kSeaArea);
    NavalCombats(session()).Add(std::make_unique<TNavalCombatHex>(session(), area, false, 0));
    game().CurrNavalCombatID = 0;
    CurrNavalCombat(session())->IncludedSections = {0x1F, 0x1F};
    NavalCombatSteps(session()).NavalCombatUnderWay = true;
    british = Ship(utCruiser, fixture::UnitedKingdom, kAlliedBox0);
    Ship(utCruiser, fixture::Germany, kAxisBox0);
    game().SetLocalMajorPower(major(MC::mcGermany));
  }
  TAirUnit* Flier(TUnitType Type, std::uint8_t AirSea) {
    TAirUnit* plane = Plane(Type, fixture::Germany, kAxisBox0);
    plane->SetAirSea(AirSea);
    plane->SetActiveUnit(true);
    return plane;
  }
  // The roles recorded, as "unit:role" in log order.
  std::vector<std::string> Roles() {
    std::vector<std::string> out;
    for (const std::string& line : LoggedLinesWithoutNumbers(session())) {
      if (line.rfind("197,", 0) != 0) continue;
      const auto last = line.rfind(',');
      const auto before = line.rfind(',', last - 1);
      out.push_back(line.substr(before + 1, last - before - 1) + ":" + line.substr(last + 1));
    }
    return out;
  }
  static std::string Role(const TUnit* U, TAirRole R) {
    return std::to_string(U->ID) + ":" + std::to_string(static_cast<int>(R));
  }
  TNavalUnit* british = nullptr;
};

// Opening the naval question sorts the combat's units: a fighter with no
// air-to-sea factor is a fighter at once, never listed; a bomber with one
// is a bomber at once and listed as friendly; the carrier plane waits for
// the player. Its button only notes a pending role: nothing changes in the
// game, OK stays off while a listed unit has none, and the close box is
// refused meanwhile.
TEST_F(PlaneRoles, TheNavalQuestionHoldsPendingRolesUntilOK) {
  TAirUnit* fighter = Flier(utFighter, 0);
  TAirUnit* bomber = Flier(utNavalAir, 2);
  TAirUnit* carrierPlane = Flier(utCarrierAir, 1);
  TPlaneRoleForm form(session(), nullptr);
  form.FormShow();

  EXPECT_EQ(form.ToBeDecided, std::vector<TUnit*>{carrierPlane});
  EXPECT_NE(std::find(form.Friendly.begin(), form.Friendly.end(), bomber), form.Friendly.end());
  EXPECT_EQ(form.Enemy, std::vector<TUnit*>{british});
  std::vector<std::string> automatic = Roles();
  std::sort(automatic.begin(), automatic.end());
  std::vector<std::string> expected{Role(fighter, rFighter), Role(bomber, rBomber)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(automatic, expected);
  EXPECT_FALSE(form.CancelVisible);
  EXPECT_FALSE(form.OKEnabled());
  EXPECT_FALSE(form.CloseQuery()) << "no role yet: the window stays";

  form.ButtonClick(/*Fighter=*/false);
  EXPECT_EQ(form.RoleOf(*carrierPlane), rBomber);
  EXPECT_EQ(carrierPlane->Role(), rUndecided) << "only a record sets the role";
  EXPECT_EQ(Roles().size(), 2u);
  ASSERT_TRUE(form.OKEnabled());

  // The close box now acts as OK.
  EXPECT_TRUE(form.CloseQuery());
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(form.ModResult, 1);
  EXPECT_EQ(Roles().back(), Role(carrierPlane, rBomber));
  EXPECT_EQ(carrierPlane->Role(), rBomber);
}

// "... if bomber:" reads the table for one bomber more than "... if
// fighter:"; with no enemy anti-aircraft factor both read "No effect".
TEST_F(PlaneRoles, TheAntiAircraftLinesCountOneBomberMore) {
  Flier(utCarrierAir, 1);
  Flier(utNavalAir, 2);
  {
    TPlaneRoleForm form(session(), nullptr);
    form.FormShow();
    EXPECT_TRUE(form.AntiAirVisible);
    EXPECT_EQ(form.MaxA2AAttackF, "No effect");
    EXPECT_EQ(form.MaxA2AAttackB, "No effect");
  }
  british->SetAntiAir(6);
  TPlaneRoleForm form(session(), nullptr);
  form.FormShow();
  EXPECT_EQ(form.MaxA2AAttackF, FormatAntiAirResult(6, GetCombatTableResult(6, 1, 0)));
  EXPECT_EQ(form.MaxA2AAttackB, FormatAntiAirResult(6, GetCombatTableResult(6, 2, 0)));
}

// The naval question through the dialog manager ends with record 198 for
// the side; outside online play that starts the naval air combat at once
// (here nobody is left to fight an air-to-air combat).
TEST_F(PlaneRoles, TheNavalQuestionEndsWithTheSidesRecord) {
  TAirUnit* carrierPlane = Flier(utCarrierAir, 1);
  int shown = 0;
  shell().dialogFakes[TPlaneRoleForm::kDialogNumber] = [this, &shown] {
    ++shown;
    TPlaneRoleForm& form = *session().view.planeRoleForm;
    form.ButtonClick(/*Fighter=*/false);
    form.OKButClick();
    return form.ModResult;
  };
  game().FNCSubPhase = static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspAirAir);
  ASSERT_TRUE(AssignNavalAirRoleDeciders(session(), *CurrNavalCombat(session())));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(carrierPlane->Role(), rBomber);
  const std::vector<std::string> all = kinds();
  const auto role = std::find(all.begin(), all.end(), "197");
  const auto done = std::find(all.begin(), all.end(), "198");
  ASSERT_NE(done, all.end());
  EXPECT_LT(role, done);
  EXPECT_EQ(messages().Shown().back().text, "There are no units capable of fighting an air-to-air combat.");
}

// A plane taking off on an air mission: asked in the air combat's later
// steps and where its mission needs the factor it has (the planes here
// have no strategic factor), else recorded as a fighter unasked - once more
// only for a carrier plane already a fighter.
TEST_F(PlaneRoles, APlaneTakingOffIsAskedOnlyWhereItsMissionCanUseABomber) {
  struct Case {
    const char* name;
    TPhase phase;
    TAirSubPhase sub;
    TUnitType type;
    std::uint8_t airSea;
    TAirRole before;
    bool asked;
    bool recorded;
  };
  using enum TAirSubPhase;
  const Case cases[] = {
      {"combat air patrol", TPhase::pPortAttack, AspCAP, utCarrierAir, 2, rUndecided, false, true},
      {"surprise step", TPhase::pStrategicBombardment, AspSurprise, utFighter, 0, rUndecided, true, false},
      {"port attack, no air-to-sea factor", TPhase::pPortAttack, AspFlyA, utCarrierAir, 0, rUndecided, false, true},
      {"port attack, air-to-sea factor", TPhase::pPortAttack, AspFlyA, utCarrierAir, 2, rUndecided, true, false},
      {"no strategic factor", TPhase::pStrategicBombardment, AspFlyA, utCarrierAir, 2, rUndecided, false, true},
      {"air transport", TPhase::pAirTransport, AspFlyA, utCarrierAir, 2, rUndecided, false, true},
      {"carrier plane a fighter", TPhase::pCarpetBombing, AspFlyD, utCarrierAir, 0, rFighter, false, true},
      {"fighter a fighter", TPhase::pCarpetBombing, AspFlyD, utFighter, 0, rFighter, false, false},
  };
  major(MC::mcGermany)->SetCurrLimits(TLimits{.AirMissions = 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game().BypassPhase(c.phase);
    game().FAirSubPhase = static_cast<std::uint8_t>(c.sub);
    TAirUnit* plane = Plane(c.type, fixture::Germany, kLand);
    plane->SetAirSea(c.airSea);
    plane->SetRole(c.before);
    bool asked = false;
    shell().dialogFakes[TPlaneRoleForm::kDialogNumber] = [this, &asked] {
      asked = true;
      session().view.planeRoleForm->CancelButClick();
      return 2;
    };
    const std::size_t before = Roles().size();
    AskPlaneRole(session(), plane);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(Roles().size() - before, c.recorded ? 1u : 0u);
    if (c.recorded) {
      EXPECT_EQ(Roles().back(), Role(plane, rFighter));
    }
  }
}

// The air-mission question: Bomber records the role and closes; Cancel
// records nothing.
TEST_F(PlaneRoles, TheMissionQuestionRecordsTheButtonPressed) {
  game().BypassPhase(TPhase::pPortAttack);
  game().FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspSurprise);
  TAirUnit* plane = Plane(utCarrierAir, fixture::Germany, kLand);
  TAirUnit* other = Plane(utFighter, fixture::Germany, kLand);
  TPlaneRoleForm form(session(), plane);
  form.FormShow();
  EXPECT_EQ(form.ToBeDecided, std::vector<TUnit*>{plane});
  EXPECT_NE(std::find(form.Friendly.begin(), form.Friendly.end(), other), form.Friendly.end());
  EXPECT_TRUE(form.CancelVisible);
  EXPECT_FALSE(form.AntiAirVisible);
  form.ButtonClick(/*Fighter=*/false);
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(plane->Role(), rBomber);

  TPlaneRoleForm cancelled(session(), other);
  cancelled.FormShow();
  const std::size_t before = Roles().size();
  EXPECT_TRUE(cancelled.CloseQuery());
  EXPECT_EQ(cancelled.ModResult, 2);
  EXPECT_EQ(Roles().size(), before);
}

}  // namespace plane_roles_test
}  // namespace veltrana::testing
