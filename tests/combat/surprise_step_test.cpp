// The surprise winner's step and its spending dialog on one computer: what
// each moment offers (once per location, never after the first air-to-air
// round), what the dialog lets the winner buy and previews, and record 191,
// whose effect alone changes the surprise hex. Germany (Anna, at this
// computer) won the surprise over kLand in a port attack.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "air_fliers.h"
#include "combat/air_to_air_step.h"
#include "combat/naval_aa_table.h"
#include "game/naval_combat_hex.h"
#include "combat/naval_combat_step.h"
#include "combat/spend_surprise_form.h"
#include "combat/surprise_step.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_naval_combat.h"
#include "world/sea_area.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace surprise_step_test {

using enum TUnitType;
using enum TSurpriseSpendType;

constexpr TSurpriseSpendTypes Types(std::initializer_list<TSurpriseSpendType> List) {
  TSurpriseSpendTypes set = 0;
  for (TSurpriseSpendType t : List) set |= SpendTypeBit(t);
  return set;
}

class SurpriseStep : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    game().BypassPhase(TPhase::pPortAttack);
    game().FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspAirAir);
    shell().dialogFakes[TSpendSurpriseForm::kDialogNumber] = [this] {
      ++opened;
      offered = game().Surprise.AllowedSpendTypes;
      if (buy) buy(*session().view.spendSurpriseForm);
      session().view.spendSurpriseForm->OKClick();
      return 1;
    };
  }
  TSurpriseHex& Won(std::uint8_t Points, MC Winner = MC::mcGermany) {
    SelectSurpriseHex(session(), kLand);
    TSurpriseHex& hex = *game().CurrSurpriseHex;
    hex.WinningMajorPower = Winner;
    hex.SurprisePointsAvail = Points;
    return hex;
  }
  // German and British fighters meet over kLand; the step stands at its
  // first combat.
  void Fighters() {
    AirFlier(utFighter, fixture::Germany, kLand, 4);
    AirFlier(utFighter, fixture::UnitedKingdom, kLand, 3);
    ASSERT_TRUE(StartAirToAirStep(session()));
    session().airToAir->CurrentSelection = 1;
    session().airToAir->A2ACombatRound = 1;
  }
  TSpendSurpriseForm Form(TSurpriseSpendTypes Allowed) {
    game().Surprise.AllowedSpendTypes = Allowed;
    return TSpendSurpriseForm(session());
  }

  int opened = 0;
  TSurpriseSpendTypes offered = 0;
  std::function<void(TSpendSurpriseForm&)> buy;
};

// What the air-to-air moment offers, by points, round and what was asked
// before at the location.
TEST_F(SurpriseStep, TheAirToAirMomentOffersByPointsRoundAndWhatWasAsked) {
  struct TCase {
    const char* Name;
    std::uint8_t Points;
    std::uint8_t Round;
    bool AskedBefore;
    TSurpriseSpendTypes Offered;  // 0: the dialog does not open
  };
  const TSurpriseSpendTypes raiseLower = Types({ssIncreaseAirAir, ssDecreaseAirAir});
  const TCase cases[] = {
      {"1 point: nothing", 1, 1, false, 0},
      {"3 points in round 1: raise and lower, no avoid", 3, 1, false, raiseLower},
      {"4 points: avoid too", 4, 1, false, raiseLower | Types({ssAvoidCombat})},
      {"asked before at the location: nothing", 4, 1, true, 0},
      {"round 2: nothing", 4, 2, false, 0},
  };
  Fighters();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    session().surpriseHexes->Clear();
    TSurpriseHex& hex = Won(c.Points);
    hex.IncDecAirAirAsked = c.AskedBefore;
    session().airToAir->A2ACombatRound = c.Round;
    opened = 0;
    const std::int32_t before = Count("128");
    const bool goesOn = ProcessSurpriseWinner(session(), false);
    EXPECT_EQ(opened, c.Offered != 0 ? 1 : 0);
    EXPECT_EQ(goesOn, c.Offered == 0);
    if (c.Offered != 0) {
      EXPECT_EQ(offered, c.Offered);
    }
    // Avoiding is asked about when offered, or spent as nothing can be.
    EXPECT_EQ(game().CurrSurpriseHex->AvoidAsked, c.Offered == 0 || c.Points > 3);
    // Either way the combat goes on with 128: at once, or after 191.
    EXPECT_EQ(Count("128"), before + 1);
  }
}

