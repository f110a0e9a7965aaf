/*
 * Runs the global map window: a small map of the whole world that shows, as a frame, what a linked
 * map window displays. TGlobalMapWindow holds size, place, menu and cursor state, GlobeDisplay
 * holds the scroll position and the current picture, and View, made by the host, does the showing.
 * View may be null, so its calls are guarded. Mouse presses either move the current moving stack
 * or recentre the linked map, and anything that shifts the frame first takes it down with
 * DrawFrame(false) and puts it back with DrawFrame(true). The free functions at the end create,
 * toggle and free the window and build the legend.
 */
#include "mapview/global_map_window.h"

#include <algorithm>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "mapview/map_mouse.h"
#include "mapview/map_windows.h"
#include "mapview/screen_layout.h"
#include "ui/form_placement.h"
#include "ui/main_form.h"
#include "movement/move_cursors.h"
#include "movement/move_execution.h"
#include "units/moving_stack.h"
#include "units/unit_location_text.h"
#include "units/unit_locations.h"
#include "game/declare_war_phase.h"
#include "phases/reinforcement_phase.h"
#include "game/vichy_phase.h"
#include "game/questions.h"
#include "units/naval_unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

// Null when the session has no unit stacks or nothing is being moved.
TMovingStack* GlobeMovingStack(Session& S) {
  return S.unitStacks ? S.unitStacks->MovingStack.get() : nullptr;
}

// CurrentDigression counts only while a digression is in progress.
bool Digressing(const TKROVGame& G, TDigression D) {
  return G.DigressionInProgress && G.CurrentDigression == static_cast<std::uint8_t>(D);
}

constexpr int kFramePen = 4;

// Indexed by menu tag: 0 to 8 are the major powers in TMajorCountries order, 9 and 10 the two
// active sides, 11 no viewpoint. The ampersand marks the shortcut letter.
constexpr std::array<const char*, 12> kConvoyMenuCaptions{
    "&Germany", "&Italy", "&Japan", "&Vichy France", "C&hina", "&Commonwealth",
    "&France", "&United States", "U&SSR", "Active &Axis", "Active A&llied", "&None"};

// How near an edge of the window the cursor scrolls the globe.
constexpr int kAutoScrollEdge = 40;

}  // namespace

// The scale is copied before Resize, which divides by it. No view is attached yet, as
// CreateGlobalMap does that afterwards, so these calls only prepare state. FAutoCenter is set
// directly, because SetAutoCenter would also centre the globe.
TGlobalMapWindow::TGlobalMapWindow(Session& S) : FSession(S) {
  TGlobePictures& pictures = CreateGlobePictures(S);
  GlobeDisplay = std::make_unique<TGlobeDisplay>(S, pictures);
  GlobeDisplay->PixelsPerHex = pictures.PixelsPerHex;
  GlobeDisplay->ViewpointChanged = [this] { UpdateConvoyButton(); };
  UpdateConvoyMenu();
  UpdateConvoyButton();
  Resize(Width, Height);
  if (const TMapAreaTable* table = MapAreaTableOf(S)) FMapArea = table->SelectedMapArea();
  FAutoCenter = S.view.options.CenterGlobeMap;
}

// The view goes back to the host that made it, so the host must still exist at this point.
TGlobalMapWindow::~TGlobalMapWindow() {
  if (View != nullptr && Host != nullptr) Host->FreeGlobalMapView(View);
}

int TGlobalMapWindow::Margin() const { return AutoscrollCurrSize(FSession); }

bool TGlobalMapWindow::DoubleSize() const { return GlobeDisplay->Pictures.DoubleSize; }

void TGlobalMapWindow::SetLinkedMapArea(IMapWindow* Value) {
  if (Value == FMapArea) return;
  // FrameRects works from FMapArea, so the old frame has to come down before the pointer changes.
  if (View != nullptr) View->DrawFrame(false);
  FMapArea = Value;
  if (Value != nullptr && View != nullptr) View->DrawFrame(true);
}

void TGlobalMapWindow::SetAutoCenter(bool Value) {
  if (Value == FAutoCenter) return;
  FAutoCenter = Value;
  // Turning the option off leaves the globe where it is.
  if (Value) CenterMapArea();
}

