// A map window's control tells the hex under the pointer when the pointer
// comes onto a new hex, and again when a button is let go over it: the
// press may have changed the hex's units, and the unit data panel and the
// Units-in-Hex window read the hex anew. Leaving the map empties those, so
// coming back onto the hex it left tells the hex again.

#include "mapview/forms/map_area_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <vector>

#include "support/session_fixture.h"

namespace veltrana::testing {
namespace {

struct Told {
  TSmallPoint hex;
  Qt::MouseButtons buttons;
};

TEST(MapAreaWidget, TheHexUnderThePointerIsToldAgainWhenAButtonIsLetGo) {
  Computer computer;
  SessionScope scope{computer.session};
  TMapAreaWidget area{computer.session};
  area.resize(800, 600);
  area.setMouseTracking(true);  // as its map window sets it
  std::vector<Told> told;
  int presses = 0;
  area.OnHexUnderPointer = [&](TSmallPoint hex, Qt::MouseButtons buttons, Qt::KeyboardModifiers) {
    told.push_back({hex, buttons});
  };
  area.OnHexPressed = [&](TSmallPoint, Qt::MouseButton) { ++presses; };
  const QPoint at(400, 300);
  TSmallPoint hex{-1, -1};
  ASSERT_TRUE(area.Viewport().Geometry().WhichHex(at.x(), at.y(), hex));
  const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(area.mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&area, &event);
  };

  send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
  send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);  // the same hex: nothing new
  ASSERT_EQ(told.size(), 1u);
  send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(presses, 1);
  send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1].hex, hex);
  EXPECT_EQ(told[1].buttons, Qt::NoButton);
}

TEST(MapAreaWidget, TheHexLeftIsToldAgainWhenThePointerComesBackOntoIt) {
  Computer computer;
  SessionScope scope{computer.session};
  TMapAreaWidget area{computer.session};
  area.resize(800, 600);
  area.setMouseTracking(true);
  std::vector<TSmallPoint> told;
  area.OnHexUnderPointer = [&](TSmallPoint hex, Qt::MouseButtons, Qt::KeyboardModifiers) {
    told.push_back(hex);
  };
  const QPoint at(400, 300);
  TSmallPoint hex{-1, -1};
  ASSERT_TRUE(area.Viewport().Geometry().WhichHex(at.x(), at.y(), hex));
  const auto move = [&] {
    QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(area.mapToGlobal(at)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&area, &event);
  };
  move();
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&area, &leave);  // a menu opened over the map
  move();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1], hex);
}

}  // namespace
}  // namespace veltrana::testing
