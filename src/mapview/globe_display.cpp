/*
 * Maps a window onto a world picture that wraps round from east to west, and draws convoy lines
 * and sea area labels over that picture. Hit testing, painting, scrolling and centring share
 * FirstColumn and FirstRow, the hex at the window's top left, with PixelsPerHex as the scale. A
 * change of viewpoint, resource or picture runs through RedrawConvoyMap, which copies a fresh
 * picture, sets NeedsConvoyUpdate and invalidates the view. UpdateConvoyMap clears that flag and
 * draws the overlay from the counts Figures takes of each sea area. It has to run after the fresh
 * copy, or the old overlay would remain under the new one. View may be null, and the state then
 * changes without any drawing.
 */
#include "mapview/globe_display.h"

#include <algorithm>
#include <cstdlib>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/trace_passages.h"
#include "game/session.h"
#include "mapview/counter_drawing.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "world/map.h"
#include "world/map_sea_locator.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

// Rounds toward minus infinity for a positive B, where plain division rounds toward zero:
// FloorDiv(-1, 4) is -1, not 0. Pixels left of or above the origin so fall in the hex before it.
int FloorDiv(int A, int B) { return A >= 0 ? A / B : -((-A + B - 1) / B); }
// The second addition and remainder bring a negative column into 0..kMapColumns - 1, since % keeps
// the sign of its left side: -3 becomes kMapColumns - 3.
int Wrap360(int C) { return ((C % kMapColumns) + kMapColumns) % kMapColumns; }

std::string Figure(int N) { return N == 0 ? std::string("-") : std::to_string(N); }

// Units name their controller by country ID while the powers are kept by index, so this searches
// them all. Null means that no major power has the ID, and callers must allow for it.
const TMajorCountry* MajorOfID(const CountryState* Countries, TCountryID ID) {
  if (Countries == nullptr) return nullptr;
  for (int i = 0; i < kMajorCountryCount; ++i) {
    const TMajorCountry* m = Countries->Major(static_cast<TMajorCountries>(i));
    if (m != nullptr && m->ID == ID) return m;
  }
  return nullptr;
}

// Rests on the order of TUnitType: the types from utCarrier to utConvoy must stay together.
// Convoys count as surface naval units here.
bool SurfaceNaval(TUnitType T) { return T >= TUnitType::utCarrier && T <= TUnitType::utConvoy; }

// Magenta stands for the Axis and green for the Allied side wherever the overlay is not in one
// power's own colour.
constexpr TColor kGlobeOverlayMagenta = 0xFF00FF;
constexpr TColor kGlobeOverlayGreen = 0x00FF00;
constexpr TColor kGlobeOverlayBlack = 0x000000;
constexpr TColor kGlobeOverlayWhite = 0xFFFFFF;

bool WhiteText(int MC) {
  return MC == static_cast<int>(TMajorCountries::mcJapan) ||
         MC == static_cast<int>(TMajorCountries::mcCommonwealth) ||
         MC == static_cast<int>(TMajorCountries::mcUnitedStates) ||
         MC == static_cast<int>(TMajorCountries::mcUSSR);
}

}  // namespace

// The label grows only as far as its last figure that matters, with a dash for a zero before it: 5
// convoy points, no defence and 2 submarines give "5/-/2". An empty string means no label, and
// UpdateConvoyMap then draws no box. Convoy points standing alone, used or unused, show only from
// 1 to 199.
std::string SeaAreaLabel(const TSeaAreaFigures& F, bool ShowUnusedConvoys) {
  if (ShowUnusedConvoys) {
    const int n = F.UnusedConvoyPoints;
    return n > 0 && n < 200 ? std::to_string(n) + "U" : std::string();
  }
  const std::string c = Figure(F.ConvoyPoints), d = Figure(F.Defence);
  if (F.Carriers > 0) return c + "/" + d + "/" + Figure(F.Submarines) + "/" + Figure(F.Carriers);
  if (F.Submarines > 0) return c + "/" + d + "/" + Figure(F.Submarines);
  if (F.Defence > 0) return c + "/" + d;
  if (F.ConvoyPoints > 0 && F.ConvoyPoints < 200) return c;
  return {};
}

TGlobeDisplay::TGlobeDisplay(Session& S, TGlobePictures& InPictures)
    : FSession(S), Pictures(InPictures) {
  // The set holds a bare pointer to this display, so the destructor has to take it out again, and
  // the pictures must outlive the display.
  Pictures.Observers.insert(this);
}