// Brings the window up to date as it appears. The layout's place comes first, because it can
// change the scale and the number of visible hexes; then the globe is centred on the local power's
// capital, and the pictures are rebuilt last.
void TGlobalMapWindow::Shown() {
  UpdateConvoyMenu();
  if (View != nullptr) View->ConvoyButtonChanged();
  const TMapWindows* windows = FSession.view.mapWindows.get();
  if (windows != nullptr && windows->CurrentScreenLayout &&
      windows->CurrentScreenLayout->GlobalMapFor.ForPos.Exists) {
    TakeLayoutPlace(windows->CurrentScreenLayout->GlobalMapFor);
  }
  const TKROVGame* game = FSession.Game();
  if (game != nullptr && game->LocalMajorPower() != nullptr) {
    GlobeDisplay->CenterGlobalMapOnHex(game->LocalMajorPower()->Capital());
  }
  RebuildTerrainMap(FSession, GlobeDisplay->Pictures);
  GlobeDisplay->RedrawConvoyMap();
}

// Limits the window to the size of the whole world at the current scale and counts the whole hexes
// that fit. With a margin of 10, 2 pixels per hex and a resulting width of 500, (500 - 20 - 68) /
// 2 gives 206 columns. A window smaller than its borders gets 0, not a negative count.
// PixelsPerHex must not be zero.
void TGlobalMapWindow::Resize(int NewWidth, int NewHeight) {
  const int A = Margin();
  const int P = GlobeDisplay->PixelsPerHex;
  Width = std::min(NewWidth, 2 * A + kMapColumns * P + 68);
  Height = std::min(NewHeight, kToolbarHeight + kMapRows * P + 2 * A + 57);
  GlobeDisplay->VisibleColumns = std::max(0, (Width - 2 * A - 68) / P);
  GlobeDisplay->VisibleRows = std::max(0, (Height - kToolbarHeight - 2 * A - 57) / P);
  if (View != nullptr) View->Resized();
}

// Returns false and changes nothing while the planning form is open.
bool TGlobalMapWindow::ZoomClick() {
  if (FSession.view.planningForm != nullptr) {
    ShowInformativeMessage(FSession, "GlobalMap.ZoomRefused",
                           "While the Production Planning form is in use, both global maps must be "
                           "zoomed in (double size).");
    return false;
  }
  GlobeDisplay->Pictures.DoubleSize = !GlobeDisplay->Pictures.DoubleSize;
  RedrawDoubleSize();
  return true;
}

// Applies a DoubleSize that the caller has already set. The scale goes to both the pictures and
// the display before Resize, whose limits and hex counts depend on it. At an unchanged width,
// going from 2 to 4 pixels per hex halves the visible columns, 206 becoming 103.
void TGlobalMapWindow::RedrawDoubleSize() {
  TGlobePictures& pictures = GlobeDisplay->Pictures;
  pictures.PixelsPerHex = pictures.DoubleSize ? 4 : 2;
  GlobeDisplay->PixelsPerHex = pictures.PixelsPerHex;
  Resize(Width, Height);
  RebuildTerrainMap(FSession, pictures);
  GlobeDisplay->RedrawConvoyMap();
}

void TGlobalMapWindow::ShowPicture(int MapID) {
  GlobeDisplay->SetCurrentMap(MapID);
  TGlobePictures& pictures = GlobeDisplay->Pictures;
  // The production picture depends on the viewpoint, so it is rebuilt only if it was last made for
  // another one.
  if (MapID == gmProduction && pictures.ProductionCountry != GlobeDisplay->ConvoyCountry()) {
    RebuildTerrainMap(FSession, pictures);
  }
}

void TGlobalMapWindow::ConvoyMenuClick(int Tag) {
  // Tag 11 means no viewpoint; others are forced into 0 to 10, so -1 becomes 0 and 12 becomes 10.
  const int viewpoint = Tag == 11 ? kViewpointNone : std::clamp(Tag, 0, 10);
  GlobeDisplay->SetConvoyCountry(viewpoint);
  TGlobePictures& pictures = GlobeDisplay->Pictures;
  pictures.ConvoyCountry = viewpoint;
  // While another picture is showing, the rebuild is left to ShowPicture, which notices the
  // changed viewpoint.
  if (GlobeDisplay->CurrentMapID == gmProduction) RebuildTerrainMap(FSession, pictures);
}

