// What a counter draws, as the recording painter keeps it: the land symbol's
// colours of elites, Communist Chinese and Polish units of the United
// Kingdom, the factor texts, the name cut to the counter, what the lower
// resolutions and the smallest zooms leave out; the air and naval factors,
// the aircraft's and ships' name lines; nothing while the game quits.

#include <gtest/gtest.h>

#include <algorithm>

#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "mapview/counter_drawing.h"
#include "support/recording_painter.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/stack_fixture.h"

namespace veltrana::testing {
namespace {

class CounterDrawingTest : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    SetPhase(TPhase::pLandMovement);
    canvas.Metrics = SetCounterDrawMetrics(4, 3, canvas.Metrics);
    canvas.Countries = session().countries.get();
    // Corps, not armies.
    Sub(fixture::Germany).UseArmyInfantry = false;
  }
  TSubCountry& Sub(TCountryID id) { return *country(id)->AsSubCountry(); }
  TLandUnit* Land(TUnitType type, TCountryID c = fixture::Germany, const char* name = "Inf") {
    auto* u = new TLandUnit(name, false, c, type, 1941);
    Place(*u, kLand);
    return u;
  }
  std::vector<std::string> Draw(const TUnit& U) {
    painter.Clear();
    U.Draw(canvas, 0, 0);
    return painter.Texts();
  }
  // The symbol: the fill under it (its fore colour) and its brush (back).
  std::pair<TColor, TColor> SymbolColours(const std::string& picture) const {
    const auto& ops = painter.ops;
    for (std::size_t i = 0; i < ops.size(); ++i) {
      if (ops[i].kind == PaintOp::BrushPicture && ops[i].name == picture && i > 0 &&
          ops[i - 1].kind == PaintOp::Fill) {
        return {ops[i - 1].colour, ops[i].colour};
      }
    }
    ADD_FAILURE() << "no symbol " << picture;
    return {};
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
  }

  RecordingPainter painter;
  TUnitCanvas canvas{painter, nullptr};
};

TEST_F(CounterDrawingTest, TheLandSymbolTakesTheColoursItsUnitCallsFor) {
  Sub(fixture::Germany).LandIconFColor = 0x202020;
  Sub(fixture::Germany).LandIconBColor = 0xC0C0C0;
  TLandUnit* elite = Land(TUnitType::utInfantry);
  elite->SetElite(true);
  Draw(*elite);
  EXPECT_EQ(SymbolColours("Symbol Infantry"), std::make_pair(0x202020, 0xFFFFFF));
  // A Communist Chinese elite keeps its colours: the back is Japan's.
  major(TMajorCountries::mcJapan)->UnitColor = 0x00AAFF;
  Sub(fixture::CommunistChina).LandIconFColor = 0x0000FF;
  TLandUnit* chinese = Land(TUnitType::utInfantry, fixture::CommunistChina);
  chinese->SetElite(true);
  Draw(*chinese);
  EXPECT_EQ(SymbolColours("Symbol Infantry"), std::make_pair(0x0000FF, 0x00AAFF));
  // A Polish unit of the United Kingdom takes Poland's symbol colours.
  Sub(fixture::Poland).LandIconFColor = 0x0000C0;
  Sub(fixture::Poland).LandIconBColor = 0xF0F0F0;
  TLandUnit* polish = Land(TUnitType::utInfantry, fixture::UnitedKingdom);
  polish->ForceSourceCountry(fixture::Poland);
  Draw(*polish);
  EXPECT_EQ(SymbolColours("Symbol Infantry"), std::make_pair(0x0000C0, 0xF0F0F0));
}

