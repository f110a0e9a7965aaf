// The counters' pictures as the program draws them when their files are
// missing: black shapes on white, without smoothing, so that the drawing's
// colour rules (the brush where a picture is black, the fills of its black
// and white surfaces) give each its colours. The circles under a range or a
// move are the one exception: a coloured disc on a clear square.

#include "mapview/forms/counter_picture_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <array>
#include <cmath>

namespace veltrana {

namespace {

// A string shorter than the prefix needs no length test: compare clamps the count to what is
// there, and the shorter text then compares unequal.
bool StartsWith(const std::string& s, std::string_view p) {
  return s.compare(0, p.size(), p) == 0;
}
bool EndsWith(const std::string& s, std::string_view p) {
  // The size test must come first. Without it the unsigned subtraction would wrap for a short
  // string, and compare would throw on a start position past the end.
  return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}
// Matches anywhere in the text, so callers that want a whole word pass its leading space too, as
// in " Fighter".
bool Has(const std::string& s, std::string_view p) {
  return s.find(p) != std::string::npos;
}

QImage Blank(int W, int H) {
  // A new QImage holds undefined pixels until it is filled, so the fill belongs to the creation.
  QImage image(W, H, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// --- Land symbols: the box's surface black, its frame and strokes white, so
// the surface takes the back colour and the strokes the fore colour.

void SymbolStrokes(QPainter& p, const std::string& Type, QRectF Box) {
  // Flat caps end each line exactly at its end point, so the diagonals do not run on past the
  // corners by half the pen's width.
  const QPen pen(Qt::white, 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const QPointF c = Box.center();
  const double w = Box.width();
  const double h = Box.height();
  const auto cross = [&] {
    p.drawLine(Box.topLeft(), Box.bottomRight());
    p.drawLine(Box.bottomLeft(), Box.topRight());
  };
  // The corner radius is half the oval's height, which makes the ends half circles. In a box of 50
  // by 30 the oval is 30 wide and 13.2 high, with a radius of 6.6.
  const auto oval = [&] { p.drawRoundedRect(QRectF(c.x() - w * 0.3, c.y() - h * 0.22, w * 0.6, h * 0.44), h * 0.22, h * 0.22); };
  const auto dot = [&] {
    p.setBrush(Qt::white);
    p.drawEllipse(c, h * 0.14, h * 0.14);
    // The brush goes back to none because an oval may follow, as for the self-propelled gun; a
    // brush left white would fill it and hide the dot.
    p.setBrush(Qt::NoBrush);
  };
  // Qt measures arcs in sixteenths of a degree, counterclockwise from three o'clock. Start 0 with
  // a span of 180 * 16 therefore gives the upper half of the ellipse.
  const auto chute = [&] { p.drawArc(QRectF(c.x() - w * 0.16, Box.top() + 2, w * 0.32, h * 0.5), 0, 180 * 16); };
  const auto anchor = [&] {
    // Starting at 180 degrees and running another 180 gives the lower half of the ellipse, a bowl
    // open at the top.
    p.drawArc(QRectF(c.x() - w * 0.12, Box.bottom() - h * 0.42, w * 0.24, h * 0.34), 180 * 16, 180 * 16);
  };
  const auto flag = [&] {
    p.drawLine(QPointF(Box.left() + 8, Box.top() + 3), QPointF(Box.left() + 8, Box.bottom() - 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(Box.left() + 8, Box.top() + 3, w * 0.36, h * 0.32));
    // Armor HQ draws its oval after the flag, so the fill is switched off again here.
    p.setBrush(Qt::NoBrush);
  };
  const auto wedge = [&] {
    p.drawLine(Box.bottomLeft(), QPointF(c.x(), Box.top() + 2));
    p.drawLine(QPointF(c.x(), Box.top() + 2), Box.bottomRight());
  };
  // The arc's rectangle is as high as the box but starts just above its centre. Its upper half
  // therefore fills the lower half of the box, and the arc's ends stop 2 above the bottom edge.
  const auto dome = [&] { p.drawArc(QRectF(Box.left() + 4, c.y() - 2, w - 8, h), 0, 180 * 16); };
  // Most branches compare the whole name, while those using Has accept a longer one. A name such
  // as "Mot Anti-Tank", which arrives with its prefix still on, thus gets the anti-tank strokes.
  // Among overlapping tests the first match wins, so a new substring test placed early can take
  // names from the branches below it.
  if (Type == "Infantry" || Type == "Militia" || Type == "Territorial" || Type == "Motorized") {
    cross();
  } else if (Type == "Cavalry") {
    p.drawLine(Box.bottomLeft(), Box.topRight());
  } else if (Type == "Paratroop") {
    cross();
    chute();
  } else if (Type == "Air Landing") {
    cross();
    p.drawLine(QPointF(c.x() - w * 0.2, Box.top() + 5), QPointF(c.x() + w * 0.2, Box.top() + 5));
  } else if (Type == "Air Cav") {
    p.drawLine(Box.bottomLeft(), Box.topRight());
    chute();
  } else if (Type == "Marine") {
    cross();
    anchor();
  } else if (Type == "Mountain") {
    cross();
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(c.x() - 8, Box.bottom()), QPointF(c.x(), Box.bottom() - 10),
                             QPointF(c.x() + 8, Box.bottom())}));
  } else if (Type == "Ski") {
    cross();
    p.drawLine(QPointF(c.x() - 12, Box.bottom() - 4), QPointF(c.x() + 12, Box.bottom() - 4));
  } else if (Has(Type, "Engineer")) {
    p.drawLine(QPointF(Box.left() + 8, c.y()), QPointF(Box.right() - 8, c.y()));
    p.drawLine(QPointF(Box.left() + 8, c.y() - 6), QPointF(Box.left() + 8, c.y() + 6));
    p.drawLine(QPointF(Box.right() - 8, c.y() - 6), QPointF(Box.right() - 8, c.y() + 6));
    // The engineer test covers the marine engineers as well; the exact "Marine" test above does
    // not catch them, so the anchor is added here.
    if (Has(Type, "Marine")) anchor();
  } else if (Type == "Infantry HQ" || Type == "Partisan HQ") {
    flag();
  } else if (Type == "Armor HQ") {
    flag();
    oval();
  } else if (Type == "Partisan") {
    p.drawLine(QPointF(c.x() - 8, c.y() - 6), QPointF(c.x() + 8, c.y() + 6));
  } else if (Type == "Garrison") {
    cross();
    p.drawLine(QPointF(Box.left() + 3, Box.bottom() - 4), QPointF(Box.right() - 3, Box.bottom() - 4));
  } else if (Type == "Mechanized") {
    cross();
    oval();
  } else if (Type == "Armor") {
    oval();
  } else if (Type == "Armored Marine") {
    oval();
    anchor();
  } else if (Type == "Armored Paratroop") {
    oval();
    chute();
  } else if (Has(Type, "Field Artillery")) {
    dot();
  } else if (Type == "Rocket Artillery") {
    p.drawLine(QPointF(c.x(), Box.bottom() - 4), QPointF(c.x(), Box.top() + 8));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(c.x() - 6, Box.top() + 10), QPointF(c.x(), Box.top() + 3),
                             QPointF(c.x() + 6, Box.top() + 10)}));
  } else if (Type == "Railway Gun") {
    dot();
    p.drawLine(QPointF(Box.left() + 6, Box.bottom() - 5), QPointF(Box.right() - 6, Box.bottom() - 5));
  } else if (Type == "Self-Propelled Gun") {
    dot();
    oval();
  } else if (Type == "Tank Destroyer") {
    wedge();
    oval();
  } else if (Has(Type, "Anti-Tank")) {
    wedge();
  } else if (Has(Type, "Light Anti-Air")) {
    dome();
  } else if (Has(Type, "Heavy Anti-Air")) {
    dome();
    dot();
  } else if (Type == "Leader") {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
      // Ten points alternate between an outer and an inner radius, which makes a five-pointed
      // star. With a box 30 high the radii are 12.6 and 5.4.
      const double r = (i % 2 == 0 ? 0.42 : 0.18) * h;
      // The angle starts at minus a quarter turn because y grows downwards, which puts the first
      // tip at the top. Each step is 36 degrees.
      const double a = -M_PI / 2 + i * M_PI / 5;
      star << c + QPointF(r * std::cos(a), r * std::sin(a));
    }
    p.setBrush(Qt::white);
    p.drawPolygon(star);
  }
}