void TGlobalMapWindow::UpdateConvoyMenu() {
  const CountryState* countries = FSession.map ? FSession.map->Countries() : nullptr;
  for (std::size_t tag = 0; tag < ConvoyMenu.size(); ++tag) {
    TConvoyMenuItem& item = ConvoyMenu[tag];
    item.Caption = kConvoyMenuCaptions[tag];
    item.Visible = true;
    // The two active sides and "None" are not powers, so they stay visible.
    if (tag > 8) continue;
    const auto power = static_cast<TMajorCountries>(tag);
    // Before a game's powers are set (the map alone) every power's item shows.
    if (FSession.setup.legalMajorCountries != 0) item.Visible = MajorPowerSideInGame(power) != TSides::sdNone;
    // France's item follows the name the country currently bears, and keeps the fixed caption if
    // there is none.
    if (power == TMajorCountries::mcFrance && countries != nullptr) {
      if (const TMajorCountry* france = countries->Major(power); france != nullptr && !france->Name().empty()) {
        item.Caption = "&" + france->Name();
      }
    }
  }
}

// Puts the window where a saved screen layout had it, after fitting that rectangle to the monitors
// present now.
void TGlobalMapWindow::TakeLayoutPlace(const TGlobalMap& Record) {
  const TFormRect fitted = FitFormToScreen(
      GetMonitorRects(FSession),
      {Record.ForPos.Left, Record.ForPos.Top, Record.ForSize.Width, Record.ForSize.Height});
  Left = fitted.Left;
  Top = fitted.Top;
  TGlobePictures& pictures = GlobeDisplay->Pictures;
  if (pictures.DoubleSize != Record.DoubleSize) {
    pictures.DoubleSize = Record.DoubleSize;
    // The size is stored directly here, since Resize at the old scale could cut it to the smaller
    // world's limit. RedrawDoubleSize then calls Resize at the new scale.
    Width = fitted.Width;
    Height = fitted.Height;
    RedrawDoubleSize();
  } else {
    Resize(fitted.Width, fitted.Height);
  }
  if (View != nullptr) View->Placed();
}

// One tick of scrolling while the cursor rests in the border between the globe and the window's
// edge, below the toolbar's top strip. Returns whether the globe moved. Near a corner it scrolls
// both ways in the same tick.
bool TGlobalMapWindow::AutoScrollTick(int X, int Y, int ClientWidth, int ClientHeight, const TRect& GlobeRect) {
  const bool inWindow = X >= 0 && Y >= kToolbarHeight && X < ClientWidth && Y < ClientHeight;
  const bool onGlobe = X >= GlobeRect.Left && X < GlobeRect.Right && Y >= GlobeRect.Top && Y < GlobeRect.Bottom;
  if (!inWindow || onGlobe) return false;
  TGlobeDisplay& g = *GlobeDisplay;
  const int width = GlobeRect.Right - GlobeRect.Left;
  const int height = GlobeRect.Bottom - GlobeRect.Top;
  // The furthest first row that still fills the view. At a height of 299 and 4 pixels per hex, 75
  // rows show, so the limit is kMapRows - 75; it is 0 when all rows fit.
  const int scrollMax = std::max(0, kMapRows - (height + 1) / std::max(1, g.PixelsPerHex));
  bool moved = false;
  if (X < kAutoScrollEdge) {
    // The scroll call stands before the ||, so it runs whatever moved already holds.
    moved = g.HScroll(TScrollCode::LineBack, 0, width) != 0 || moved;
  } else if (X >= ClientWidth - kAutoScrollEdge) {
    moved = g.HScroll(TScrollCode::LineForward, 0, width) != 0 || moved;
  }
  if (Y < kAutoScrollEdge) {
    moved = g.VScroll(TScrollCode::LineBack, 0, height, scrollMax) != 0 || moved;
  } else if (Y >= ClientHeight - kAutoScrollEdge) {
    moved = g.VScroll(TScrollCode::LineForward, 0, height, scrollMax) != 0 || moved;
  }
  return moved;
}