TEST_F(CounterDrawingTest, TheFactorLineByKindOfUnit) {
  TLandUnit* hq = Land(TUnitType::utInfantryHQ);
  hq->SetCombat(2);
  hq->SetReorg(3);
  hq->SetMove(4);
  EXPECT_TRUE(Has(Draw(*hq), "2(3)4"));
  TLandUnit* artillery = Land(TUnitType::utArtillery);
  artillery->SetCombat(3);
  artillery->SetMove(2);
  const auto texts = Draw(*artillery);
  ASSERT_NE(painter.FindPicture("Box Bombardment"), nullptr);
  const auto at = std::find(texts.begin(), texts.end(), "3");
  ASSERT_NE(at, texts.end());
  ASSERT_LT(at + 2, texts.end());
  EXPECT_EQ(*(at + 1), "-");
  EXPECT_EQ(*(at + 2), "2");
  TLandUnit* corps = Land(TUnitType::utInfantry);
  corps->SetCombat(4);
  corps->SetMove(3);
  const auto corpsTexts = Draw(*corps);
  EXPECT_TRUE(Has(corpsTexts, "4-3"));
  EXPECT_TRUE(Has(corpsTexts, "XXX"));
}

TEST_F(CounterDrawingTest, ANameTooLongForTheCounterEndsInAPeriod) {
  TLandUnit* u = Land(TUnitType::utInfantry, fixture::Germany, "Grossdeutschland Panzerkorps");
  Draw(*u);
  const auto turned = painter.Of(PaintOp::TextUp);
  ASSERT_EQ(turned.size(), 1u);
  const std::string& name = turned[0].name;
  EXPECT_EQ(name.back(), '.');
  EXPECT_EQ(name.rfind("Grossdeut", 0), 0u);
  EXPECT_LE(painter.TextExtent(name, turned[0].font).Width, canvas.Metrics.CounterSize - 6);
  // A short name stands whole.
  TLandUnit* shortName = Land(TUnitType::utInfantry, fixture::Germany, "2nd");
  Draw(*shortName);
  EXPECT_EQ(painter.Of(PaintOp::TextUp).at(0).name, "2nd");
}

TEST_F(CounterDrawingTest, BelowTheHighResolutionNoNameSizeMarkOrReserveLetter) {
  TLandUnit* u = Land(TUnitType::utInfantry);
  u->SetReserve(TLandReserve::lrReserve);
  auto texts = Draw(*u);
  EXPECT_TRUE(Has(texts, "XXX"));
  EXPECT_TRUE(Has(texts, "R"));
  EXPECT_EQ(painter.Of(PaintOp::TextUp).size(), 1u);
  for (TUnitResolution r : {TUnitResolution::urLow, TUnitResolution::urMedium}) {
    canvas.Resolution = r;
    texts = Draw(*u);
    EXPECT_FALSE(Has(texts, "XXX"));
    EXPECT_FALSE(Has(texts, "R"));
    EXPECT_TRUE(painter.Of(PaintOp::TextUp).empty());
    EXPECT_TRUE(Has(texts, "0-0"));
  }
}

TEST_F(CounterDrawingTest, TooSmallForItsTextsACounterShowsItsFaceAndCircles) {
  TLandUnit* u = Land(TUnitType::utInfantry);
  u->SetDisrupted(true);
  // Zoom level 0: a map counter of 12 pixels.
  canvas.ZoomFactor = 25;
  EXPECT_TRUE(Draw(*u).empty());
  EXPECT_NE(painter.FindPicture("Symbol Infantry"), nullptr);
  EXPECT_GE(painter.Of(PaintOp::RoundRect).size(), 3u);  // shadow, face, a circle
  // Zoom level 4: the factors and the name can be read.
  canvas.ZoomFactor = 125;
  EXPECT_TRUE(Has(Draw(*u), "0-0"));
  // Every set's every font is readable at its own size.
  for (const auto& [mode, scale] : {std::pair{1, 4}, {1, 5}, {1, 3}, {2, 0}, {4, 3}}) {
    const TCounterMetrics m = SetCounterDrawMetrics(mode, scale, {});
    TUnitCanvas viewer(painter, nullptr);
    for (int size : {m.FactorFontHigh, m.SmallFontSize, m.AirFontHigh, m.AirNameSmall,
                     m.NavalFontHigh, m.NavalNameFont, m.NavalSmallFont, m.CaptionFontSmall,
                     m.ReserveFontSize, m.SymbolLetterFontSize, m.CountFontSize}) {
      EXPECT_TRUE(viewer.Legible(size)) << m.CounterSize << " " << size;
    }
  }
}

