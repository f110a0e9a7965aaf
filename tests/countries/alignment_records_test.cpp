// The alignment and force-pool records: the special Polish units (the
// Commonwealth's computer picks them and its records travel; record 509
// once a game), the interned Allied units (508, made alike on every
// computer and never sent), a minor aligned in the alignment subphase of
// the declarations of war (109) and the messages of 98, 104 and 107.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "countries/alignment_records.h"
#include "countries/country_state.h"
#include "countries/political_state.h"
#include "game/game_subphases.h"
#include "phases/impulse_fixture.h"
#include "game/phase_obj.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_liberation_claims.h"
#include "recordlog/records_turn.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/unit_stack.h"

namespace veltrana::testing {
namespace alignment_records_test {

using MC = TMajorCountries;

// The constructor is given no session, so callers open a SessionScope first and make one unit per
// computer. BeenConquered is set by hand because no conquest is played out here.
TLandUnit* ConqueredPolish(TUnitType Type) {
  auto* unit = new TLandUnit("Pol", false, fixture::Poland, Type, 1939);
  unit->BeenConquered = true;
  return unit;
}

// Counts the lines this computer has sent whose first field is exactly kind. rfind from position 0
// is a prefix test, and the added comma keeps "38" from also matching a line that begins with
// "380,".
std::int64_t SentOfKind(Computer& c, const std::string& kind) {
  return std::count_if(c.transport().sent.begin(), c.transport().sent.end(),
                       [&](const std::string& line) { return line.rfind(kind + ",", 0) == 0; });
}

// Anna (the Axis) on a, Ben (the Allies, master) on b.
void BuildGame(TwoComputers& net) {
  // Both computers build the same game; they differ only in the last argument, 0 on a and 1 on b.
  net.SameGame([&net](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    return 0;
  });
}

TEST(PolishUnitsOnTwoComputers, TheCommonwealthsPicksTravelAndASecondRecordChangesNothing) {
  TwoComputers net;
  BuildGame(net);
  // Index 0 holds Anna's copy and index 1 Ben's. The computers share no unit objects, so each
  // effect has to be checked on both copies.
  TLandUnit* motorized[2]{};
  TLandUnit* mechanized[2]{};
  TLandUnit* infantry[2]{};
  for (int i = 0; i < 2; ++i) {
    Computer& c = i == 0 ? net.a : net.b;
    SessionScope scope(c.session);
    motorized[i] = ConqueredPolish(TUnitType::utMotorized);
    mechanized[i] = ConqueredPolish(TUnitType::utMechanized);
    infantry[i] = ConqueredPolish(TUnitType::utInfantry);
  }
  // The digests must agree before anything is sent; otherwise a difference found later could come
  // from the setup instead of the records.
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    // Only Ben's computer makes the picks. Anna's copies can change only through what Settle
    // brings over, which is what the loop below checks.
    SessionScope scope(net.b.session);
    AddPolishUnitsToForcePool(net.b.session);
  }
  net.Settle();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "Anna's computer" : "Ben's computer");
    for (const TLandUnit* unit : {motorized[i], mechanized[i]}) {
      EXPECT_EQ(unit->Country(), fixture::Commonwealth);
      EXPECT_TRUE(unit->InForcePool);
    }
    // The infantry was conquered just like the other two and differs only in type, so it shows
    // that the pick goes by unit type and does not sweep up every conquered Polish unit.
    EXPECT_EQ(infantry[i]->Country(), fixture::Poland);
    EXPECT_FALSE(infantry[i]->InForcePool);
  }
  net.OnBoth([](Computer& c) { EXPECT_TRUE(c.session.Game()->Political.PolishUnitsAdded); });
  // The news appears once and only at Anna's computer; Ben's, which made the picks, shows nothing.
  ASSERT_EQ(net.a.messages().Shown().size(), 1u);
  EXPECT_EQ(net.a.messages().Shown().front().text,
            "The Commonwealth added special Polish units to its force pool.");
  EXPECT_TRUE(net.b.messages().Shown().empty());
  const std::uint64_t digest = TwoComputers::Digest(net.a);
  EXPECT_EQ(digest, TwoComputers::Digest(net.b));

  // Once a game: neither another addition nor a second record changes a thing.
  {
    SessionScope scope(net.b.session);
    // The expectation above does not stop the test when it fails, so the flag is set here again to
    // make the once-a-game check stand by itself.
    net.b.session.Game()->Political.PolishUnitsAdded = true;
    // Back under Poland, the unit would be a candidate again, so a call that ignored the flag
    // would show by turning it to the Commonwealth.
    motorized[1]->SetCountry(fixture::Poland);
    AddPolishUnitsToForcePool(net.b.session);
    EXPECT_EQ(motorized[1]->Country(), fixture::Poland);
    // Ben's copy alone was changed, with no record, so it is put back before the two computers are
    // compared.
    motorized[1]->SetCountry(fixture::Commonwealth);
    // Writing the record directly goes round the check made by AddPolishUnitsToForcePool, so here
    // the record's own effect has to leave things alone. Anna's message count staying at 1 shows
    // that it did.
    MakeGRLRecord(net.b.session, TRL_OcUA{}, TGRLTransaction::New, false);
  }
  net.Settle();
  EXPECT_EQ(net.a.messages().Shown().size(), 1u);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