// Blanks the hex details in the main form's status line when the cursor leaves the globe. Without
// a main form there is nothing to clear.
void TGlobalMapWindow::MouseLeft() {
  const TMapWindows* windows = FSession.view.mapWindows.get();
  TMainForm* form = windows != nullptr && windows->Host != nullptr ? windows->Host->MainForm() : nullptr;
  if (form == nullptr) return;
  TStatusPanels& panels = form->Status;
  panels.Weather.clear();
  panels.WeatherZone.clear();
  panels.Terrain.clear();
  panels.HexName.clear();
  panels.Control.clear();
  panels.Adjacent.clear();
  panels.FactRes.clear();
  form->StatusChanged();
}

// Works out what the convoy button shows for the viewpoint: a power's flag for values up to 8, a
// caption for either active side, and the solo picture otherwise. The resource viewpoint leaves
// the button as it was. The button is built afresh, so nothing of the former viewpoint remains in
// it.
void TGlobalMapWindow::UpdateConvoyButton() {
  const int v = GlobeDisplay->ConvoyCountry();
  if (v == kViewpointResource) return;
  TConvoyButton b;
  b.SoloPicture = false;
  if (v <= 8) {
    b.ConvoyPicture = true;
    b.Flag = v;
  } else if (v == kViewpointActiveAxis) {
    b.Caption = "Axis Convoys   ";
  } else if (v == kViewpointActiveAllied) {
    b.Caption = "Allied Convoys ";
  } else {
    b.SoloPicture = true;
  }
  ConvoyButton = b;
  if (View != nullptr) View->ConvoyButtonChanged();
}

// The linked map's outline in globe pixels, with a further piece where it crosses the globe's
// seam. There are none without a linked map, or while MoveLinkedMapTo is moving it.
std::vector<TRect> TGlobalMapWindow::FrameRects() const {
  std::vector<TRect> rects;
  if (FMapArea == nullptr || Clicking) return rects;
  const TGlobeDisplay& g = *GlobeDisplay;
  const int P = g.PixelsPerHex;
  const TMapViewport& linked = FMapArea->Viewport();
  // Adding kMapColumns keeps the distance from going negative. If the linked map starts at column
  // 5 and the globe 10 columns before the seam, d is 15.
  const int d = (linked.FirstColumn() - g.FirstColumn + kMapColumns) % kMapColumns;
  // With a pen of 4 the outline grows by 1 pixel on each side.
  const int grow = (kFramePen - 1) / 2;
  TRect r{d * P, (linked.FirstRow() - g.FirstRow) * P, (d + linked.VisibleColumns()) * P,
          (linked.FirstRow() + linked.VisibleRows() - g.FirstRow) * P};
  r = {r.Left - grow, r.Top - grow, r.Right + grow, r.Bottom + grow};
  rects.push_back(r);
  const int W = kMapColumns * P;
  // A frame at the left edge shows its overhang at the right end too: for d = 0 Left is -1, and
  // the piece runs from W - 1 to W + 4. A frame running past the right end continues from -4 on
  // the left.
  if (r.Left < 2) rects.push_back({W + r.Left, r.Top, W + 4, r.Bottom});
  if (W < r.Right + 2) rects.push_back({-4, r.Top, r.Right - W, r.Bottom});
  return rects;
}

void TGlobalMapWindow::CenterMapArea() {
  if (FMapArea == nullptr) return;
  const TMapViewport& linked = FMapArea->Viewport();
  // The middle column wraps round the world, while the row stops at the map's last one.
  const int column = (linked.FirstColumn() + linked.VisibleColumns() / 2) % kMapColumns;
  const int row = std::min(kMapRows - 1, linked.FirstRow() + linked.VisibleRows() / 2);
  if (View != nullptr) View->DrawFrame(false);
  GlobeDisplay->CenterGlobalMapOnHex({static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)});
  if (View != nullptr) View->DrawFrame(true);
}