TEST_F(CounterDrawingTest, NothingIsDrawnWhileTheGameQuitsOrHasNoPhase) {
  TLandUnit* u = Land(TUnitType::utInfantry);
  for (TPhase phase : {TPhase::pQuit, TPhase::pNone}) {
    SetPhase(phase);
    Draw(*u);
    EXPECT_TRUE(painter.ops.empty());
  }
}

TEST_F(CounterDrawingTest, AirFactorsAndRange) {
  auto* fighter = new TAirUnit("Me 109", 1939, TUnitType::utFighter, fixture::Germany);
  Place(*fighter, kLand);
  fighter->SetAirAir(3);
  fighter->SetRange(5);
  fighter->SetNoIntercept(true);
  EXPECT_TRUE(Has(Draw(*fighter), "*"));
  fighter->SetNoAttack(true);
  EXPECT_TRUE(Has(Draw(*fighter), "(3)"));
  // Flying as a bomber its range is halved on land, not in the naval air
  // phase.
  fighter->SetRole(TAirRole::rBomber);
  EXPECT_TRUE(Has(Draw(*fighter), "3"));
  EXPECT_NE(painter.FindPicture("Box Bomber"), nullptr);
  SetPhase(TPhase::pNavalAir);
  EXPECT_TRUE(Has(Draw(*fighter), "5"));
  SetPhase(TPhase::pLandMovement);
  // A temporary carrier plane: a quarter of its strategic factor, half its
  // tactical one.
  auto* plane = new TAirUnit("Akagi", 1939, TUnitType::utCarrierAir, fixture::Japan);
  Place(*plane, kLand);
  plane->SetStrategic(2);
  plane->SetTactical(1);
  ASSERT_TRUE(plane->IsTempCarrierPlane());
  const auto texts = Draw(*plane);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), ".5"), 2);
  // The atomic bomb shows no range.
  auto* bomb = new TAirUnit("A-Bomb", 1945, TUnitType::utABomb, fixture::UnitedStates);
  Place(*bomb, kLand);
  bomb->SetRange(7);
  EXPECT_FALSE(Has(Draw(*bomb), "7"));
}

TEST_F(CounterDrawingTest, AircraftNamesSplitIntoTheirLines) {
  auto* german = new TAirUnit("Bf 109-E Emil", 1939, TUnitType::utFighter, fixture::Germany);
  TAirNameLines lines = AirNameLines(*german, session().countries.get());
  EXPECT_EQ(lines.Main, "Bf 10");
  EXPECT_EQ(lines.Second, "9-E");
  EXPECT_EQ(lines.Third, "Emil");
  auto* italian = new TAirUnit("SM 79 Sparviero (late)", 1939, TUnitType::utLandAir, fixture::Italy);
  lines = AirNameLines(*italian, session().countries.get());
  EXPECT_EQ(lines.Main, "SM");
  EXPECT_EQ(lines.Third, "79");
  EXPECT_EQ(lines.Fourth, "Sparviero");
  italian->AbbreviatedName = "SM+79+Sparv";
  lines = AirNameLines(*italian, session().countries.get());
  EXPECT_EQ(lines.Main, "SM");
  EXPECT_EQ(lines.Second, "79");
  EXPECT_EQ(lines.Third, "Sparv");
}

TEST_F(CounterDrawingTest, ShipNamesAndTheKindsOfUnnamedShips) {
  TNavalUnit* ship = Ship(TUnitType::utBattleship);
  ship->SetName("Bismarck");
  EXPECT_EQ(ShipNameLines(*ship).First, "BB Bismarck");
  ship->AbbreviatedName = "Prinz+Eugen";
  TShipNameLines lines = ShipNameLines(*ship);
  EXPECT_EQ(lines.First, "BB Prinz");
  EXPECT_EQ(lines.Second, "Eugen");
  TNavalUnit* sub = Ship(TUnitType::utSubmarine);
  sub->SetName("");
  sub->FSubmarineType = TSubType::subtMilchow;
  lines = ShipNameLines(*sub);
  EXPECT_TRUE(lines.KindText);
  EXPECT_EQ(lines.First, "Milchcow Sub");
  Place(*sub, kSea);
  EXPECT_TRUE(Has(Draw(*sub), "Milchcow Sub"));
  EXPECT_NE(painter.FindPicture("SUB"), nullptr);
  EXPECT_NE(painter.FindPicture("YellowCircle"), nullptr);
}

