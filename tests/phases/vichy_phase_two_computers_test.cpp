// The Vichy phase on two computers: Anna (Germany, Italy, Japan) on a, Ben
// (the Allies, the master) on b. German and Italian infantry stand in Paris,
// in supply;
// a French battleship lies off Spain, so every group's threshold rises by
// two. Germany declines, Italy installs Vichy France: its computer alone
// rolls and writes the groups' records, every computer installs it alike,
// and France's new home is asked on Ben's computer.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/vichy_form.h"
#include "countries/vichy_installation.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/vichy_phase.h"
#include "support/game_fixture.h"
#include "support/scripted_player.h"
#include "support/shared_game_text.h"
#include "support/text_difference.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/named_places.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace vichy_phase_two_computers_test {

using MC = TMajorCountries;
using enum TVichySubPhase;

constexpr TCountryID kFrance = 13, kVichyFrance = 8, kSpain = 5, kGermany = 2, kItaly = 4;
constexpr TSmallPoint kParis{30, 20};
constexpr TSmallPoint kVichy{31, 22};
constexpr TSmallPoint kOffSpain{40, 20};

// The phase after it only begins.
class TLiberationBegins : public TPhaseObj {
 public:
  TLiberationBegins() : TPhaseObj(TPhase::pLiberation) {}
  void Initialize() override {}
};

void SetPlace(Session& s, std::string_view Name, TSmallPoint Hex) {
  for (std::size_t i = 0; i < TNamedPlaces::kCount; ++i) {
    if (TNamedPlaces::kNames[i] == Name) s.map->NamedPlaces->Hexes[i] = Hex;
  }
}

void Land(Session& s, TSmallPoint Hex, TCountryID Country, TCountryID Controller) {
  s.map->SetTerrain(Hex.x, Hex.y, TTerrainTypes::teClear);
  s.map->SetHexCountryID(Hex.x, Hex.y, Country);
  s.map->SetCityPortLabel(Hex.x, Hex.y, -1);
  s.map->SetHexControlID(Hex.x, Hex.y, Controller);
}

void BuildGame(Computer& c, std::int32_t local, bool usAtWar) {
  Session& s = c.session;
  SessionScope scope(s);
  BuildTwoPlayerGame(c, 2, local);
  s.seaAreas = std::make_unique<TSeaAreaTable>();
  s.map = std::make_unique<TMap>();
  s.map->Bind(s.countries.get(), s.seaAreas.get());
  s.countries->MapSeam = s.map.get();
  s.map->NamedPlaces = std::make_unique<TNamedPlaces>();
  s.gameUnits = std::make_unique<TUnitTable>();
  CreateUnitStacks(s);
  CreateMovingStacks(s);
  s.setup.legalMajorCountries =
      static_cast<TMajorCountrySet>(0x1FF & ~MajorSetOf(MC::mcVichyFrance));
  TKROVGame& game = *s.Game();
  game.BypassDate(TDate(TTurn::tMayJun, 1940));
  game.BypassPhase(TPhase::pEndOfAction);
  game.FDeciderP = s.players->GetItem(0);
  game.ReplacePhaseObject(TPhase::pLiberation, std::make_unique<TLiberationBegins>());
  Land(s, kParis, kFrance, kFrance);
  Land(s, kVichy, kVichyFrance, kFrance);
  Land(s, kOffSpain, kSpain, kSpain);
  SetPlace(s, "Paris", kParis);
  SetPlace(s, "Vichy", kVichy);
  // Two Italian infantry and one German: Italy's units hold Paris.
  for (TCountryID power : {kGermany, kItaly, kItaly}) {
    auto* infantry = new TLandUnit("Inf", false, power, TUnitType::utInfantry, 1939);
    infantry->MoveInto({TUnitPlacement::upOnMap, kParis.x, kParis.y, TTurn::tJanFeb}, false);
    infantry->SetSupplyStatus(TSupplyStatus::ussInSupply);
  }
  auto* battleship = new TNavalUnit("Richelieu", kFrance, TUnitType::utBattleship, 1939);
  battleship->MoveInto({TUnitPlacement::upOnMap, kOffSpain.x, kOffSpain.y, TTurn::tJanFeb}, false);
  if (usAtWar) {
    s.countries->Major(MC::mcUnitedStates)->SetRelations(kGermany, TRelations::crWar);
  }
}

class VichyPhaseOnTwoComputers : public ::testing::Test {
 protected:
  void Build(bool usAtWar) {
    BuildGame(net.a, 0, usAtWar);
    BuildGame(net.b, 1, usAtWar);
    net.GoOnline();
    // As the program's control step does, a waiting computer applies the
    // lines it has received.
    for (Computer* c : {&net.a, &net.b}) {
      c->events().AddPump([c] {
        if (TwoComputers::Waiting(*c) <= 0) return false;
        TwoComputers::Step(*c);
        return true;
      });
      c->transport().sent.clear();
    }
  }
  static TKROVGame& Game(Computer& c) { return *c.session.Game(); }

  // Steps both computers until Done says so, comparing the games whenever
  // neither has a line waiting.
  template <class Done>
  void RunUntil(Done&& done, const std::string& when) {
    for (int i = 0; i < 400 && !done(); ++i) {
      for (Computer* c : {&net.b, &net.a}) {
        TwoComputers::Step(*c);
        if (TwoComputers::Waiting(net.a) + TwoComputers::Waiting(net.b) == 0 &&
            !Game(net.a).PhaseChanging && !Game(net.b).PhaseChanging) {
          EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
              << when << FirstDifference(SharedTextOf(net.a), SharedTextOf(net.b), "a", "b");
        }
      }
    }
    EXPECT_TRUE(done()) << when;
  }

