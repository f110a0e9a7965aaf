// Counters and coasts as the program draws them with QPainter, without any
// picture file: a sheet of counters of every kind at the list sizes (48, 60,
// 72) and the map's 96, and a map window over the coast of the Low
// Countries with its rivers at zoom levels 0, 4 and 7. With
// VELTRANA_WRITE_DOCS_PICTURE set the pictures go to docs/ (the
// tools/screenshot-counters script), otherwise to the test's temporary
// folder.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "mapview/counter_drawing.h"
#include "mapview/forms/map_picture_cache.h"
#include "mapview/forms/qt_map_painter.h"
#include "mapview/game_map_paint.h"
#include "support/session_fixture.h"
#include "support/test_paths.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/map_loader.h"

namespace veltrana {
namespace {

// Both tests share one computer with the map loaded and a game created, so whatever one test
// leaves on the map is there for the other. The tests check that pictures can be drawn and saved,
// not what their pixels look like; that is left to the eye.
class CounterPicturesTest : public ::testing::Test {
 protected:
  // Runs once before the first test. The map is loaded first, and if that fails the function
  // returns early with loaded_ still false and no game made.
  static void SetUpTestSuite() {
    computer_ = new testing::Computer;
    SessionScope scope(computer_->session);
    computer_->scripted.program().programFolder = std::string(VELTRANA_DATA) + "/..";
    Session& session = computer_->session;
    loaded_ = LoadMapCSVFiles(session, StandardMapPath(session));
    if (!loaded_) return;
    session.gameUnits = std::make_unique<TUnitTable>();
    session.CreateGame();
    // Counters draw nothing in the phases pNone and pQuit, so the game has to be put into a real
    // phase before any picture is made.
    session.Game()->BypassPhase(TPhase::pLandMovement);
    CreateUnitStacks(session);
  }
  static void TearDownTestSuite() {
    {
      // The inner block ends the scope before computer_ is deleted, because the scope was built on
      // that computer's session. Stacks go first, then the units, then the map.
      SessionScope scope(computer_->session);
      computer_->session.unitStacks.reset();
      computer_->session.gameUnits.reset();
      computer_->session.map.reset();
    }
    delete computer_;
    computer_ = nullptr;
  }
  // A fatal failure in SetUp keeps the test body from running, so neither test touches a session
  // whose map did not load.
  void SetUp() override { ASSERT_TRUE(loaded_); }

  static std::string Output(const std::string& Name) {
    // Only whether the variable is set counts: an empty value also sends the pictures to docs/.
    return std::getenv("VELTRANA_WRITE_DOCS_PICTURE") != nullptr
               ? std::string(VELTRANA_DATA) + "/../docs/" + Name
               : ::testing::TempDir() + Name;
  }
  static TCountryID Id(TMajorCountries mc) {
    return computer_->session.countries->Major(mc)->ID;
  }