// A ship's name lines never pass the counter's edges: at the set-up tray's
// size (and the map's smallest legible one) a long name is cut to the
// counter and ends in a period; a short one stands whole.
TEST_F(CounterDrawingTest, AShipsNameFitsItsCounter) {
  TNavalUnit* ship = Ship(TUnitType::utBattleship);
  ship->SetName("Admiral Graf Spee");
  Place(*ship, kSea);
  for (const auto& [mode, scale] : {std::pair{1, 4}, {4, 3}, {1, 5}}) {
    SCOPED_TRACE(std::to_string(mode) + "/" + std::to_string(scale));
    canvas.Metrics = SetCounterDrawMetrics(mode, scale, canvas.Metrics);
    const int side = canvas.Metrics.CounterSize;
    Draw(*ship);
    bool named = false;
    for (const PaintOp& op : painter.Of(PaintOp::Text)) {
      if (op.name.rfind("BB ", 0) != 0) continue;
      named = true;
      const int width = painter.TextExtent(op.name, op.font).Width;
      EXPECT_GE(op.a.x, 0) << op.name;
      EXPECT_LE(op.a.x + width, side) << op.name;
      EXPECT_TRUE(op.name == "BB Admiral Graf Spee" || op.name.back() == '.') << op.name;
    }
    EXPECT_TRUE(named);
  }
  ship->SetName("Hood");
  canvas.Metrics = SetCounterDrawMetrics(1, 4, canvas.Metrics);
  EXPECT_TRUE(Has(Draw(*ship), "BB Hood"));
}

// The program's aircraft and ship pictures take the icon colour, but not
// where it is the counter's own colour: the picture would vanish.
TEST_F(CounterDrawingTest, AGenericPictureShowsOnItsCounter) {
  TSubCountry& germany = Sub(fixture::Germany);
  germany.UnitColor = 0x808080;
  germany.IconColor = 0x808080;
  germany.TextColor1 = 0x000000;
  auto* fighter = new TAirUnit("Me 109", 1939, TUnitType::utFighter, fixture::Germany);
  Place(*fighter, kLand);
  TNavalUnit* ship = Ship(TUnitType::utBattleship);
  ship->SetName("");
  Place(*ship, kSea);
  const auto aircraftBrush = [&] {
    Draw(*fighter);
    for (const PaintOp& op : painter.ops) {
      if (op.kind == PaintOp::BrushPicture && op.name.rfind("Air ", 0) == 0) return op.colour;
    }
    ADD_FAILURE() << "no aircraft picture";
    return TColor{};
  };
  const auto hull = [&] {
    Draw(*ship);
    const PaintOp* op = painter.FindPicture("BB");
    if (op == nullptr || op->fills.size() != 2) {
      ADD_FAILURE() << "no ship picture";
      return TColor{};
    }
    return op->fills[1].Colour;
  };
  EXPECT_EQ(aircraftBrush(), 0x000000);
  EXPECT_EQ(hull(), 0x000000);
  germany.IconColor = 0xFFFFFF;
  EXPECT_EQ(aircraftBrush(), 0xFFFFFF);
  EXPECT_EQ(hull(), 0xFFFFFF);
  // A black counter whose texts are black too gets a white picture.
  germany.UnitColor = 0x000000;
  germany.IconColor = 0x000000;
  EXPECT_EQ(aircraftBrush(), 0xFFFFFF);
}

TEST_F(CounterDrawingTest, SavedPointsShowTheirCaption) {
  auto* oil = new TOilPoints(fixture::Germany, 3);
  Place(*oil, kLand);
  EXPECT_TRUE(Has(Draw(*oil), "3 OIL"));
  EXPECT_NE(painter.FindPicture("Oil Points Germany"), nullptr);
}

}  // namespace
}  // namespace veltrana::testing