  void EnterVichyPhase() {
    SessionScope scope(net.b.session);
    ASSERT_TRUE(IsMasterComputer(net.b.session));
    Game(net.b).SetPendingPhase(TPhase::pVichy);
  }

  static std::vector<std::string> Lines(Computer& c, const std::string& kind) {
    std::vector<std::string> lines;
    for (const std::string& line : c.transport().sent) {
      if (line.rfind(kind + ",", 0) == 0) lines.push_back(line);
    }
    return lines;
  }

  TwoComputers net;
};

// Germany says no and Italy yes; with M = 2 the groups of threshold 9 or
// more go Vichy without a die, Madagascar, Asia, Equatorial Africa (on a
// 4) and the Pacific roll, and the Pacific group, the only one gone Free
// French, is turned Vichy by a second record. Dialog 39 shows the rolls;
// France, with no country to go to, gets no new home; the phase moves on.
TEST_F(VichyPhaseOnTwoComputers, ItalyInstallsVichyFranceAlikeOnBothComputers) {
  Build(false);
  net.a.messages().ExpectYesNo("vichy.establish", false);
  net.a.messages().ExpectYesNo("vichy.establish", true);
  net.a.session.view.options.PickDice = true;
  for (int roll : {3, 2, 4, 7}) net.a.messages().ExpectNumber("dice.number", roll);
  std::vector<std::array<std::string, 4>> rows;
  net.a.shell().dialogFakes[TVichyForm::kDialogNumber] = [&] {
    rows = net.a.session.view.vichyForm->Rows;
    return 1;
  };
  EnterVichyPhase();
  RunUntil([&] {
    return Game(net.a).VichyFranceController != nullptr && Game(net.b).VichyFranceController != nullptr &&
           Game(net.a).VichySubPhase > vspControl && Game(net.b).VichySubPhase > vspControl;
  }, "the installation");

  EXPECT_EQ(net.a.messages().PendingAnswers(), 0u);
  EXPECT_EQ(net.b.messages().Asked().size(), 0u) << "Ben is asked nothing about the formation";
  const auto& texts = net.a.messages().questionTexts;
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0], "Establish a Vichy government in France (Germany)?");
  EXPECT_EQ(texts[1], "Establish a Vichy government in France (Italy)?");

  const std::vector<std::string> groups = Lines(net.a, "465");
  ASSERT_EQ(groups.size(), 10u);
  EXPECT_TRUE(Lines(net.b, "465").empty()) << "only the installing computer rolls";
  // Roll, modifier, group, goes Vichy ("-1" true, "0" false), after the
  // four fields of the header.
  const auto fields = [](const std::string& line) {
    std::size_t at = 0;
    for (int header = 0; header < 4; ++header) at = line.find(',', at) + 1;
    return line.substr(at);
  };
  EXPECT_EQ(fields(groups[0]), "0,2,1,-1");  // Morocco: 10 + 2 > 10, no die
  EXPECT_EQ(fields(groups[4]), "3,2,5,-1");  // Madagascar rolled 3 < 10
  EXPECT_EQ(fields(groups[6]), "4,2,7,-1");  // Equatorial Africa: 4 < 5
  EXPECT_EQ(fields(groups[7]), "7,2,8,0");   // the Pacific: 7, Free French
  EXPECT_EQ(fields(groups[8]), "0,2,9,-1");
  EXPECT_EQ(fields(groups[9]), "0,2,8,-1");  // the Pacific's second record
  ASSERT_EQ(Lines(net.a, "463").size(), 1u);
  EXPECT_EQ(Lines(net.a, "116").size(), 2u);

  for (Computer* c : {&net.a, &net.b}) {
    SCOPED_TRACE(c == &net.a ? "a" : "b");
    TKROVGame& game = Game(*c);
    EXPECT_EQ(game.VichyFranceController, c->session.countries->Major(MC::mcItaly));
    for (std::size_t g = 0; g <= static_cast<std::size_t>(TVichyGroup::vgOther); ++g) {
      EXPECT_TRUE(game.VichyControl[g]) << g;
    }
    EXPECT_EQ(c->session.map->HexControlID(kParis.x, kParis.y), kItaly) << "the Italian unit holds Paris";
    EXPECT_EQ(c->session.map->HexControlID(kVichy.x, kVichy.y), kVichyFrance);
    EXPECT_NE(std::find(c->shell().gameDialogs.begin(), c->shell().gameDialogs.end(), 39),
              c->shell().gameDialogs.end());
  }
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], (std::array<std::string, 4>{"Morocco, Algeria and Tunisia", "Vichy France", "0",
                                                 "... < 12"}));
  EXPECT_EQ(rows[6], (std::array<std::string, 4>{"French Equatorial Africa", "Vichy France", "4",
                                                 "... < 5"}));
  EXPECT_EQ(rows[8][0], "other minor countries and territories");
}

// With the United States at war with Germany nobody is asked and the phase
// ends on both computers.
TEST_F(VichyPhaseOnTwoComputers, NoQuestionWhileTheUnitedStatesFightsGermany) {
  Build(true);
  EnterVichyPhase();
  RunUntil([&] {
    return Game(net.a).Phase() == TPhase::pLiberation && Game(net.b).Phase() == TPhase::pLiberation;
  }, "the phase's end");
  EXPECT_TRUE(net.a.messages().Asked().empty());
  EXPECT_TRUE(net.b.messages().Asked().empty());
  EXPECT_EQ(Game(net.a).VichyFranceController, nullptr);
}

}  // namespace vichy_phase_two_computers_test
}  // namespace veltrana::testing