TGlobeDisplay::~TGlobeDisplay() { Pictures.Observers.erase(this); }

// Odd rows lie half a hex further right, so the row is found first and its shift taken off X. With
// 4 pixels per hex and the origin at hex (0, 0), pixel (1, 5) is in row 1; 1 - 2 = -1 floors to
// column -1, which wraps to the last column. Columns wrap but rows do not: a row off the map gives
// kNoHex.
TSmallPoint TGlobeDisplay::WhichHex(int X, int Y) const {
  const int P = PixelsPerHex;
  const int row = FloorDiv(Y, P) + FirstRow;
  const int shift = (row & 1) != 0 ? P / 2 : 0;
  const int column = Wrap360(FloorDiv(X + FirstColumn * P - shift, P));
  if (row < 0 || row >= kMapRows) return kNoHex;
  return {static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
}

// Turns a client rectangle into one or two copies from the picture, split where the map's east
// edge meets column 0. With FirstColumn 10 short of kMapColumns and 4 pixels per hex, W is 40: a
// rectangle from 0 to 100 takes 0..40 from the picture's east end and 40..100 from its x = 0.
std::vector<TGlobeCopy> TGlobeDisplay::PaintRect(const TRect& R) {
  const int P = PixelsPerHex;
  // At 2 pixels per hex the map's last row is kept from ending above the rectangle's bottom: a
  // bottom of 400 needs 200 rows, so FirstRow drops to kMapRows - 200, or to 0 on a shorter map.
  // This changes the scroll position, so it must come before sourceY is worked out.
  if (P == 2 && (kMapRows - FirstRow) * P < R.Bottom) FirstRow = std::max(0, kMapRows - R.Bottom / P);
  std::vector<TGlobeCopy> copies;
  const int W = (kMapColumns - FirstColumn) * P;
  const int sourceY = R.Top + FirstRow * P;
  if (R.Left < W) {
    const TRect dest{R.Left, R.Top, std::min(R.Right, W), R.Bottom};
    if (dest.Right > dest.Left) copies.push_back({dest, R.Left + FirstColumn * P, sourceY});
  }
  if (R.Right > W) {
    // When R.Left is already past the seam the first copy was skipped, and this one starts at
    // R.Left - W in the picture.
    const TRect dest{std::max(R.Left, W), R.Top, R.Right, R.Bottom};
    copies.push_back({dest, dest.Left - W, sourceY});
  }
  return copies;
}

// A positive step moves the picture right, so FirstColumn falls by it. Answers the pixels moved, 0
// when nothing did.
int TGlobeDisplay::HScroll(TScrollCode Code, int Position, int WidthPixels) {
  int step = 0;
  switch (Code) {
    case TScrollCode::LineBack: step = 5; break;
    case TScrollCode::LineForward: step = -5; break;
    // A quarter of the width in pixels, taken as columns, is a whole window at 4 pixels per hex
    // and half a window at 2.
    case TScrollCode::PageBack: step = WidthPixels / 4; break;
    case TScrollCode::PageForward: step = -(WidthPixels / 4); break;
    // The thumb's rest position is 180, and its distance from there is the step: position 190
    // gives -10, so FirstColumn rises by 10.
    case TScrollCode::ThumbPosition: step = 180 - Position; break;
    default: return 0;
  }
  if (step == 0) return 0;
  FirstColumn = Wrap360(FirstColumn - step);
  if (View != nullptr) View->ScrollPixels(step * PixelsPerHex, 0);
  return step * PixelsPerHex;
}

int TGlobeDisplay::VScroll(TScrollCode Code, int Position, int HeightPixels, int ScrollMax) {
  int step = 0;
  switch (Code) {
    case TScrollCode::LineBack: step = 5; break;
    case TScrollCode::LineForward: step = -5; break;
    case TScrollCode::PageBack: step = HeightPixels / 4; break;
    case TScrollCode::PageForward: step = -(HeightPixels / 4); break;
    // Unlike the horizontal bar, the position here is the wanted first row itself.
    case TScrollCode::ThumbPosition: step = FirstRow - Position; break;
    default: return 0;
  }
  if (FirstRow - step > kMapRows - 1 || FirstRow + VisibleRows + step < 0) return 0;
  // Keeps the new FirstRow within 0..ScrollMax: at row 3 a step of 5 is cut to 3 and ends at row
  // 0. The inner min keeps the lower bound from passing the upper one when ScrollMax is negative,
  // which std::clamp does not allow; FirstRow then goes to 0.
  step = std::clamp(step, std::min(FirstRow - ScrollMax, FirstRow), FirstRow);
  if (step == 0) return 0;
  FirstRow -= step;
  if (View != nullptr) View->ScrollPixels(0, step * PixelsPerHex);
  return step * PixelsPerHex;
}

// The column wraps, while the row stops at the top edge. With 101 by 51 hexes visible, hex (60,
// 10) gives FirstColumn 10 and FirstRow 0, as 10 - 25 is negative. The bottom edge is not checked
// here; PaintRect does that at the small scale.
void TGlobeDisplay::CenterGlobalMapOnHex(TSmallPoint Hex) {
  FirstColumn = Wrap360(Hex.x - (VisibleColumns - 1) / 2 + kMapColumns);
  FirstRow = std::max(0, Hex.y - (VisibleRows - 1) / 2);
  Invalidate();
}

void TGlobeDisplay::Invalidate() {
  if (View != nullptr) View->InvalidateDisplay();
}

void TGlobeDisplay::SetConvoyCountry(int Value) {
  if (Value == FConvoyCountry) return;
  FConvoyCountry = Value;
  // Called after the field is set, so that the listener reads the new viewpoint.
  if (ViewpointChanged) ViewpointChanged();
  RedrawConvoyMap();
}

void TGlobeDisplay::SetShowUnusedConvoys(bool Value) {
  FShowUnusedConvoys = Value;
  if (ViewpointChanged) ViewpointChanged();
  RedrawConvoyMap();
}

void TGlobeDisplay::SetCurrentMap(int MapID) {
  CurrentMapID = std::clamp(MapID, 0, kGlobeMapCount - 1);
  RedrawConvoyMap();
}

// Copying the picture wipes the overlay drawn on it, so the flag must be set along with it for the
// lines and labels to come back.
void TGlobeDisplay::RedrawConvoyMap() {
  if (View != nullptr) View->CopyCurrentPicture();
  NeedsConvoyUpdate = true;
  Invalidate();
}

// Redraws only if the given power matters to the viewpoint: it is the one shown, or it is at war
// on the side shown. A neutral power does not touch the two side viewpoints.
void TGlobeDisplay::RedrawConvoyMap(int MajorPower) {
  const CountryState* countries = FSession.map ? FSession.map->Countries() : nullptr;
  const TMajorCountry* m =
      countries != nullptr && MajorPower >= 0 && MajorPower < kMajorCountryCount
          ? countries->Major(static_cast<TMajorCountries>(MajorPower))
          : nullptr;
  const int v = FConvoyCountry;
  const bool acts = MajorPower == v ||
                    (m != nullptr && !m->Neutral() &&
                     ((v == kViewpointActiveAxis && m->Side() == TSides::sdAxis) ||
                      (v == kViewpointActiveAllied && m->Side() == TSides::sdAllied)));
  if (!acts) return;
  ConvoyResource = nullptr;
  RedrawConvoyMap();
}

// Sets the viewpoint field directly, so a new resource redraws even when the resource viewpoint is
// already on, and ViewpointChanged is not called. Res is kept as a pointer that Figures follows,
// so it must stay alive while this viewpoint lasts.
void TGlobeDisplay::RedrawConvoyMap(TGameRes* Res, int MP, TValuesShown ValShown) {
  ConvoyResource = Res;
  ResourceMP = MP;
  ValuesShown = ValShown;
  FConvoyCountry = kViewpointResource;
  RedrawConvoyMap();
}

void TGlobeDisplay::GlobeHexChanged(int MapID, int Column, int Row, bool RedrawMap) {
  if (MapID != CurrentMapID) return;
  if (View != nullptr) View->CopyHex(Column, Row);
  // The copied hex may have covered part of a line or label, so the overlay is due again. With
  // RedrawMap false a caller can change many hexes and repaint once.
  if (FConvoyCountry != kViewpointNone) NeedsConvoyUpdate = true;
  if (RedrawMap && View != nullptr && View->Visible()) View->InvalidateDisplay();
}

void TGlobeDisplay::GlobeRebuilt() { RedrawConvoyMap(); }

// Answers all zeros when there is no map, no sea area table or no such sea area.
TSeaAreaFigures TGlobeDisplay::Figures(int SeaAreaID) const {
  TSeaAreaFigures f;
  const TMap* map = FSession.map.get();
  const TSeaAreaTable* areas = map != nullptr ? map->SeaAreas() : nullptr;
  if (areas == nullptr || SeaAreaID < 0 || SeaAreaID >= areas->Count()) return f;
  const TSeaArea* area = areas->GetItem(SeaAreaID);
  const TUnitStack* stack = area != nullptr ? area->SeaStack() : nullptr;
  const CountryState* countries = map->Countries();
  const int v = FConvoyCountry;
  const TMajorCountry* resourceMP =
      countries != nullptr ? countries->Major(static_cast<TMajorCountries>(ResourceMP)) : nullptr;
  // The units that count are those of one power, of the powers at war on one side, or, for a
  // resource, of the whole side of ResourceMP.
  const auto ofViewpoint = [&](const TUnit& U) {
    const TMajorCountry* m = MajorOfID(countries, U.ControllingMajorCountry());
    if (m == nullptr) return false;
    if (v >= 0 && v <= 8) return static_cast<int>(m->Value) == v;
    if (v == kViewpointActiveAxis) return !m->Neutral() && m->Side() == TSides::sdAxis;
    if (v == kViewpointActiveAllied) return !m->Neutral() && m->Side() == TSides::sdAllied;
    if (v == kViewpointResource) return resourceMP != nullptr && m->Side() == resourceMP->Side();
    return false;
  };
  // The route shown in the resource viewpoint.
  const TRouteHexList* route = nullptr;
  if (v == kViewpointResource && ConvoyResource != nullptr) {
    const TRouteHexList& r = ConvoyResource->RoutePtrOf(ValuesShown);
    // A departure port of -1 means that no route is set; route then stays null and no convoy is
    // counted.
    if (r.DeparturePort(TMapSeaLocator(*map)) != -1) route = &r;
  }
  // In the resource viewpoint only convoys count, and only in sea areas the route passes through.
  const auto naval = [&](const TUnit& U) {
    if (!SurfaceNaval(U.UnitType()) || !ofViewpoint(U)) return false;
    if (v != kViewpointResource) return true;
    return U.UnitType() == TUnitType::utConvoy && route != nullptr &&
           route->TraversesSeaArea(static_cast<std::uint8_t>(SeaAreaID), TMapSeaLocator(*map));
  };
  if (stack != nullptr) {
    const TStackValues values = stack->Values(naval, TSides::sdNone, false);
    f.ConvoyPoints = values.NConv;
    // Half the convoy points, rounded up, come off the defence, never below 0: 5 convoy points and
    // a defence of 7 leave 7 - 3 = 4.
    f.Defence = std::max(0, values.NDef - (values.NConv + 1) / 2);
    // Submarines and carriers stay 0 in the resource viewpoint, so its labels have two figures at
    // most.
    if (v != kViewpointResource) {
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        const TUnit* U = stack->GetItem(i);
        if (U == nullptr || !ofViewpoint(*U)) continue;
        if (U->UnitType() == TUnitType::utSubmarine) ++f.Submarines;
        // Carriers are counted by what the unit can do, not by its type.
        if (U->CanFightInNavalAirCombat()) ++f.Carriers;
      }
    }
  }
  if (FShowUnusedConvoys && area != nullptr) {
    // A power's convoy capacity in the area less its convoy points there that are returning to
    // base: 10 with 3 returning leaves 7. A side's viewpoint adds up its powers.
    const auto unused = [&](const TMajorCountry& P) {
      int returning = 0;
      if (stack != nullptr) {
        returning = stack->Values(
                              [&](const TUnit& U) {
                                return SurfaceNaval(U.UnitType()) && U.ReturningToBase() &&
                                       U.ControllingMajorCountry() == P.ID;
                              },
                              TSides::sdNone, false)
                        .NConv;
      }
      return area->ConvoyCapacity[static_cast<std::size_t>(P.Value)] - returning;
    };
    if (countries != nullptr) {
      for (int i = 0; i < kMajorCountryCount; ++i) {
        const TMajorCountry* P = countries->Major(static_cast<TMajorCountries>(i));
        if (P == nullptr) continue;
        // For a resource only ResourceMP itself counts here, not its whole side as in ofViewpoint.
        const bool counts =
            (v >= 0 && v <= 8 && i == v) || (v == kViewpointResource && i == ResourceMP) ||
            (v == kViewpointActiveAxis && !P->Neutral() && P->Side() == TSides::sdAxis) ||
            (v == kViewpointActiveAllied && !P->Neutral() && P->Side() == TSides::sdAllied);
        if (counts) f.UnusedConvoyPoints += unused(*P);
      }
    }
  }
  return f;
}