TEST(InternedUnitsOnTwoComputers, EveryComputerMovesThemAndSendsNothing) {
  TwoComputers net;
  BuildGame(net);
  net.OnBoth([](Computer&) {
    for (int i = 0; i < 2; ++i) {
      auto* unit = new TLandUnit("Int", false, fixture::UnitedKingdom, TUnitType::utInfantry, 1939);
      unit->MoveToInternmentPool();
    }
  });
  {
    SessionScope scope(net.b.session);
    // The record is made on Ben's computer alone, yet both internment pools must end empty with
    // the two units in each force pool, and without a line of kind 38 leaving either computer.
    MakeGRLRecord(net.b.session, TRL_OcPF{}, TGRLTransaction::New, false);
  }
  net.Settle();
  net.OnBoth([](Computer& c) {
    EXPECT_EQ(c.session.unitStacks->InternmentStack->Count(), 0);
    std::int32_t pooled = 0;
    const TUnitStack& pool = *c.session.unitStacks->ForcePoolStack;
    for (std::int32_t i = 0; i < pool.Count(); ++i) {
      // Counting by country leaves out other units in the pool; each match adds 1.
      pooled += pool.GetItem(i)->Country() == fixture::UnitedKingdom;
    }
    EXPECT_EQ(pooled, 2);
  });
  EXPECT_EQ(SentOfKind(net.b, "38"), 0);
  EXPECT_EQ(SentOfKind(net.a, "38"), 0);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

class AlignmentRecords : public ImpulseTest {
 protected:
  void SetUp() override {
    Build(0);
    spain = session().countries->AllCountries.GetItem(fixture::Spain)->AsMinorCountry();
    game().BypassPhase(TPhase::pDeclareWar);
    TPhaseObj* dow = game().PhaseObject(TPhase::pDeclareWar);
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      dow->SetCurrentSubPhase(static_cast<MC>(mc),
                              static_cast<std::uint8_t>(TDOWSubPhase::DspAlignMinor));
    }
    // Two powers are left to decide, so a test can tell Germany alone being removed from the whole
    // set being cleared.
    game().NeedToDecideMajorPowers = MajorSetOf(MC::mcGermany, MC::mcItaly);
    game().FLocalMajorPower = major(MC::mcGermany);
  }
  // Germany gains Spain in both cases. Attacked false is the choice made in the alignment
  // subphase, true an alignment that comes out of a declaration of war.
  void Align(bool Attacked) {
    TRL_AMin record;
    record.CNum = fixture::Germany;
    record.CNum2 = fixture::Spain;
    record.CNum3 = fixture::Italy;
    record.InDeclarationWalk = Attacked;
    MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  }
  TMinorCountry* spain = nullptr;
};

// Germany's choice is spent: it leaves the deciders, so Germany and Italy become Italy alone.
// Spain has no units here and is therefore not put on the setup list.
TEST_F(AlignmentRecords, AnAlignmentOfTheSubphaseUsesThePowersTurnAndAMinorWithoutUnitsSetsUpNothing) {
  Align(false);
  EXPECT_EQ(major(MC::mcGermany)->GetRelations(fixture::Spain), TRelations::crAligned);
  EXPECT_TRUE(game().AlignUsed[static_cast<std::size_t>(MC::mcGermany)]);
  EXPECT_EQ(game().NeedToDecideMajorPowers, MajorSetOf(MC::mcItaly));
  EXPECT_FALSE(major(MC::mcGermany)->MinorsToSetup.test(fixture::Spain));
}

// A single unit in the force pool is enough to put Spain on Germany's setup list. As the alignment
// came from an attack, Germany keeps its own choice and stays among the deciders.
TEST_F(AlignmentRecords, AnAttackedMinorWithUnitsIsSetUpAndLeavesTheDecidersAlone) {
  auto* unit = new TLandUnit("Spa", false, fixture::Spain, TUnitType::utInfantry, 1939);
  unit->MoveToForcePool();
  Align(true);
  EXPECT_EQ(major(MC::mcGermany)->GetRelations(fixture::Spain), TRelations::crAligned);
  EXPECT_TRUE(major(MC::mcGermany)->MinorsToSetup.test(fixture::Spain));
  EXPECT_FALSE(game().AlignUsed[static_cast<std::size_t>(MC::mcGermany)]);
  EXPECT_EQ(game().NeedToDecideMajorPowers, MajorSetOf(MC::mcGermany, MC::mcItaly));
}

TEST_F(AlignmentRecords, ALineNamingNoMinorCountryChangesNothing) {
  TRL_AMin record;
  record.CNum = fixture::Germany;
  record.CNum2 = fixture::Italy;  // a major power
  MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  EXPECT_EQ(game().NeedToDecideMajorPowers, MajorSetOf(MC::mcGermany, MC::mcItaly));
  EXPECT_FALSE(game().AlignUsed[static_cast<std::size_t>(MC::mcGermany)]);
}

// One record and the exact message it must show. The name becomes part of the test's name, so it
// has to be unique and made of letters, digits or underscores.
struct MessageCase {
  const char* name;
  std::function<void(Session&)> write;
  const char* text;
};

class AlignmentMessages : public ImpulseTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(AlignmentMessages, AreShown) {
  Build(0);
  GetParam().write(session());
  // This has to stop the test, since back() on an empty list is undefined. Only the newest message
  // is compared, so earlier ones do no harm.
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_EQ(messages().Shown().back().text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Records, AlignmentMessages,
    ::testing::Values(
        MessageCase{"USFailed",
                    [](Session& s) {
                      TRL_DOWN r;
                      r.CNum = fixture::Germany;
                      MakeGRLRecord(s, r, TGRLTransaction::New, false);
                    },
                    "United States failed to declare war on Germany."},
        MessageCase{"Reserves",
                    [](Session& s) {
                      TRL_CRes r;
                      r.CNum = fixture::USSR;
                      MakeGRLRecord(s, r, TGRLTransaction::New, false);
                    },
                    "USSR called out its reserves."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace alignment_records_test
}  // namespace veltrana::testing