  static inline testing::Computer* computer_ = nullptr;
  static inline bool loaded_ = false;
};

TEST_F(CounterPicturesTest, ASheetOfEveryKindAtEverySize) {
  Session& session = computer_->session;
  SessionScope scope(session);
  const TSmallPoint berlin = session.map->FindCityInCountry("Berlin", 255);
  std::vector<TUnit*> units;
  // Puts a unit on the map and appends it to units, whose order is the order on the sheet. All of
  // them share the Berlin hex, ships included; that does no harm to the picture, as each is drawn
  // singly at its own x and y.
  const auto place = [&](TUnit* u) {
    u->MoveInto({TUnitPlacement::upOnMap, berlin.x, berlin.y, TTurn::tJanFeb}, false);
    units.push_back(u);
    return u;
  };
  const TMajorCountries owners[] = {TMajorCountries::mcGermany, TMajorCountries::mcCommonwealth,
                                    TMajorCountries::mcUSSR, TMajorCountries::mcJapan};
  // Carried on from the land units into the ships, so the four owners keep rotating across both
  // loops.
  int n = 0;
  for (int t = 0; t <= static_cast<int>(TUnitType::utLeader); ++t) {
    const auto type = static_cast<TUnitType>(t);
    auto* u = new TLandUnit(std::string(UnitTypeShortNames(type)) + " Korps", false,
                            Id(owners[n++ % 4]), type, 1941);
    // The remainders vary the counters without a table: type 6 gets combat 2 + 1 = 3, move 2 + 2 =
    // 4 and the reserve letter, and type 7 is the next elite after type 0.
    u->SetCombat(static_cast<std::uint8_t>(2 + t % 5));
    u->SetMove(static_cast<std::uint8_t>(2 + t % 4));
    u->SetReorg(3);
    u->SetElite(t % 7 == 0);
    if (t % 5 == 1) u->SetReserve(TLandReserve::lrReserve);
    place(u);
  }
  struct Air {
    TUnitType type;
    const char* name;
    TMajorCountries owner;
  };
  for (const Air& a : {Air{TUnitType::utFighter, "Bf 109-E Emil", TMajorCountries::mcGermany},
                       Air{TUnitType::utCarrierAir, "A6M Zero", TMajorCountries::mcJapan},
                       Air{TUnitType::utNavalAir, "Swordfish Mk I", TMajorCountries::mcCommonwealth},
                       Air{TUnitType::utLandAir, "B-17 Flying Fortress", TMajorCountries::mcUnitedStates},
                       Air{TUnitType::utAirTransport, "Ju 52", TMajorCountries::mcGermany},
                       Air{TUnitType::utVWeapon, "V-1", TMajorCountries::mcGermany},
                       Air{TUnitType::utABomb, "A-Bomb", TMajorCountries::mcUnitedStates}}) {
    // Every aircraft gets the same factors, so differences between their counters come from the
    // type; the atomic bomb, for one, shows no range although it is set.
    auto* u = new TAirUnit(a.name, 1941, a.type, Id(a.owner));
    u->SetAirAir(3);
    u->SetAirSea(2);
    u->SetStrategic(4);
    u->SetTactical(2);
    u->SetRange(5);
    u->SetCost(3);
    place(u);
  }
  for (int t = static_cast<int>(TUnitType::utCarrier); t <= static_cast<int>(TUnitType::utFrogmen);
       ++t) {
    const auto type = static_cast<TUnitType>(t);
    // Even type values are named and odd ones are not, so the sheet holds both forms of ship
    // counter.
    auto* u = new TNavalUnit(t % 2 == 0 ? "Hood" : "", Id(owners[n++ % 4]), type, 1940);
    u->SetAttack(4);
    u->SetDefense(5);
    u->SetAntiAir(2);
    u->SetMove(3);
    u->SetRange(6);
    place(u);
  }
  // The element type is spelled out because the pointers are of different classes, from which a
  // bare braced list can't deduce a common one.
  for (TSpecialUnit* s : std::initializer_list<TSpecialUnit*>{
           new TOilPoints(Id(TMajorCountries::mcGermany), 3),
           new TBuildPoints(Id(TMajorCountries::mcUSSR), 12),
           new TFortUnit(Id(TMajorCountries::mcFrance), TUnitType::utFort),
           new TSpecialUnit(Id(TMajorCountries::mcCommonwealth), 1941, TUnitType::utPilot),
           new TSpecialUnit(Id(TMajorCountries::mcJapan), 1941, TUnitType::utOffensive)}) {
    place(s);
  }
  // Columns: 48, 60, 72 and 96; the counters in rows of eight.
  const int sizes[] = {48, 60, 72, 96};
  const int perRow = 8;
  // Rounds up, so a last row that is only partly filled still gets its height: 33 units take (33 +
  // 7) / 8 = 5 rows.
  const int rows = (static_cast<int>(units.size()) + perRow - 1) / perRow;
  int width = 0;
  // Each block is eight counters with 12 between them and 20 after: 500, 596, 692 and 884, or 2672
  // in all. The step of left at the end of the drawing loop must stay the same sum, or blocks
  // would overlap or run off the image.
  for (int s : sizes) width += perRow * (s + 12) + 20;
  const int height = rows * (96 + 22) + 20;
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(60, 70, 60));
  {
    // The block destroys the painter before the image is saved.
    QPainter qp(&image);
    TQtMapPainter painter(qp, TMapPictureCache::Program());
    painter.SetZoomFactor(200);
    int left = 10;
    for (int s : sizes) {
      TUnitCanvas canvas(painter, session.countries.get());
      // 96 takes the map's metrics; the list sizes take scale s / 12, which is 4, 5 and 6.
      canvas.Metrics = s == 96 ? SetCounterDrawMetrics(4, 3, canvas.Metrics)
                               : SetCounterDrawMetrics(1, s / 12, canvas.Metrics);
      for (std::size_t i = 0; i < units.size(); ++i) {
        const int x = left + static_cast<int>(i % perRow) * (s + 12);
        // Rows are 118 apart at every size, so a unit stands at the same height in all four
        // blocks. Unit 10 at size 48 lands at x = 10 + 2 * 60 = 130, y = 16 + 118 = 134.
        const int y = 16 + static_cast<int>(i / perRow) * (96 + 22);
        units[i]->Draw(canvas, x, y);
      }
      left += perRow * (s + 12) + 20;
    }
  }
  EXPECT_TRUE(image.save(QString::fromStdString(Output("counter_sheet.png"))));
  // The session outlives this test, so the units are taken off the map again.
  for (TUnit* u : units) u->MoveToRemovedPool();
}

TEST_F(CounterPicturesTest, TheCoastAndRiversOfTheLowCountriesAtThreeZooms) {
  Session& session = computer_->session;
  SessionScope scope(session);
  const TSmallPoint amsterdam = session.map->FindCityInCountry("Amsterdam", 255);
  // Stops here if the city has no valid hex, since the units and the view are both placed from it.
  ASSERT_GE(amsterdam.x, 0);
  for (int i = 0; i < 3; ++i) {
    auto* u = new TLandUnit("Panzer Lehr", false, Id(TMajorCountries::mcGermany),
                            i == 0 ? TUnitType::utArmor : TUnitType::utInfantry, 1940);
    u->SetCombat(5);
    u->SetMove(4);
    // The sums are int, and braces refuse to narrow them to 16 bits without the casts. The three
    // units stand on neighbouring columns, amsterdam.x + 2 to + 4.
    u->MoveInto({TUnitPlacement::upOnMap, static_cast<std::int16_t>(amsterdam.x + 2 + i),
                 static_cast<std::int16_t>(amsterdam.y + 1), TTurn::tJanFeb},
                false);
  }
  // Taken after the units are placed, so that the comparison at the end covers the drawing alone.
  const std::uint64_t before = StateDigest(session);
  for (int level : {0, 4, 7}) {
    TMapViewport view;
    view.SetClientSize(1000, 700);
    // The view takes the factor and the display takes the level; both must come from the same
    // level. Size and zoom are set before centring, because the middle of the window depends on
    // them.
    view.SetZoomFactor(kZoomFactors[level]);
    view.CenterOnHex(amsterdam.x, amsterdam.y);
    TMapDisplay display;
    display.ZoomLevel = level;
    QImage image(1000, 700, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
      QPainter qp(&image);
      TQtMapPainter painter(qp, TMapPictureCache::Program());
      PaintGameMap(session, view, painter, {0, 0, 1000, 700}, display, TMapMarkers{});
    }
    EXPECT_TRUE(image.save(QString::fromStdString(Output("coast_zoom" + std::to_string(level) + ".png"))));
  }
  // Drawing changed nothing a saved game holds.
  EXPECT_EQ(StateDigest(session), before);
}

}  // namespace
}  // namespace veltrana