TEST_F(SurpriseStep, AvoidingIsOfferedOncePerLocation) {
  Fighters();
  Won(6);
  ASSERT_FALSE(ProcessSurpriseWinner(session(), false));
  EXPECT_TRUE(offered & SpendTypeBit(ssAvoidCombat));
  // Another moment at the same location: avoid is not offered again.
  game().FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspAttack);
  ASSERT_FALSE(ProcessSurpriseWinner(session(), false));
  EXPECT_EQ(offered, Types({ssIncreaseColumn})) << "the initiating winner shifts its own fire";
}

// The spending goes out as one record 191 whose effect changes the hex,
// gives the decision back, and lets the air-to-air combat go on (128).
TEST_F(SurpriseStep, PurchasesTravelInRecord191AndOnlyItsEffectChangesTheHex) {
  Fighters();
  TSurpriseHex& hex = Won(5);
  game().ForceDeciderMP = false;
  SetDeciderGroup(session(), MajorSetOf(MC::mcGermany, MC::mcItaly));
  buy = [&hex](TSpendSurpriseForm& f) {
    f.SpendClick(ssIncreaseAirAir);
    f.SpendClick(ssDecreaseAirAir);
    EXPECT_EQ(hex.IncreaseAirAir, 0) << "the dialog keeps its purchases until it closes";
    EXPECT_EQ(hex.SurprisePointsAvail, 5);
  };
  ASSERT_FALSE(ProcessSurpriseWinner(session(), false));
  EXPECT_EQ(Count("191"), 1);
  EXPECT_EQ(hex.SurprisePointsAvail, 1);
  EXPECT_EQ(hex.IncreaseAirAir, 1);
  EXPECT_EQ(hex.DecreaseAirAir, 1);
  EXPECT_FALSE(hex.AvoidCombat);
  EXPECT_EQ(game().FDeciderMPGroup, MajorSetOf(MC::mcGermany, MC::mcItaly));
  EXPECT_EQ(Count("128"), 1);
  EXPECT_EQ(session().view.spendSurpriseForm, nullptr);
}

// The deciders a spending gives back: the game's deciding group, with this
// computer's power added when it decides here only while the whole game is
// played at this computer. Online each computer has a power of its own, and
// whether it decides may still hold from an earlier step: the two computers
// would give back different deciders.
TEST_F(SurpriseStep, TheDecidersGivenBackAddTheLocalPowerOnlyWhenOneComputerPlays) {
  struct TCase {
    const char* Name;
    std::uint8_t Mode;
    TMajorCountrySet Saved;
  };
  const TCase cases[] = {
      {"solitaire", 0, MajorSetOf(MC::mcGermany, MC::mcItaly)},
      {"hot seat", 1, MajorSetOf(MC::mcGermany, MC::mcItaly)},
      {"online", 2, MajorSetOf(MC::mcItaly)},
      {"by e-mail", 4, MajorSetOf(MC::mcItaly)},
  };
  game().FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspAttack);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    session().GRL().GameMode = c.Mode;
    session().surpriseHexes->Clear();
    Won(1);
    game().SetLocalMajorPower(major(MC::mcGermany));
    game().LocalDeciding = true;
    game().BypassDeciderMPGroup(MajorSetOf(MC::mcItaly));
    EXPECT_TRUE(ProcessSurpriseWinner(session(), false)) << "one point buys nothing";
    EXPECT_EQ(game().Surprise.SavedSurpriseDeciders, c.Saved);
  }
}

TEST_F(SurpriseStep, ALineWhosePointsDoNotAddUpIsRefused) {
  TSurpriseHex& hex = Won(5);
  const auto send = [this](std::vector<std::uint8_t> Purchases, std::uint8_t Used,
                           std::uint8_t Left, std::uint8_t Before) {
    TRL_NCSE r;
    r.Side = 0;
    r.Count = static_cast<std::uint8_t>(Purchases.size());
    r.Purchases = std::move(Purchases);
    r.UsedTotal = Used;
    r.Value2 = Left;
    r.Value3 = Before;
    MakeGRLRecord(session(), r, TGRLTransaction::New, true);
  };
  send({static_cast<std::uint8_t>(ssAvoidCombat)}, 4, 1, 9);  // more points than won
  send({static_cast<std::uint8_t>(ssAvoidCombat)}, 2, 3, 5);  // avoid costs 4
  send({12}, 2, 3, 5);                                          // no such purchase
  EXPECT_FALSE(hex.AvoidCombat);
  EXPECT_EQ(hex.SurprisePointsAvail, 5);
  EXPECT_TRUE(trace().Has("refused NCSE"));
}