// Centres the linked map on Hex. Clicking is set during the move so that FrameRects returns
// nothing if something asks for the frame midway; the frame comes back once the new position is
// settled.
void TGlobalMapWindow::MoveLinkedMapTo(TSmallPoint Hex) {
  if (FMapArea == nullptr) return;
  if (View != nullptr) View->DrawFrame(false);
  Clicking = true;
  TMapViewport& linked = FMapArea->Viewport();
  // kMapColumns is added before the remainder because % keeps a negative sign in C++. For column
  // 10 with 60 columns visible, 10 - 30 would be -20, which wraps to kMapColumns - 20.
  linked.SetFirstColumnRow((Hex.x - linked.VisibleColumns() / 2 + kMapColumns) % kMapColumns,
                           std::max(0, Hex.y - linked.VisibleRows() / 2));
  FMapArea->Invalidate();
  Clicking = false;
  if (View != nullptr) View->DrawFrame(true);
}

// A plain left or Ctrl-left press moves the moving stack when a move is active. Any other press,
// or one with no move active, centres the linked map on the hex. Shift is compared exactly, so a
// further modifier also leads to the second case.
void TGlobalMapWindow::GlobeMouseDown(int X, int Y, std::uint16_t Shift) {
  const TSmallPoint H = GlobeDisplay->WhichHex(X, Y);
  if (!TMap::LegalHex(H.x, H.y) || !FSession.map) return;
  TKROVGame* game = FSession.Game();
  TMovingStack* moving = GlobeMovingStack(FSession);
  const bool left = Shift == mouse_shift::ssLeft;
  const bool ctrlLeft = Shift == (mouse_shift::ssLeft | mouse_shift::ssCtrl);
  if (game != nullptr && moving != nullptr && GlobeMoveActive(FSession) && (left || ctrlLeft)) {
    const TMajorCountry* local = game->LocalMajorPower();
    const TSides side = local != nullptr ? local->Side() : TSides::sdNone;
    TUnitLocationFull loc = MapLocationFullForSide(side, H);
    const TPhase phase = game->Phase();
    // Ctrl asks to drop off some units and carry on with the rest, so it is refused when every
    // unit must stop here, or when the units at sea have to stay together.
    if (ctrlLeft) {
      if (moving->AllMustStop(loc)) {
        FSession.Messages().Show(platform::MessageKind::Error, "MapMouse.AllMustStop",
                                 "Using Ctrl-Left-Click doesn't make any sense since all the units "
                                 "must stop in the hex.");
        return;
      }
      if (loc.AtSea && phase == TPhase::pNavalMovement && moving->AllMustMoveTogether(loc)) {
        FSession.Messages().Show(platform::MessageKind::Error, "MapMouse.MustMoveTogether",
                                 "There are insufficient naval moves to drop off some units while "
                                 "others continue moving.  Either all must stop, or all must "
                                 "continue moving.");
        return;
      }
    }
    if (loc.AtSea) loc = MapLocationFullForSideXY(side, loc.Hex.x, loc.Hex.y);
    // Cursor comes from the last GlobeMouseMove, so the press acts on what the player was shown
    // for that hex.
    const bool enemyMove = loc.AtSea && InEnemyInterceptionSet(Cursor);
    bool droppingOff = false;
    if (ctrlLeft) {
      // When units are returning to base, Ctrl drops them off on land. At sea the other branch
      // applies, and its test for naval movement without a digression fails there, so no unit is
      // dropped off. In ordinary naval movement a drop-off among enemies also needs an area where
      // the enemy cannot intercept.
      const bool returning = phase == TPhase::pReturnToBaseA || phase == TPhase::pReturnToBaseD ||
                             Digressing(*game, TDigression::digOverrun) ||
                             Digressing(*game, TDigression::digReturnToBase) ||
                             Digressing(*game, TDigression::digNavalCombatAbort);
      if (returning && !loc.AtSea) {
        droppingOff = true;
      } else {
        droppingOff = phase == TPhase::pNavalMovement && !game->DigressionInProgress &&
                      (!enemyMove || !moving->EnemyCanInterceptInSeaArea(loc.SeaAreaID));
      }
    }
    // The X cursors mark a hex that cannot be entered. The press is still used up and does not
    // move the linked map.
    if (Cursor != kCursorX && Cursor != kCursorCrosshairX) {
      MoveTo(FSession, {loc.Hex.x, loc.Hex.y, true, droppingOff, enemyMove, false});
      // The stack is fetched again because MoveTo may have ended the move or replaced the stack,
      // so the earlier pointer must not be used here.
      if (TMovingStack* after = GlobeMovingStack(FSession); after != nullptr && after->Count() > 0) {
        after->NewLocation = loc;
      }
    }
    return;
  }
  if (FMapArea == nullptr) return;
  TSmallPoint target = H;
  if (FSession.map->SeaHex(H.x, H.y)) {
    const TSmallPoint middle = SeaAreaMiddleBoxHex(FSession.map->GetHexSeaArea(H.x, H.y));
    // A sea press centres on the area's middle box hex; (0, 0) is taken as having none, and the
    // pressed hex is kept.
    if (middle.x > 0 || middle.y > 0) target = middle;
  }
  MoveLinkedMapTo(target);
}

