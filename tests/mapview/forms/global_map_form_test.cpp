// The global map window, its globe and its legend, shown once on the
// offscreen platform over the small world.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>

#include "mapview/forms/global_map_form.h"
#include "mapview/forms/globe_widget.h"
#include "mapview/global_map_window.h"
#include "mapview/map_windows.h"
#include "support/small_world.h"

namespace veltrana::testing {
namespace {

class GlobalMapFormTest : public SmallWorldTest {};

TEST_F(GlobalMapFormTest, TheWindowShowsThePictureTheConvoyButtonAndTheLegend) {
  Land(10, 10, 1);
  TGlobalMapWindow& model = CreateGlobalMap(session());
  {
    TGlobalMapForm form(model);
    model.Visible = true;
    form.show();
    model.Shown();
    TGlobeWidget* globe = form.Globe();
    ASSERT_NE(globe, nullptr);
    model.GlobeDisplay->FirstColumn = 0;
    model.GlobeDisplay->FirstRow = 0;
    const QImage shown = globe->grab().toImage();
    EXPECT_EQ(shown.pixelColor(41, 41), QColor(200, 207, 70)) << "the clear hex at 10,10";
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(56, 132, 141)) << "the sea";
    // A hex change reaches the screen through the display picture.
    map().SetTerrain(10, 10, TTerrainTypes::teDesert);
    ChangeTerrain(session(), *GlobePicturesOf(session()), 10, 10);
    EXPECT_EQ(globe->grab().toImage().pixelColor(41, 41), QColor(234, 208, 101));
    // The convoy button: a caption for the active Allies, a picture for none.
    model.ConvoyMenuClick(10);
    EXPECT_EQ(form.ConvoyButtonWidget()->text(), QStringLiteral("Allied Convoys "));
    EXPECT_TRUE(form.ConvoyButtonWidget()->icon().isNull());
    globe->repaint();
    model.ConvoyMenuClick(11);
    EXPECT_TRUE(form.ConvoyButtonWidget()->text().isEmpty());
    EXPECT_FALSE(form.ConvoyButtonWidget()->icon().isNull());
    // The convoy menu shows the powers in the game.
    session().setup.legalMajorCountries = MajorSetOf(TMajorCountries::mcGermany, TMajorCountries::mcUSSR);
    model.Shown();
    const QList<QAction*> items = form.ConvoyMenuWidget()->actions();
    ASSERT_EQ(items.size(), 12);
    EXPECT_TRUE(items[0]->isVisible());
    EXPECT_FALSE(items[2]->isVisible()) << "Japan";
    EXPECT_TRUE(items[8]->isVisible());
    EXPECT_TRUE(items[11]->isVisible());
    session().setup.legalMajorCountries = 0;
    // The legend of the picture shown.
    model.ShowPicture(gmControl);
    std::unique_ptr<QListWidget> legend(NewGlobeLegendList(session(), nullptr));
    ASSERT_GT(legend->count(), 2);
    EXPECT_EQ(legend->item(legend->count() - 1)->text(), QStringLiteral("Sea Area"));
    EXPECT_EQ(legend->item(legend->count() - 2)->text(), QStringLiteral("Uncontrolled"));
    legend->show();
    legend->repaint();
    // Zooming out shrinks the window.
    model.ZoomClick();
    EXPECT_LE(form.width(), 2 * model.Margin() + 788);
    form.hide();
    EXPECT_FALSE(model.Visible);
  }
  EXPECT_EQ(model.View, nullptr);
  FreeGlobalMap(session());
}

}  // namespace
}  // namespace veltrana::testing
