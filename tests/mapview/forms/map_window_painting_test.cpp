// The shipped world painted with QPainter at every zoom level, the pictures
// drawn from the program's stand-ins; the zoom level 4 picture of Europe is
// what docs/map_window.png shows (written there when
// VELTRANA_WRITE_DOCS_PICTURE is set).

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <set>

#include "game/session.h"
#include "mapview/forms/map_area_widget.h"
#include "mapview/forms/map_picture_cache.h"
#include "mapview/forms/qt_map_painter.h"
#include "mapview/game_map_paint.h"
#include "support/session_fixture.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/map_loader.h"
#include "support/test_paths.h"

namespace veltrana {
namespace {

class MapWindowPaintingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    computer_ = new testing::Computer;
    SessionScope scope(computer_->session);
    computer_->scripted.program().programFolder = std::string(VELTRANA_DATA) + "/..";
    Session& session = computer_->session;
    loaded_ = LoadMapCSVFiles(session, StandardMapPath(session));
    if (!loaded_) return;
    session.gameUnits = std::make_unique<TUnitTable>();
    session.CreateGame();
    CreateUnitStacks(session);
    // A few stacks for the picture: two alone, one of three.
    for (const auto& [name, count] :
         {std::pair{"Paris", 1}, std::pair{"Essen", 3}, std::pair{"Munich", 1}}) {
      const TSmallPoint hex = session.map->FindCityInCountry(name, 255);
      if (hex.x < 0) continue;
      for (int i = 0; i < count; ++i) {
        auto* unit = new TLandUnit("Inf", false, session.map->GetHexCountryID(hex.x, hex.y),
                                   i == 1 ? TUnitType::utMotorized : TUnitType::utInfantry, 1939);
        unit->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
      }
    }
  }
  static void TearDownTestSuite() {
    {
      SessionScope scope(computer_->session);
      computer_->session.unitStacks.reset();
      computer_->session.gameUnits.reset();
      computer_->session.map.reset();
    }
    delete computer_;
    computer_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(loaded_); }

  static QImage PaintWindow(Session& session, int Level, TSmallPoint Centre, int Width,
                            int Height, bool Shortcuts = true) {
    TMapViewport view;
    view.SetClientSize(Width, Height);
    view.SetZoomFactor(kZoomFactors[Level]);
    view.CenterOnHex(Centre.x, Centre.y);
    TMapDisplay display;
    display.ZoomLevel = Level;
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter qp(&image);
    TQtMapPainter painter(qp, TMapPictureCache::Program());
    painter.SetShortcuts(Shortcuts);
    PaintGameMap(session, view, painter, {0, 0, Width, Height}, display, TMapMarkers{});
    return image;
  }

  static inline testing::Computer* computer_ = nullptr;
  static inline bool loaded_ = false;
};

TEST_F(MapWindowPaintingTest, EveryZoomLevelPaintsTheShippedWorld) {
  Session& session = computer_->session;
  SessionScope scope(session);
  std::vector<std::string> traced;
  TMapPictureCache::Program().SetProgramFolder(std::string(VELTRANA_DATA) + "/..");
  TMapPictureCache::Program().SetTrace([&](std::string_view line) { traced.emplace_back(line); });
  const TSmallPoint paris = session.map->FindCityInCountry("Paris", 255);
  ASSERT_GE(paris.x, 0);
  for (int level = 0; level < 8; ++level) {
    const QImage image = PaintWindow(session, level, paris, 640, 400);
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7) {
      for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 8u) << "zoom level " << level;
  }
  // The program ships no pictures: each missing file is said once.
  std::set<std::string> unique(traced.begin(), traced.end());
  EXPECT_EQ(unique.size(), traced.size());
  EXPECT_FALSE(traced.empty());
  TMapPictureCache::Program().SetTrace({});

  const QImage window =
      PaintWindow(session, 4, {static_cast<std::int16_t>(paris.x + 4), paris.y}, 1280, 800);
  const char* docs = std::getenv("VELTRANA_WRITE_DOCS_PICTURE");
  const std::string path = docs ? std::string(VELTRANA_DATA) + "/../docs/map_window.png"
                                : ::testing::TempDir() + "map_window.png";
  EXPECT_TRUE(window.save(QString::fromStdString(path)));
}

// A railway's bed, stripes and ties are a run of lines of changing pens,
// drawn once into a picture the cache keeps, and a hex's opaque rows are
// copied rather than blended: at every zoom level the map is pixel for pixel
// what drawing each line by itself and blending each hex whole gives, the
// first time and from the cache.
TEST_F(MapWindowPaintingTest, TheShortcutsPaintTheSamePixels) {
  Session& session = computer_->session;
  SessionScope scope(session);
  TMapPictureCache& cache = TMapPictureCache::Program();
  cache.SetProgramFolder(std::string(VELTRANA_DATA) + "/..");
  const TSmallPoint essen = session.map->FindCityInCountry("Essen", 255);
  ASSERT_GE(essen.x, 0);
  for (int level = 0; level < 8; ++level) {
    cache.Clear();
    const QImage lines = PaintWindow(session, level, essen, 640, 400, false);
    EXPECT_EQ(cache.LineRunCount(), 0u);
    const QImage first = PaintWindow(session, level, essen, 640, 400);
    // Rails have ties from zoom level 2.
    if (level >= 2) {
      EXPECT_GT(cache.LineRunCount(), 0u) << "zoom level " << level;
    }
    const QImage kept = PaintWindow(session, level, essen, 640, 400);
    int differing = 0;
    for (int y = 0; y < lines.height(); ++y) {
      for (int x = 0; x < lines.width(); ++x) {
        differing += lines.pixel(x, y) != first.pixel(x, y) || lines.pixel(x, y) != kept.pixel(x, y);
      }
    }
    EXPECT_EQ(differing, 0) << "zoom level " << level;
  }
}

TEST_F(MapWindowPaintingTest, TheWidgetPaintsThroughTheViewport) {
  Session& session = computer_->session;
  SessionScope scope(session);
  TMapAreaWidget widget(session);
  widget.resize(400, 300);
  widget.show();
  EXPECT_EQ(widget.Viewport().ClientWidth(), 400);
  widget.Viewport().CenterOnHex(100, 50);
  const QImage image = widget.grab().toImage();
  EXPECT_EQ(image.width(), 400);
  EXPECT_NE(image.pixel(200, 150), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace veltrana