// Name must begin with "Symbol ", which CounterArt checks before the call; the prefix is cut off
// by length alone. The rest selects the size, the strokes and the heavy bar.
QImage LandSymbol(const std::string& Name) {
  std::string type = Name.substr(std::string("Symbol ").size());
  const bool heavy = EndsWith(type, " Heavy");
  // The suffix with its space is 6 characters long. "Armor Heavy" becomes "Armor" and finds its
  // ordinary strokes, while "Heavy Anti-Air" keeps its word because it stands in front.
  if (heavy) type.resize(type.size() - 6);
  if (type == "Supply") {
    // A crate on white: the overlay's band takes the counter colour.
    QImage image = Blank(56, 36);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(8, 4, 40, 28));
    p.drawLine(QPointF(8, 4), QPointF(48, 32));
    return image;
  }
  const bool motorized =
      type == "Motorized" || StartsWith(type, "Mot ") || type == "Rocket Artillery";
  // The lower picture leaves a stroke box 22 high instead of 30, and the strokes that scale with
  // the box shrink to suit.
  const int h = motorized ? 28 : 36;
  QImage image(56, h, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  p.setPen(QPen(Qt::white, 2));
  p.setBrush(Qt::NoBrush);
  // The pen is 2 wide and centred on the rectangle's edge, so a rectangle set in by 1 puts the
  // frame exactly on the outermost two pixels.
  p.drawRect(QRectF(1, 1, 54, h - 2));
  SymbolStrokes(p, type, QRectF(3, 3, 50, h - 6));
  if (heavy) {
    // The bar is drawn after the strokes, just under the top of the frame and across the whole
    // stroke box.
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(QPointF(3, 6), QPointF(53, 6));
  }
  return image;
}

