/*
 * Keeps a map window's first hex, zoom and scroll thumbs in step, and turns scroll messages or
 * positions set in code into moves by whole hexes. SetFirstColumn and SetFirstRow go through
 * HScroll and VScroll, which limit the step; ApplyHorzStep and ApplyVertStep then change the
 * geometry and ask the owner to shift its pixels and repaint the uncovered strip. Changes of hex
 * size or zoom recompute the visible hexes first, then the scroll bars, and invalidate the whole
 * window. With wrap the horizontal thumb rests in the middle of its range, and only its distance
 * from there counts.
 */
#include "mapview/map_viewport.h"

#include <algorithm>

#include "world/hex_grid.h"

namespace veltrana {

namespace {

void Raise(const std::function<void()>& Event) {
  // Calling an empty std::function throws, and the owner may leave any event empty.
  if (Event) Event();
}

// Lowers a flag again whatever happens in between.
struct FlagScope {
  bool& flag;
  explicit FlagScope(bool& f) : flag(f) { flag = true; }
  // The flag goes to false, not back to its earlier value, so scopes on the same flag must not
  // nest.
  ~FlagScope() { flag = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;
};

// The columns or rows a scroll bar's event moves by: a line, a page, or to
// where the thumb was dropped.
int ScrollStep(TScrollCode Code, int Page, int ThumbStep) {
  switch (Code) {
    case TScrollCode::LineBack:
      return -1;
    case TScrollCode::LineForward:
      return 1;
    case TScrollCode::PageBack:
      return -Page;
    case TScrollCode::PageForward:
      return Page;
    case TScrollCode::ThumbPosition:
      return ThumbStep;
    case TScrollCode::Other:
      // Codes without a move give 0, which HScroll and VScroll take as nothing to do.
      break;
  }
  return 0;
}

}  // namespace

// Works on the geometry directly, so no event is raised. The border is converted last because it
// depends on the zoom factor: half of 23 is 11 before zoom.
TMapViewport::TMapViewport() {
  FGeo.SetWrapAround(true);
  FGeo.SetHexSize(FHexSize);
  FGeo.SetZoomFactor(100);
  FZoomMaxBorder2 = FGeo.AfterZoom(FMaxBorderSize / 2);
}

void TMapViewport::SetClientSize(int Width, int Height) {
  FClientWidth = std::max(Width, 0);
  FClientHeight = std::max(Height, 0);
  // Must come before AdjustScrollBars when the size changes, so that both work from the new client
  // size.
  CalcVisibleHexes();
  AdjustScrollBars();
}

void TMapViewport::CalcVisibleHexes() {
  const int zw = std::max(FGeo.ZoomWidth(), 1);
  const int zh = std::max(FGeo.ZoomHeight(), 1);
  // Rounds up, so a partly shown column or row counts as visible. A width of 800 with columns of
  // 68 and a border of 11 gives 878 / 68 = 12. The minimum of 1 above keeps the divisor from being
  // zero.
  FGeo.SetVisibleColumnsRows((FClientWidth + zw + FZoomMaxBorder2 - 1) / zw,
                             (FClientHeight + zh + FZoomMaxBorder2 - 1) / zh);
}

void TMapViewport::SetHexSize(int Value) {
  Value = std::clamp(Value, 4, 300);
  // Odd sizes go up to the next even one, 75 to 76, so that halving the size loses nothing.
  if (Value % 2 != 0) ++Value;
  if (Value == FHexSize) return;
  const bool remember = FHexSize != -1;
  // The middle hex is taken before the size changes, as the visible counts are replaced below.
  // First column 10 with 11 visible has its middle at 15; if 5 are visible afterwards, the first
  // column becomes 13.
  const int middleColumn = FGeo.FirstColumn() + (FGeo.VisibleColumns() - 1) / 2;
  const int middleRow = FGeo.FirstRow() + (FGeo.VisibleRows() - 1) / 2;
  FHexSize = Value;
  FGeo.SetHexSize(Value);
  FZoomMaxBorder2 = FGeo.AfterZoom(FMaxBorderSize / 2);
  CalcVisibleHexes();
  if (remember) {
    int column = middleColumn - (FGeo.VisibleColumns() - 1) / 2;
    // Kept on the map so that a hex near the seam is never read as out of
    // view.
    if (WrapAround()) column = WrapColumn(column);
    // Rows do not wrap, so near the top the first row stops at 0 and the middle hex shifts.
    FGeo.SetFirstColumnRow(column, std::max(0, middleRow - (FGeo.VisibleRows() - 1) / 2));
    FGeo.SetCurrentHex(FGeo.FirstColumn(), FGeo.FirstRow());
  }
  AdjustScrollBars();
  Raise(events.Invalidate);
  Raise(events.OnChangeHexSize);
}

void TMapViewport::SetZoomFactor(int Value) {
  Value = std::clamp(Value, FMinZoom, FMaxZoom);
  if (Value == FGeo.ZoomFactor()) return;
  FGeo.SetZoomFactor(Value);
  // The whole recomputation of the hex size runs, keeping the middle hex.
  const int size = FHexSize;
  // SetHexSize returns early for an unchanged size. A real size is at least 4, so 0 makes sure the
  // recomputation runs.
  FHexSize = 0;
  SetHexSize(size);
}

void TMapViewport::SetMinZoomFactor(int Value) {
  // Limited by the maximum so that the range never turns round, which std::clamp in SetZoomFactor
  // requires. The current factor is then clamped again: raising the minimum to 75 takes a view at
  // 50 to 75.
  FMinZoom = std::min(Value, FMaxZoom);
  SetZoomFactor(FGeo.ZoomFactor());
}

void TMapViewport::SetMaxZoomFactor(int Value) {
  FMaxZoom = std::max(Value, FMinZoom);
  SetZoomFactor(FGeo.ZoomFactor());
}

void TMapViewport::SetMaxBorderSize(int Value) {
  Value = std::max(Value, 1);
  // Kept odd, so 22 becomes 23, and half of it rounds down to 11.
  if (Value % 2 == 0) ++Value;
  FMaxBorderSize = Value;
  FZoomMaxBorder2 = FGeo.AfterZoom(Value / 2);
  Raise(events.Invalidate);
}

void TMapViewport::SetWrapAround(bool Value) {
  FGeo.SetWrapAround(Value);
  AdjustScrollBars();
  Raise(events.Invalidate);
}

void TMapViewport::CentreHorzThumb() {
  FlagScope setting(FSettingHScroll);
  // Half of 359 is 179, the rest position from which HScroll measures a dropped thumb.
  FHorzThumb = FHorzMax / 2;
}

void TMapViewport::AdjustScrollBars() {
  const int zw = std::max(FGeo.ZoomWidth(), 1);
  const int zh = std::max(FGeo.ZoomHeight(), 1);
  if (WrapAround()) {
    FHorzMax = kMapColumns - 1;
    CentreHorzThumb();
  } else {
    FGeo.SetFirstColumnRow(0, FGeo.FirstRow());
    FHorzMax = std::max(0, kMapColumns - (FClientWidth - FGeo.ZoomWidth2()) / zw);
    FHorzThumb = 0;
  }
  // The range ends where the last rows fill the window, and is 0 when the whole map fits.
  FVertMax = std::max(0, kMapRows - (FClientHeight - FGeo.AfterZoom(FHexSize / 2) - 1) / zh);
  FVertThumb = FGeo.FirstRow();
}

void TMapViewport::ApplyHorzStep(int Step) {
  Raise(events.OnScrollBegin);
  struct EndScope {
    const std::function<void()>& end;
    // Runs when the step returns and also when a callback throws, so each OnScrollBegin is
    // matched. OnScrollEnd therefore comes after PaintNow but before OnWMScrollAfter.
    ~EndScope() { Raise(end); }
  } end{events.OnScrollEnd};
  int column = FGeo.FirstColumn();
  if (WrapAround()) {
    column = WrapColumn(column + Step);
  } else {
    column += Step;
    FHorzThumb = column;
  }
  FGeo.SetFirstColumnRow(column, FGeo.FirstRow());
  // Pixels move against the columns, and by no more than the window's width. With a width of 800
  // and columns of 68, a step of 3 gives -204 and uncovers 596 to 800; a step of 20 is cut to -800
  // and uncovers everything.
  const int dx = std::clamp(-Step * FGeo.ZoomWidth(), -FClientWidth, FClientWidth);
  if (events.ScrollContent) {
    const TRect strip = dx < 0 ? TRect{FClientWidth + dx, 0, FClientWidth, FClientHeight}
                               : TRect{0, 0, dx, FClientHeight};
    events.ScrollContent(dx, 0, strip);
  }
  // The flag is up only inside SetFirstColumnRow; other scrolling leaves the painting to the
  // owner's normal repaint.
  if (FUpdatingColumnRow) Raise(events.PaintNow);
}

void TMapViewport::HScroll(TScrollCode Code, int Position) {
  Raise(events.OnWMScrollBefore);
  if (FSettingHScroll) return;
  // A page is one column less than is visible, so one stays in view. With wrap a thumb dropped at
  // 189 is 10 columns forward of 179.
  int step = ScrollStep(Code, std::max(FGeo.VisibleColumns() - 1, 1),
                        Position - (WrapAround() ? FHorzMax / 2 : FHorzThumb));
  if (!WrapAround()) step = std::clamp(step, -FGeo.FirstColumn(), FHorzMax - FGeo.FirstColumn());
  // OnWMScrollBefore has already been raised here; OnWMScrollAfter follows only a real move.
  if (step == 0) return;
  ApplyHorzStep(step);
  // Back to the middle, so the thumb can be dragged either way again without end.
  if (WrapAround()) CentreHorzThumb();
  Raise(events.OnWMScrollAfter);
}

void TMapViewport::ApplyVertStep(int Step) {
  Raise(events.OnScrollBegin);
  struct EndScope {
    const std::function<void()>& end;
    ~EndScope() { Raise(end); }
  } end{events.OnScrollEnd};
  // Takes the step as it is, so the caller must have limited it to the map's rows.
  FGeo.SetFirstColumnRow(FGeo.FirstColumn(), FGeo.FirstRow() + Step);
  FVertThumb = FGeo.FirstRow();
  const int dy = std::clamp(-Step * FGeo.ZoomHeight(), -FClientHeight, FClientHeight);
  if (events.ScrollContent) {
    const TRect strip = dy < 0 ? TRect{0, FClientHeight + dy, FClientWidth, FClientHeight}
                               : TRect{0, 0, FClientWidth, dy};
    events.ScrollContent(0, dy, strip);
  }
  if (FUpdatingColumnRow) Raise(events.PaintNow);
}

void TMapViewport::VScroll(TScrollCode Code, int Position) {
  Raise(events.OnWMScrollBefore);
  int step = ScrollStep(Code, std::max(FGeo.VisibleRows() - 1, 1), Position - FGeo.FirstRow());
  // Holds the new first row within 0 and FVertMax. From row 5 with a maximum of 20 the step may be
  // -5 to 15. If the view lies beyond the maximum, at row 25 say, even a line forward becomes -5.
  step = std::clamp(step, -FGeo.FirstRow(), std::max(FVertMax - FGeo.FirstRow(), -FGeo.FirstRow()));
  if (step == 0) return;
  ApplyVertStep(step);
  Raise(events.OnWMScrollAfter);
}

void TMapViewport::SetFirstColumn(int Value) {
  Value = std::clamp(Value, 0, kMapColumns - 1);
  if (Value == FGeo.FirstColumn()) return;
  if (WrapAround()) {
    HScroll(TScrollCode::ThumbPosition,
            (Value + FHorzMax / 2 + kMapColumns - FGeo.FirstColumn()) % kMapColumns);
  } else {
    HScroll(TScrollCode::ThumbPosition, Value);
    FGeo.SetFirstColumnRow(FHorzThumb, FGeo.FirstRow());
  }
}

void TMapViewport::SetFirstRow(int Value) {
  Value = std::clamp(Value, 0, kMapRows - 1);
  if (Value == FGeo.FirstRow()) return;
  // VScroll may stop earlier at FVertMax, so a row near the bottom of the map does not always
  // become the first one.
  VScroll(TScrollCode::ThumbPosition, Value);
  FGeo.SetFirstColumnRow(FGeo.FirstColumn(), FVertThumb);
}

void TMapViewport::SetFirstColumnRow(int Column, int Row) {
  // Makes the column step and the row step each paint at once, so a move in both directions paints
  // twice.
  FlagScope updating(FUpdatingColumnRow);
  SetFirstColumn(Column);
  SetFirstRow(Row);
}

void TMapViewport::Scroll(int X, int Y) {
  // A move that would take the thumb below 0 is dropped, not shortened: at row 3 a Y of -5 does
  // nothing. With wrap the horizontal thumb rests at 179, so at most 179 columns back are
  // possible.
  if (X != 0 && FHorzThumb + X >= 0) HScroll(TScrollCode::ThumbPosition, FHorzThumb + X);
  if (Y != 0 && FVertThumb + Y >= 0) VScroll(TScrollCode::ThumbPosition, FVertThumb + Y);
}

void TMapViewport::CenterOnHex(int Column, int Row) {
  // Odd rows stand half a hex to the right, so one column less is counted. With 11 visible, half
  // is 5 on even rows and 4 on odd ones; centring column 3 on an even row gives 358 as first
  // column.
  const int half = (FGeo.VisibleColumns() - 1 - ((Row & 1) != 0 ? 1 : 0)) / 2;
  SetFirstColumn(WrapAround() ? (Column - half + kMapColumns) % kMapColumns
                              : std::max(0, Column - half));
  SetFirstRow(std::max(0, Row - (FGeo.VisibleRows() - 1) / 2));
}

bool TMapViewport::ShowsHex(int Column, int Row) const {
  const int first = FGeo.FirstColumn();
  const int last = LastColumn();
  const bool rowShown = Row >= FGeo.FirstRow() && Row <= LastRow();
  const bool columnShown =
      last >= first ? Column >= first && Column <= last : Column >= first || Column <= last;
  return rowShown && columnShown;
}

// A hex's box is 136 by 152 logical units.
constexpr int kHexBoxHeight = 152;

TRect TMapViewport::HexRect(int Column, int Row) {
  // Columns before the first one are taken from the next turn of the map: with first column 355,
  // column 2 is placed as 362.
  if (WrapAround() && Column < FGeo.FirstColumn()) Column += kMapColumns;
  FGeo.SetCurrentHex(Column, Row);
  const TPoint p = FGeo.HexStart();
  return {p.x - 2, p.y - 2, p.x + FGeo.AfterZoom(kHexWidth) + 2,
          p.y + FGeo.AfterZoom(kHexBoxHeight) + 2};
}

void TMapViewport::MakeVisible(int Column, int Row) {
  if (ShowsHex(Column, Row)) return;
  // A hex out of view is brought near the middle, not just to the edge; SetFirstRow clamps a
  // negative row to 0.
  SetFirstColumn((Column + kMapColumns - FGeo.VisibleColumns() / 2) % kMapColumns);
  SetFirstRow(Row - FGeo.VisibleRows() / 2);
}

int TMapViewport::DecColumn(bool ByPage) const {
  // A keyboard page keeps two columns in view, one more than the scroll bar's page, and moves at
  // least one. With 12 visible it moves 10.
  int column = FGeo.FirstColumn() - (ByPage ? std::max(FGeo.VisibleColumns() - 2, 1) : 1);
  while (column < 0) column += kMapColumns;
  return column;
}

int TMapViewport::IncColumn(bool ByPage) const {
  int column = FGeo.FirstColumn() + (ByPage ? std::max(FGeo.VisibleColumns() - 2, 1) : 1);
  while (column >= kMapColumns) column -= kMapColumns;
  return column;
}

int TMapViewport::DecRow(bool ByPage) const {
  return std::max(0, FGeo.FirstRow() - (ByPage ? std::max(FGeo.VisibleRows() - 2, 1) : 1));
}

int TMapViewport::IncRow(bool ByPage) const {
  // Stops at the map's last row, where IncColumn would go round; VScroll may limit the row further
  // when it is applied.
  return std::min(kMapRows - 1,
                  FGeo.FirstRow() + (ByPage ? std::max(FGeo.VisibleRows() - 2, 1) : 1));
}

THexRange TMapViewport::PaintRange(const TRect& Pixels) const {
  return FGeo.HexRangeOfRect(Pixels.Left, Pixels.Top, Pixels.Right, Pixels.Bottom);
}

int TMapViewport::PaintColumnStart(const THexRange& Range, int Row) {
  // Odd rows have their own bounds because of their half-hex shift. The extra column can make the
  // start -1, so callers wrap it before reading the map.
  return ((Row & 1) != 0 ? Range.OddLeft : Range.Left) - 1;
}

int TMapViewport::PaintColumnEnd(const THexRange& Range, int Row) {
  // The end is inclusive, so callers loop up to and including it.
  return (Row & 1) != 0 ? Range.OddRight : Range.Right;
}

}  // namespace veltrana