// Sets the cursor for the hex under the mouse and passes the hex on to the general map handler.
// The point is recorded even without a linked map, but the rest is skipped then.
void TGlobalMapWindow::GlobeMouseMove(int X, int Y, std::uint16_t Shift) {
  GlobeDisplay->LastPt = {X, Y};
  if (FMapArea == nullptr) return;
  const TSmallPoint H = GlobeDisplay->WhichHex(X, Y);
  if (!TMap::LegalHex(H.x, H.y)) return;
  TKROVGame* game = FSession.Game();
  TMovingStack* moving = GlobeMovingStack(FSession);
  // Reset on each move over a legal hex, so the cursor of an earlier hex cannot linger and mislead
  // GlobeMouseDown.
  Cursor = kCursorDefault;
  if (game != nullptr && moving != nullptr && game->LocalMajorPower() != nullptr &&
      GlobeMoveActive(FSession)) {
    const TUnitLocationFull loc = MapLocationFullForSide(game->LocalMajorPower()->Side(), H);
    bool disrupt = true;
    TMoveKeys keys;
    keys.CheckShift = true;
    keys.ShiftState = static_cast<std::uint8_t>(Shift & 0x0F);
    keys.MoveCtrlKey = FSession.view.options.MoveCtrlKey;
    const TMoveResult res = moving->CanMoveTo(loc, disrupt, true, keys);
    Cursor = MovingCursor(FSession, *moving, res, H);
  }
  MapMouseMove(FSession, H, false, TShiftState(static_cast<std::uint8_t>(Shift & 0xFF)));
}

TGlobalMapWindow* GlobalMapOf(Session& S) {
  return S.view.mapWindows ? S.view.mapWindows->GlobalMap.get() : nullptr;
}

// Returns the existing window or makes it. Without a host the window still exists and keeps its
// state, only with no view.
TGlobalMapWindow& CreateGlobalMap(Session& S) {
  TMapWindows& windows = MapWindowsOf(S);
  if (!windows.GlobalMap) {
    windows.GlobalMap = std::make_unique<TGlobalMapWindow>(S);
    if (windows.Host != nullptr) {
      windows.GlobalMap->Host = windows.Host;
      windows.GlobalMap->View = windows.Host->CreateGlobalMapView(*windows.GlobalMap);
    }
  }
  return *windows.GlobalMap;
}

void FreeGlobalMap(Session& S) {
  if (!S.view.mapWindows) return;
  TMapWindows& windows = *S.view.mapWindows;
  // The window goes first, since its destructor hands the view back to the host. The TMapWindows
  // object stays for a later CreateGlobalMap.
  windows.GlobalMap.reset();
  windows.Globe.reset();
}

void ToggleGlobalMap(Session& S) {
  // The window is normally made, hidden, with the map; where it is not made
  // yet, it is made now and the toggle shows it at once.
  TGlobalMapWindow* existing = GlobalMapOf(S);
  if (existing == nullptr) existing = &CreateGlobalMap(S);
  existing->Visible = !existing->Visible;
  // Shown runs before the view becomes visible, so place and pictures are ready when it appears.
  if (existing->Visible) existing->Shown();
  if (existing->View != nullptr) existing->View->SetVisible(existing->Visible);
}