// --- Factor boxes: the black shape takes the box colour, the number goes on it.

QImage FactorBox(const std::string& Kind) {
  QImage image = Blank(32, 32);
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  const QRectF r(1, 1, 30, 30);
  const auto diamond = [&] {
    // The points touch the edges of the picture, unlike the round and square shapes, which stay 1
    // inside it.
    p.drawPolygon(QPolygonF({QPointF(16, 0), QPointF(32, 16), QPointF(16, 32), QPointF(0, 16)}));
  };
  const auto triangle = [&] {
    p.drawPolygon(QPolygonF({QPointF(0, 31), QPointF(16, 0), QPointF(32, 31)}));
  };
  if (Kind == "Bombardment" || Kind == "Night" || Kind == "Bomber") {
    p.drawEllipse(r);
  } else if (Kind == "AntiTank" || Kind == "Tank Buster") {
    triangle();
  } else if (Kind == "AntiTank Japan" || Kind == "Tank Buster Japan") {
    p.drawEllipse(r);
    // The white centre turns the disc into a ring. It is a separate white surface, 8 across, in
    // the middle of the 32 by 32 picture.
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(12, 12, 8, 8));
    p.setBrush(Qt::black);
  } else if (Kind == "AntiTank AttDef" || Kind == "Extended" || Kind == "Air Sea") {
    diamond();
  } else if (Kind == "Twin Engine") {
    p.drawRect(r);
  } else if (Kind == "Flying Boat") {
    p.drawEllipse(QRectF(0, 6, 32, 20));
  } else if (Kind == "Anti Sub") {
    p.drawRect(QRectF(1, 6, 30, 20));
  } else if (Kind == "Air Sea Japan" || Kind == "Extended China" || Kind == "Range China") {
    p.drawRoundedRect(r, 6, 6);
  } else {
    // The range and transport boxes: a rounded square.
    p.drawRoundedRect(r, 10, 10);
  }
  return image;
}

// --- The circles under a range, a move or a submarine's bombardment.

QImage Circle(const std::string& Name) {
  // This format has an alpha channel, which the clear surround and the smoothed rim both need; the
  // RGB32 pictures have none.
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  // Yellow is the default: a name that is neither exactly "OrangeCircle" nor exactly "RedCircle"
  // keeps it, "YellowCircleChina" included.
  QColor colour(250, 220, 40);
  if (Name == "OrangeCircle") colour = QColor(255, 150, 30);
  if (Name == "RedCircle") colour = QColor(210, 30, 30);
  p.setBrush(colour);
  p.setPen(Name == "YellowCircleChina" ? QPen(QColor(200, 20, 20), 3) : QPen(Qt::black, 1));
  // The inset of 1.5 is half the widest pen. With the 3 wide rim the circle reaches from 0 to 32
  // and is not cut off at the edges.
  p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
  return image;
}