TEST_F(SurpriseStep, TheDialogEnablesWhatIsOpenAffordableAndNotExcluded) {
  Won(3);
  TSpendSurpriseForm all = Form(0x1FF);
  EXPECT_FALSE(all.ButtonEnabled(ssAvoidCombat)) << "4 points needed";
  EXPECT_FALSE(all.ButtonEnabled(ssChooseCombatType));
  EXPECT_TRUE(all.ButtonEnabled(ssSelectTarget));
  EXPECT_TRUE(all.ButtonEnabled(ssIncreaseAA));
  TSpendSurpriseForm some = Form(Types({ssIncreaseAA}));
  EXPECT_FALSE(some.ButtonEnabled(ssDecreaseAA)) << "not open at this moment";

  game().CurrSurpriseHex->SurprisePointsAvail = 8;
  TSpendSurpriseForm f = Form(0x1FF);
  f.SpendClick(ssAvoidCombat);
  EXPECT_TRUE(f.Avoided());
  for (int t = 0; t < kSurpriseSpendTypeCount; ++t) {
    EXPECT_FALSE(f.ButtonEnabled(static_cast<TSurpriseSpendType>(t))) << t;
  }
  f.UndoLastClick();
  EXPECT_FALSE(f.Avoided());
  EXPECT_EQ(f.SurpPoints(), 8);
  EXPECT_TRUE(f.ButtonEnabled(ssAvoidCombat));
  EXPECT_TRUE(f.ButtonEnabled(ssIncreaseColumn));

  f.SpendClick(ssSelectTarget);
  EXPECT_FALSE(f.ButtonEnabled(ssSelectTarget)) << "a target is selected once";
  EXPECT_FALSE(f.ButtonEnabled(ssAvoidCombat)) << "only while nothing is bought";
  EXPECT_FALSE(f.ButtonEnabled(ssChooseCombatType));
  f.SpendClick(ssIncreaseColumn);
  f.SpendClick(ssDecreaseAA);
  // Undo Last takes the entry selected, not always the newest.
  f.SelectSpent(0);
  f.UndoLastClick();
  EXPECT_FALSE(f.TargetSelected());
  EXPECT_EQ(f.SpentTexts(), (std::vector<std::string>{"Increase Your Naval Combat Column",
                                                      "Decrease Opponent Anti-Aircraft Column"}));
  EXPECT_EQ(f.SelectedSpent(), 0);
  EXPECT_EQ(f.SurpPoints(), 4);
  f.UndoAllClick();
  EXPECT_TRUE(f.Spent().empty());
  EXPECT_EQ(f.SurpPoints(), 8);
  EXPECT_FALSE(f.UndoEnabled());
}

// Sea area 3's combat: German and British cruisers, the Axis initiating.
class SurpriseInNavalCombat : public SurpriseStep {
 protected:
  void SetUp() override {
    SurpriseStep::SetUp();
    for (const auto& [country, at] : {std::pair{fixture::Germany, TSmallPoint{38, 61}},
                                      std::pair{fixture::UnitedKingdom, TSmallPoint{41, 60}}}) {
      TNavalUnit* ship = Ship(utCruiser, country, at);
      ship->SetAttack(4);
    }
    game().BypassPhase(TPhase::pNavalCombatA);
    NavalCombats(session()).Add(std::make_unique<TNavalCombatHex>(
        session(), session().seaAreas->GetItem(kSeaArea), false, 0));
    game().CurrNavalCombatID = 0;
    combat = CurrNavalCombat(session());
    combat->CombatType = TNavalCombatType::ncSurface;
    combat->SurfaceFactors = {20, 12};
    combat->Ships = {3, 2};
    SelectSurpriseHex(session(), TSmallPoint::FromPacked(combat->Location()));
    game().CurrSurpriseHex->WinningMajorPower = MC::mcGermany;
    game().CurrSurpriseHex->SurprisePointsAvail = 8;
  }
  void At(TNavalCombatSubPhase Sub) { game().FNCSubPhase = static_cast<std::uint8_t>(Sub); }
  TNavalCombatHex* combat = nullptr;
};