// Tells whether the moving stack may be moved by pressing on the globe in the present phase. No
// stack, an empty one or no game gives false; a few phases allow it outright, and the others need
// a certain subphase.
bool GlobeMoveActive(Session& S) {
  const TMovingStack* moving = GlobeMovingStack(S);
  const TKROVGame* game = S.Game();
  if (moving == nullptr || moving->Count() == 0 || game == nullptr) return false;
  if (NavalUnitsMovingPossible(S)) return true;
  const TPhase phase = game->Phase();
  if (phase == TPhase::pSetup || phase == TPhase::pNavalAir || phase == TPhase::pAirRebase) return true;
  if (NavalAirSupportSubphase(S) || IsVichySetup(S)) return true;
  const TMajorCountry* local = game->LocalMajorPower();
  if (phase == TPhase::pDeclareWar) {
    // The cast relies on PhaseObject returning the object that belongs to the phase asked for. The
    // subphase is read for Germany, whichever power is local.
    const auto* dow = static_cast<const TPhaseDOW*>(game->PhaseObject(TPhase::pDeclareWar));
    if (dow == nullptr) return false;
    const auto sub = static_cast<TDOWSubPhase>(dow->CurrentSubPhase(TMajorCountries::mcGermany));
    return sub == TDOWSubPhase::DspReserves || sub == TDOWSubPhase::DspSetupAttackedMinor ||
           sub == TDOWSubPhase::DspSetupAlignedMinor;
  }
  if (phase == TPhase::pReinforcement && local != nullptr) {
    const auto* reinforce =
        static_cast<const TPhaseReinforce*>(game->PhaseObject(TPhase::pReinforcement));
    // Here the local power's own subphase decides, so powers can differ.
    return reinforce != nullptr &&
           reinforce->GetCurrentSubPhase(local->Value) == TReinforceSubPhase::RspPlaceUnits;
  }
  return false;
}

std::vector<TGlobeLegendItem> GlobeLegendItemsOf(Session& S, int Kind) {
  std::vector<TGlobeLegendItem> items;
  if (Kind == gmTerrain) {
    static const std::array<const char*, 12> names{
        "Sea", "Lake", "Clear", "Forest", "Jungle", "Mountain", "Swamp", "Desert",
        "Desert Mountain", "Tundra", "Ice", "Qattara Depression"};
    // Names and kGlobeTerrainColors run in parallel, so both must keep the same order.
    for (std::size_t i = 0; i < names.size(); ++i) items.push_back({names[i], {kGlobeTerrainColors[i]}});
    return items;
  }
  if (Kind == gmWeather) {
    // Colour values as $00BBGGRR: fine yellow, rain cyan, storm blue,
    // snow magenta, blizzard white; the second box the darker shade.
    items = {{"Fine", {0x00FFFF, 0x008080}},
             {"Rain", {0xFFFF00, 0x808000}},
             {"Storm", {0xFF0000, 0x800000}},
             {"Snow", {0xFF00FF, 0x800080}},
             {"Blizzard", {0xFFFFFF, 0xC0C0C0}}};
    return items;
  }
  const CountryState* countries = S.map ? S.map->Countries() : nullptr;
  for (int i = 0; i < kMajorCountryCount; ++i) {
    const TMajorCountry* m = countries != nullptr ? countries->Major(static_cast<TMajorCountries>(i)) : nullptr;
    if (m != nullptr) items.push_back({m->Name(), {m->UnitColor}});
  }
  static const std::array<const char*, 4> tenth{"Uncontrolled", "No Units", "No Markers", "Land"};
  // Kinds 2 to 5 select the text for the white entry after the countries: 2 gives "Uncontrolled",
  // 5 gives "Land", and values outside are pulled to the nearest of these.
  items.push_back({tenth[static_cast<std::size_t>(std::clamp(Kind, 2, 5) - 2)], {kGlobeWhite}});
  items.push_back({"Sea Area", {kGlobeTerrainColors[0]}});
  return items;
}

std::vector<TGlobeLegendItem> GlobeLegendItems(Session& S) {
  const TGlobalMapWindow* window = GlobalMapOf(S);
  // Without a window there is no current picture, so the legend is empty.
  if (window == nullptr) return {};
  return GlobeLegendItemsOf(S, window->GlobeDisplay->CurrentMapID);
}

}  // namespace veltrana