// --- Ships in profile: a closed black silhouette on white, so that the
// background fills from (9, 9) and the hull from (48, 48).

QImage Ship(const std::string& Kind) {
  QImage image = Blank(96, 96);
  QPainter p(&image);
  // Narrowed to x = 18..52, so that the ship stands between the attack and
  // defence factors of its row instead of under them; (48, 48) falls on
  // the after superstructure.
  p.setTransform(QTransform(0.4, 0, 0, 1, 16, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  const auto hull = [&](double top, double bottom, double bow) {
    // The left end slopes in by 8 towards the bottom and the right end by the given amount, so a
    // larger value gives a more raked bow.
    p.drawPolygon(QPolygonF({QPointF(6, top), QPointF(90, top), QPointF(90 - bow, bottom),
                             QPointF(14, bottom)}));
  };
  const auto rect = [&](double x, double y, double w, double h) { p.drawRect(QRectF(x, y, w, h)); };
  if (Kind == "CV" || Kind == "CVL") {
    hull(52, 62, 10);
    rect(4, 44, 88, 9);
    // Both islands are 12 high. The taller one stands on the deck's top edge at 44, while the
    // lower one sinks 4 into the deck.
    rect(60, Kind == "CV" ? 32 : 36, 10, 12);
  } else if (Kind == "BB" || Kind == "CA" || Kind == "CL" || Kind == "CX") {
    // One drawing serves these kinds, with heights scaled from the deck line at y = 50. At 1.0 the
    // tower's top is at 26, at 0.65 it is at 34.4. The widths do not change.
    const double big = Kind == "BB" ? 1.0 : Kind == "CA" ? 0.8 : 0.65;
    hull(50, 62, 12);
    // The height is one scaled unit more than the rise above the deck, so the block overlaps the
    // hull. The tower overlaps the block in the same way.
    rect(34, 50 - 14 * big, 28, 15 * big);
    rect(44, 50 - 24 * big, 8, 11 * big);
    rect(14, 50 - 7 * big, 14, 8 * big);
    rect(68, 50 - 7 * big, 14, 8 * big);
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(QPointF(16, 50 - 5 * big), QPointF(6, 50 - 8 * big));
    p.drawLine(QPointF(80, 50 - 5 * big), QPointF(92, 50 - 8 * big));
    if (Kind == "CX") {
      // The pen set for the guns would outline the next rectangle too, so it is switched off
      // before this part is drawn.
      p.setPen(Qt::NoPen);
      rect(20, 36, 6, 14);
    }
  } else if (Kind == "SUB") {
    p.drawEllipse(QRectF(6, 46, 84, 12));
    rect(42, 36, 12, 12);
  } else if (Kind == "ASW") {
    hull(50, 60, 10);
    rect(38, 38, 18, 12);
    rect(62, 44, 6, 6);
  } else if (Kind == "Amph") {
    hull(50, 62, 6);
    rect(62, 36, 16, 14);
    rect(10, 44, 40, 6);
  } else {
    // Transports: a merchant hull with its superstructure and masts.
    hull(48, 62, 8);
    rect(54, 32, 20, 16);
    rect(22, 36, 4, 12);
    rect(40, 38, 4, 10);
  }
  // The after superstructure, where the hull's fill starts from.
  rect(76, 44, 8, 9);
  // A white line along the deck, inside the silhouette.
  p.setPen(QPen(Qt::white, 1));
  p.drawLine(QPointF(20, 56), QPointF(80, 56));
  return image;
}

// --- Aircraft from above, black on white.

QImage Aircraft(const std::string& Name) {
  QImage image = Blank(96, 96);
  QPainter p(&image);
  // Drawn at a little over half size about (48, 52): the name lines above
  // and the factors in the corners stay clear of it.
  p.setTransform(QTransform(0.55, 0, 0, 0.55, 48 * 0.45, 52 * 0.45));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  // Carrier aircraft share the small fighter outline, and this test comes before the transport one
  // when the sizes are chosen.
  const bool fighter = Has(Name, " Fighter") || Has(Name, " Carrier");
  const bool transport = Has(Name, " Transport");
  const bool vweapon = EndsWith(Name, " V-Weapon");
  const bool abomb = EndsWith(Name, " A-Bomb");
  if (abomb) {
    p.drawEllipse(QRectF(30, 22, 36, 48));
    p.drawRect(QRectF(40, 66, 16, 12));
    // The bomb is complete here, before the wings and the rest of the airframe are drawn.
    return image;
  }
  const double span = fighter ? 60 : transport ? 84 : 76;
  const double length = fighter ? 52 : transport ? 70 : 62;
  const double cx = 48;
  // The fuselage is centred on y = 48. A fighter of length 52 starts at 22, and the wings and tail
  // are placed from that top.
  const double top = 48 - length / 2;
  // Fuselage, wings and tail.
  p.drawRoundedRect(QRectF(cx - 4, top, 8, length), 4, 4);
  const double wingY = top + length * (fighter ? 0.32 : 0.36);
  p.drawPolygon(QPolygonF({QPointF(cx - span / 2, wingY + 6), QPointF(cx - 4, wingY - 3),
                           QPointF(cx + 4, wingY - 3), QPointF(cx + span / 2, wingY + 6),
                           QPointF(cx + span / 2, wingY + 11), QPointF(cx - span / 2, wingY + 11)}));
  const double tailY = top + length - 9;
  p.drawPolygon(QPolygonF({QPointF(cx - span / 5, tailY + 6), QPointF(cx, tailY - 2),
                           QPointF(cx + span / 5, tailY + 6), QPointF(cx + span / 5, tailY + 9),
                           QPointF(cx - span / 5, tailY + 9)}));
  // Leaving here keeps the body, wings and tail but skips the engines and floats.
  if (vweapon) return image;
  if (!fighter) {
    // Two engines, four for a heavy bomber or a transport.
    const bool four = transport || EndsWith(Name, " Land");
    const std::array<double, 4> at{-span * 0.32, -span * 0.17, span * 0.17, span * 0.32};
    for (std::size_t i = 0; i < 4; ++i) {
      // The outer pair is left out for two engines. With a span of 76 the inner two sit about 13
      // either side of the fuselage's centre line.
      if (!four && (i == 0 || i == 3)) continue;
      p.drawRect(QRectF(cx + at[i] - 3, wingY - 8, 6, 12));
    }
  }
  if (Has(Name, " Naval")) {
    // Floats under the wings.
    p.drawRect(QRectF(cx - span * 0.3, wingY + 14, 10, 4));
    // The extra 10 is the float's own width: subtracting it makes the right float mirror the left
    // one.
    p.drawRect(QRectF(cx + span * 0.3 - 10, wingY + 14, 10, 4));
  }
  if (Has(Name, " Carrier")) p.drawRect(QRectF(cx - 14, top + length - 4, 28, 3));
  return image;
}

// --- Special counters, in the upper part of the counter above the caption.

QImage Special(const std::string& Name) {
  QImage image = Blank(96, 96);
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  const auto derrick = [&] {
    // The inner point at (48, 28) cuts the space between the legs out of the outline, so no white
    // shape is needed on top.
    p.drawPolygon(QPolygonF({QPointF(36, 60), QPointF(46, 14), QPointF(50, 14), QPointF(60, 60),
                             QPointF(54, 60), QPointF(48, 28), QPointF(42, 60)}));
    p.drawRect(QRectF(30, 58, 36, 4));
  };
  if (StartsWith(Name, "Synth Oil")) {
    p.drawRect(QRectF(24, 30, 16, 30));
    p.drawRect(QRectF(44, 22, 10, 38));
    p.drawRect(QRectF(58, 36, 16, 24));
    p.drawEllipse(QRectF(45, 12, 8, 8));
  } else if (StartsWith(Name, "Pilot")) {
    p.drawEllipse(QRectF(40, 24, 16, 16));
    p.drawPolygon(QPolygonF({QPointF(14, 30), QPointF(40, 34), QPointF(40, 40), QPointF(20, 38)}));
    p.drawPolygon(QPolygonF({QPointF(82, 30), QPointF(56, 34), QPointF(56, 40), QPointF(76, 38)}));
    p.drawRect(QRectF(44, 42, 8, 16));
  } else if (StartsWith(Name, "Factory")) {
    // The roof is three teeth, each 16 wide: it climbs from 40 to 30 and drops straight back
    // before the next.
    p.drawPolygon(QPolygonF({QPointF(16, 62), QPointF(16, 40), QPointF(32, 30), QPointF(32, 40),
                             QPointF(48, 30), QPointF(48, 40), QPointF(64, 30), QPointF(64, 62)}));
    p.drawRect(QRectF(68, 16, 8, 46));
  } else if (StartsWith(Name, "Fort")) {
    p.drawRect(QRectF(20, 34, 56, 28));
    // Five blocks start at 20, 32, 44, 56 and 68. The last ends at 76, flush with the wall's right
    // edge.
    for (int x = 20; x < 76; x += 12) p.drawRect(QRectF(x, 26, 8, 8));
  } else if (StartsWith(Name, "Offensive")) {
    p.drawPolygon(QPolygonF({QPointF(14, 34), QPointF(58, 34), QPointF(58, 20), QPointF(84, 42),
                             QPointF(58, 64), QPointF(58, 50), QPointF(14, 50)}));
  } else if (StartsWith(Name, "Dmgd Oil")) {
    derrick();
    // The white pen comes after the derrick is complete, so the stroke cuts across the black shape
    // without outlining it.
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(QPointF(38, 24), QPointF(58, 48));
  } else if (StartsWith(Name, "Oil Points")) {
    p.drawRoundedRect(QRectF(32, 18, 32, 44), 6, 6);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(32, 32), QPointF(64, 32));
    p.drawLine(QPointF(32, 48), QPointF(64, 48));
  } else {
    // Build points: a gear.
    QPainterPath gear;
    gear.addEllipse(QPointF(48, 40), 18, 18);
    p.drawPath(gear);
    for (int i = 0; i < 8; ++i) {
      // Saving and restoring around each tooth keeps the moves from adding up, so each angle is
      // counted from the upright position.
      p.save();
      p.translate(48, 40);
      p.rotate(45 * i);
      // The tooth reaches from 24 to 16 above the centre and the disc's radius is 18, so the two
      // overlap by 2 and stay joined.
      p.drawRect(QRectF(-4, -24, 8, 8));
      p.restore();
    }
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(48, 40), 7, 7);
  }
  return image;
}

}  // namespace