TEST_F(SurpriseInNavalCombat, ColumnPurchasesPreviewEachSidesFire) {
  At(TNavalCombatSubPhase::NCspSurfaceA);
  TSpendSurpriseForm f = Form(Types({ssIncreaseColumn, ssDecreaseColumn}));
  EXPECT_EQ(f.OriginalResult, FormatNavalResult(GetCombatTableResultMixed(20, 2, 0)));
  f.SpendClick(ssIncreaseColumn);
  f.SpendClick(ssIncreaseColumn);
  f.SpendClick(ssDecreaseColumn);
  // The winning Axis fires 2 rows up, the Allied answer 1 row down.
  EXPECT_EQ(f.CurrentResult, FormatNavalResult(GetCombatTableResultMixed(20, 2, 2)));
  EXPECT_EQ(f.ExpectedAlliedLosses, f.CurrentResult);
  EXPECT_EQ(f.CurrentResultTarget, TSides::sdAllied);
  EXPECT_EQ(f.ExpectedAxisLosses, FormatNavalResult(GetCombatTableResultMixed(12, 3, -1)));

  // Applied through 191, the same shifts stand in the hex.
  shell().dialogFakes[TSpendSurpriseForm::kDialogNumber] = [this] {
    TSpendSurpriseForm& form = *session().view.spendSurpriseForm;
    form.SpendClick(ssIncreaseColumn);
    form.SpendClick(ssIncreaseColumn);
    form.SpendClick(ssDecreaseColumn);
    form.OKClick();
    return 1;
  };
  ASSERT_FALSE(ProcessSurpriseWinner(session(), false));
  EXPECT_EQ(game().CurrSurpriseHex->ColumnShiftWinner, 2);
  EXPECT_EQ(game().CurrSurpriseHex->ColumnShiftLoser, -1);
  EXPECT_TRUE(game().NavalCombatStepReady) << "the fire step runs again with the shifts";
}

TEST_F(SurpriseInNavalCombat, AWinnerInTheTopSurfaceRowCannotShiftUp) {
  At(TNavalCombatSubPhase::NCspSurfaceA);
  combat->SurfaceFactors = {240, 12};
  EXPECT_TRUE(Form(Types({ssIncreaseColumn})).ButtonEnabled(ssIncreaseColumn));
  combat->SurfaceFactors = {241, 12};
  EXPECT_FALSE(Form(Types({ssIncreaseColumn})).ButtonEnabled(ssIncreaseColumn));
}

TEST_F(SurpriseInNavalCombat, AvoidingEndsTheCombatThroughTheSidesAcknowledgement) {
  At(TNavalCombatSubPhase::NCspSurprise);
  buy = [](TSpendSurpriseForm& f) { f.SpendClick(ssAvoidCombat); };
  ASSERT_FALSE(ProcessSurpriseWinner(session(), false));
  EXPECT_TRUE(opened);
  EXPECT_EQ(offered, Types({ssChooseCombatType, ssAvoidCombat}));
  bool told = false;
  for (const auto& m : messages().Shown()) told |= m.text == "The naval combat was avoided.";
  EXPECT_TRUE(told);
  EXPECT_EQ(Count("196"), 1);
  EXPECT_EQ(CurrNavalCombat(session()), nullptr) << "finished from the surprise subphase";
}

TEST_F(SurpriseStep, APortAttackPreviewReadsTwoRowsDownForTwoIncreases) {
  game().FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspAttack);
  TAirUnit* bomber = AirFlier(utLandAir, fixture::Germany, kLand, 1);
  bomber->SetAirSea(6);
  bomber->SetRole(TAirRole::rBomber);
  Ship(utCruiser, fixture::UnitedKingdom, kLand);
  Ship(utBattleship, fixture::UnitedKingdom, kLand);
  Won(6);
  TSpendSurpriseForm f = Form(Types({ssIncreaseColumn}));
  const std::int32_t factors = static_cast<std::int32_t>(bomber->CurrAirSea());
  EXPECT_EQ(f.OriginalResult, FormatNavalResult(GetCombatTableResultClamped(factors, 2, 0)));
  f.SpendClick(ssIncreaseColumn);
  f.SpendClick(ssIncreaseColumn);
  EXPECT_EQ(f.CurrentResult, FormatNavalResult(GetCombatTableResultClamped(factors, 2, 2)));
  EXPECT_NE(f.CurrentResult, f.OriginalResult);
  EXPECT_EQ(f.ExpectedAxisLosses, "None");
  EXPECT_EQ(f.ExpectedAlliedLosses, f.CurrentResult);
}

}  // namespace surprise_step_test
}  // namespace veltrana::testing