void TGlobeDisplay::UpdateConvoyMap(TMapPainter& Painter) {
  // Cleared before the early returns, so a display with no viewpoint or no map does not keep
  // asking for an overlay.
  NeedsConvoyUpdate = false;
  const int v = FConvoyCountry;
  if (v == kViewpointNone) return;
  const TMap* map = FSession.map.get();
  const TSeaAreaTable* areas = map != nullptr ? map->SeaAreas() : nullptr;
  const CountryState* countries = map != nullptr ? map->Countries() : nullptr;
  if (areas == nullptr || countries == nullptr) return;
  Painter.SetZoomFactor(200);
  Painter.SetOrigin({0, 0});
  TMapFont font;
  font.Name = OverlayFont;
  font.Size = OverlayFontSize;
  const auto unitColour = [&](int MC) {
    const TMajorCountry* m = countries->Major(static_cast<TMajorCountries>(MC));
    return m != nullptr ? m->UnitColor : kGlobeOverlayWhite;
  };
  // The resource viewpoint is no power's index, so the text and line colours come from ResourceMP
  // instead.
  const int colourMP = v == kViewpointResource ? ResourceMP : v;
  TColor overlay = v <= 8 ? unitColour(v) : v == kViewpointActiveAxis ? kGlobeOverlayMagenta : kGlobeOverlayGreen;
  TColor text = colourMP <= 8 && WhiteText(colourMP) ? kGlobeOverlayWhite : kGlobeOverlayBlack;
  TColor pen = overlay;
  if (colourMP == static_cast<int>(TMajorCountries::mcCommonwealth)) pen = 0xFFF0E0;
  if (colourMP == static_cast<int>(TMajorCountries::mcUnitedStates)) pen = 0xC0FFC0;
  // overlay is plain green in the resource viewpoint, so the pen takes the power's own colour
  // here; the two powers with a fixed light pen keep it.
  if (v == kViewpointResource && colourMP != static_cast<int>(TMajorCountries::mcCommonwealth) &&
      colourMP != static_cast<int>(TMajorCountries::mcUnitedStates)) {
    pen = unitColour(colourMP);
  }
  const int count = areas->Count();
  std::vector<TSeaAreaFigures> figures(static_cast<std::size_t>(count));
  std::vector<int> counts(static_cast<std::size_t>(count), 0);
  for (int i = 0; i < count; ++i) {
    figures[static_cast<std::size_t>(i)] = Figures(i);
    const TSeaAreaFigures& f = figures[static_cast<std::size_t>(i)];
    // The count that decides where lines run is the one the labels show, so switching to unused
    // convoys changes both.
    counts[static_cast<std::size_t>(i)] = FShowUnusedConvoys ? f.UnusedConvoyPoints : f.ConvoyPoints;
  }
  const int P = PixelsPerHex;
  const auto point = [&](TSmallPoint H) { return HexToPixel(H.x, H.y); };
  // Pass 1: the convoy lines.
  for (int s = 0; s < count; ++s) {
    const TSeaArea* S = areas->GetItem(s);
    if (S == nullptr || counts[static_cast<std::size_t>(s)] <= 0) continue;
    const TUnitStack* stack = S->SeaStack();
    const TAdjacentSeaAreaTable& next = S->AdjacentSeaAreas();
    for (std::int32_t j = 0; j < next.Count(); ++j) {
      const int a = next.GetItem(j);
      // Of two neighbours, the one with the higher number draws the line, so a pair listed on both
      // sides gets a single line.
      if (a > s || a >= count || counts[static_cast<std::size_t>(a)] <= 0) continue;
      const TSeaArea* A = areas->GetItem(a);
      if (A == nullptr || stack == nullptr) continue;
      bool mayMove = false;
      for (std::int32_t k = 0; k < stack->Count() && !mayMove; ++k) {
        const TUnit* U = stack->GetItem(k);
        const TMajorCountry* m = U != nullptr ? MajorOfID(countries, U->ControllingMajorCountry()) : nullptr;
        // One unit whose major power may pass between the two areas is enough, and the search
        // stops there.
        mayMove = m != nullptr && CanMoveBetweenSeaAreas(FSession, *m, static_cast<std::uint8_t>(a),
                                                         static_cast<std::uint8_t>(s), false);
      }
      if (!mayMove) continue;
      const TPoint ps = point(S->CenterTextHex());
      const TPoint pa = point(A->CenterTextHex());
      // Centres this far apart are joined across the map's seam by two lines, each running off one
      // edge. On a map 360 columns wide, columns 350 and 10 give a line from 350 to 370 and
      // another from 10 to -10; a single line would cross the whole picture.
      if (std::abs(S->CenterTextHex().x - A->CenterTextHex().x) >= 200) {
        const bool sEast = S->CenterHex().x > A->CenterTextHex().x;
        const TPoint e = sEast ? ps : pa;
        const TPoint w = sEast ? pa : ps;
        const int shift = kMapColumns * P;
        Painter.Line(e, {w.x + shift, w.y}, pen, 3);
        Painter.Line(w, {e.x - shift, e.y}, pen, 3);
      } else {
        Painter.Line(ps, pa, pen, 3);
      }
    }
  }
  // The colours of one sea area: per sea area in the resource viewpoint.
  std::vector<std::pair<TColor, TColor>> colours(static_cast<std::size_t>(count), {overlay, text});
  if (v == kViewpointResource) {
    const TMajorCountry* rmp = countries->Major(static_cast<TMajorCountries>(ResourceMP));
    for (int s = 0; s < count; ++s) {
      const TSeaArea* S = areas->GetItem(s);
      const TUnitStack* stack = S != nullptr ? S->SeaStack() : nullptr;
      bool own = false;
      for (std::int32_t k = 0; stack != nullptr && k < stack->Count() && !own; ++k) {
        const TUnit* U = stack->GetItem(k);
        own = U != nullptr && U->UnitType() == TUnitType::utConvoy && rmp != nullptr &&
              U->ControllingMajorCountry() == rmp->ID;
      }
      // The power's own colour marks areas where it has a convoy itself; elsewhere the colour of
      // its side shows.
      if (own) {
        colours[static_cast<std::size_t>(s)] = {unitColour(ResourceMP), text};
      } else {
        const bool allied = rmp != nullptr && rmp->Side() == TSides::sdAllied;
        colours[static_cast<std::size_t>(s)] = {allied ? kGlobeOverlayGreen : kGlobeOverlayMagenta, kGlobeOverlayBlack};
      }
    }
  }
  // Pass 2: the labels.
  TUnitCanvas canvas(Painter, countries);
  // Kept after this pass because the names take their colours from whether the area has a label.
  std::vector<std::string> labels(static_cast<std::size_t>(count));
  for (int s = 0; s < count; ++s) {
    const TSeaArea* S = areas->GetItem(s);
    if (S == nullptr) continue;
    labels[static_cast<std::size_t>(s)] = SeaAreaLabel(figures[static_cast<std::size_t>(s)], FShowUnusedConvoys);
    const std::string& label = labels[static_cast<std::size_t>(s)];
    if (label.empty()) continue;
    const TPictureSize e = Painter.TextExtent(label, font);
    const TPoint at = point(S->CenterTextHex());
    // Centres the box on the text hex: a text of 20 by 12 pixels puts its corner 11 left and 5 up.
    // Drawn after the lines, the boxes cover the line ends.
    DrawLabelBox(canvas, at.x - (e.Width + 2) / 2, at.y - (e.Height - 2) / 2, 1,
                 colours[static_cast<std::size_t>(s)].first, colours[static_cast<std::size_t>(s)].second,
                 label, font);
  }
  // Pass 3: the sea areas' names, at double size.
  if (P != 4) return;
  for (int s = 0; s < count; ++s) {
    const TSeaArea* S = areas->GetItem(s);
    if (S == nullptr || S->GMapName.empty()) continue;
    const bool labelled = !labels[static_cast<std::size_t>(s)].empty();
    // A name takes the colours of its area's label; without one it is black on a pale box.
    const TColor fill = labelled ? colours[static_cast<std::size_t>(s)].first : 0xF0FBFF;
    const TColor nameText = labelled ? colours[static_cast<std::size_t>(s)].second : kGlobeOverlayBlack;
    const TPictureSize e = Painter.TextExtent(S->GMapName, font);
    const TPoint pt = point(S->CenterTextHex());
    const int x = pt.x - (e.Width + 2) / 2;
    // The label is centred on the same hex, so the name goes 12 pixels lower to clear it.
    const int y = pt.y + 12 - (e.Height - 2) / 2;
    // The box is 8 pixels wider than the name, which starts 4 pixels in, leaving 4 free on each
    // side.
    Painter.Rectangle({x, y, x + e.Width + 2 * 4, y + e.Height}, fill, kGlobeOverlayBlack, 1);
    Painter.Text(x + 4, y, S->GMapName, font, nameText, clNone);
  }
}

}  // namespace veltrana