// Picks the drawing by folder first and then by name. False means that there is no drawing for the
// pair, and Out is then left as it was. In the special folder each name succeeds, because Special
// has a fallback.
bool CounterArt(const std::string& Folder, const std::string& Base, QImage& Out) {
  if (Folder == "\\BitMaps\\Special Bitmaps\\") {
    Out = Special(Base);
    return true;
  }
  if (Folder != "\\BitMaps\\Unit Bitmaps\\") return false;
  if (StartsWith(Base, "Symbol ")) {
    Out = LandSymbol(Base);
  } else if (Base == "Wheel") {
    Out = Blank(10, 10);
    QPainter p(&Out);
    p.setPen(QPen(Qt::black, 3));
    // A ring with a white middle, since a new painter has no brush. The 3 wide pen takes it out to
    // the edges of the 10 by 10 picture.
    p.drawEllipse(QRectF(1.5, 1.5, 7, 7));
  } else if (Base == "Supply Overlay") {
    Out = Blank(56, 36);
    QPainter p(&Out);
    // The picture has the size of the supply symbol, and the band fits between the crate's two
    // upright sides.
    p.fillRect(QRectF(10, 14, 37, 8), Qt::black);
  } else if (StartsWith(Base, "Box ")) {
    Out = FactorBox(Base.substr(4));
  } else if (EndsWith(Base, "Circle") || EndsWith(Base, "CircleChina")) {
    Out = Circle(Base);
  } else if (StartsWith(Base, "Air ")) {
    Out = Aircraft(Base);
  } else if (Base == "BB" || Base == "CA" || Base == "CL" || Base == "CV" || Base == "CVL" ||
             Base == "TRS" || Base == "Amph" || Base == "ASW" || Base == "CX" || Base == "SUB") {
    Out = Ship(Base);
  } else {
    return false;
  }
  return true;
}

}  // namespace veltrana
