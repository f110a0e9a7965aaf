// A map window's control tells the hex under the pointer when the pointer
// comes onto a new hex, and again when a button is let go over it: the
// press may have changed the hex's units, and the unit data panel and the
// Units-in-Hex window read the hex anew. Leaving the map empties those, so
// coming back onto the hex it left tells the hex again.

#include "mapview/forms/map_area_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <vector>

#include "support/session_fixture.h"

namespace veltrana::testing {
namespace {

struct Told {
  TSmallPoint hex;
  Qt::MouseButtons buttons;
};

// The wheel scrolls down, and across with Shift; a wheel turned sideways
// (a tilting wheel, a touchpad, the wheel with Alt) scrolls across too.
TEST(MapAreaWidget, TheWheelScrollsTheMapDownOrAcross) {
  Computer computer;
  SessionScope scope{computer.session};
  TMapAreaWidget area{computer.session};
  area.resize(800, 600);
  // A hidden widget is told of its size only when shown: the viewport
  // learns how far it may scroll from it.
  QResizeEvent sized(area.size(), QSize());
  QApplication::sendEvent(&area, &sized);
  const QPoint at(400, 300);
  const auto hexAt = [&] {
    TSmallPoint hex{-1, -1};
    EXPECT_TRUE(area.Viewport().Geometry().WhichHex(at.x(), at.y(), hex));
    return hex;
  };
  const auto turn = [&](QPoint delta, Qt::KeyboardModifiers keys) {
    QWheelEvent event(QPointF(at), QPointF(area.mapToGlobal(at)), QPoint(), delta, Qt::NoButton,
                      keys, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&area, &event);
  };
  struct Case {
    const char* name;
    QPoint delta;
    Qt::KeyboardModifiers keys;
    bool across;
  };
  for (const Case& c : {Case{"down", {0, -240}, Qt::NoModifier, false},
                        Case{"with Shift", {0, -240}, Qt::ShiftModifier, true},
                        Case{"sideways", {-240, 0}, Qt::NoModifier, true}}) {
    SCOPED_TRACE(c.name);
    const TSmallPoint before = hexAt();
    turn(c.delta, c.keys);
    const TSmallPoint after = hexAt();
    if (c.across) {
      EXPECT_NE(after.x, before.x);
      EXPECT_EQ(after.y, before.y);
    } else {
      EXPECT_NE(after.y, before.y);
    }
  }
}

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
