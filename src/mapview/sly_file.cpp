/*
 * Turns a screen layout into the text of a layout file and back. WriteSLY feeds a TSLYWriter,
 * which joins fields into lines. ReadSLY runs ReadBody over a TSLYReader, which hands out one line
 * at a time and cuts it at the commas. Neither lines nor fields carry a tag: their position alone
 * says what they mean, so the writing and the reading order must change together. A field that
 * does not parse or a line that is not there throws EBadLine, which ReadSLY turns into a line
 * number.
 */
#include "mapview/sly_file.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

namespace veltrana {

namespace {

// --- Writing ------------------------------------------------------------------------

class TSLYWriter {
 public:
  void Field(std::int32_t V) { Field(std::to_string(V)); }
  void Flag(bool V) { Field(V ? "-1" : "0"); }
  // The comma goes in front of every field but the first, so a line ends without one. An empty
  // first field still clears first_: "" and then 5 give ",5", and the reader finds both.
  void Field(const std::string& S) {
    if (!first_) line_ += ',';
    line_ += S;
    first_ = false;
  }
  // A field followed by its comma, as the naval review summary writes them.
  void Trailing(const std::string& S) {
    // Does not look at first_, so a Trailing straight after a Field would run the two together;
    // WriteNRS keeps to one style per line. Setting first_ stops a later Field from adding a
    // second comma.
    line_ += S;
    line_ += ',';
    first_ = true;
  }
  // Only ended lines reach text_; fields added after the last EndLine are missing from Text().
  void EndLine() {
    text_ += line_;
    text_ += "\r\n";
    line_.clear();
    first_ = true;
  }
  // Moves the text out and leaves the writer spent, hence callable only on an rvalue writer.
  std::string Text() && { return std::move(text_); }

 private:
  std::string text_;
  std::string line_;
  bool first_ = true;
};

// Leaves the line open so that the caller can add fields. A visible window at 10, 20 gives
// "-1,-1,10,20"; an absent one gives "0", and callers must then add nothing, since the reader
// stops there too.
void WritePos(TSLYWriter& W, const TFormPostion& P) {
  W.Flag(P.Exists);
  if (!P.Exists) return;
  W.Flag(P.Visible);
  W.Field(P.Left);
  W.Field(P.Top);
}

void WritePlaced(TSLYWriter& W, const TFormPostion& P) {
  WritePos(W, P);
  W.EndLine();
}

void WriteSize(TSLYWriter& W, const TFormSize& S) {
  W.Field(S.Width);
  W.Field(S.Height);
}

// Count is written as it stands, while the loop also stops at the end of Names. With a count of 3
// and two names the line is "3,a,b", which reads back as a, b and an empty name.
void WriteNames(TSLYWriter& W, std::int32_t Count, const std::vector<std::string>& Names) {
  W.Field(Count);
  for (std::int32_t i = 0; i < Count && i < static_cast<std::int32_t>(Names.size()); ++i) {
    W.Field(Names[static_cast<std::size_t>(i)]);
  }
  W.EndLine();
}

std::string Flag(bool V) {
  return V ? "-1" : "0";
}

// The order here is the one ReadBody expects: the six fields of ReadSized, the check boxes, both
// column sets, the count, the names. The comma at the end of the line leaves an empty field that
// the reader does not ask for.
void WriteNRS(TSLYWriter& W, const TNRS& R) {
  if (!R.ForPos.Exists) {
    W.Flag(false);
    W.EndLine();
    return;
  }
  W.Trailing(Flag(true));
  W.Trailing(Flag(R.ForPos.Visible));
  W.Trailing(std::to_string(R.ForPos.Left));
  W.Trailing(std::to_string(R.ForPos.Top));
  W.Trailing(std::to_string(R.ForSize.Width));
  W.Trailing(std::to_string(R.ForSize.Height));
  for (bool b : R.CheckBoxes) W.Trailing(Flag(b));
  for (std::int32_t c : R.PortCols) W.Trailing(std::to_string(c));
  for (std::int32_t c : R.SACols) W.Trailing(std::to_string(c));
  W.Trailing(std::to_string(R.NRSDisplayCount));
  for (std::int32_t i = 0; i < R.NRSDisplayCount && i < static_cast<std::int32_t>(R.NRSDisplays.size());
       ++i) {
    W.Trailing(R.NRSDisplays[static_cast<std::size_t>(i)]);
  }
  W.EndLine();
}

// --- Reading ------------------------------------------------------------------------

struct EBadLine {};

// A cursor over the file's text. pos_ is the start of the next line and rest_ the unread part of
// the current one. The reader holds a view of the text and a reference to the screen, so both must
// outlive it.
class TSLYReader {
 public:
  TSLYReader(std::string_view Text, const TLayoutScreen& Screen) : text_(Text), screen_(Screen) {}

  int LineNumber() const { return lineNumber_; }

  // The next line of the file; a missing line is a fault.
  void NextLine() {
    if (pos_ >= text_.size()) {
      ++lineNumber_;
      throw EBadLine{};
    }
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view line = text_.substr(pos_, end - pos_);
    // Taking off the CR separately lets files with bare LF endings read as well.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = end + 1;
    rest_ = line;
    hasRest_ = true;
    ++lineNumber_;
  }
  // The content is not looked at, but the line must be there: running out of text throws here too.
  void SkipLine() { NextLine(); }

  bool HasMore() const { return hasRest_; }

  // The text before the first comma; the rest stays.
  std::string_view NextSLYField() {
    // hasRest_ tells an empty last field from no field at all: "a," yields "a" and then "", and
    // only then is the line used up. Past that point Str gives empty text while Int throws.
    if (!hasRest_) return {};
    const std::size_t comma = rest_.find(',');
    if (comma == std::string_view::npos) {
      std::string_view field = rest_;
      rest_ = {};
      hasRest_ = false;
      return field;
    }
    std::string_view field = rest_.substr(0, comma);
    rest_.remove_prefix(comma + 1);
    return field;
  }

  std::int32_t Int() {
    const std::string_view f = NextSLYField();
    std::int32_t value = 0;
    const char* begin = f.data();
    const char* end = f.data() + f.size();
    // std::from_chars takes a minus sign but not a plus, so a plus is stepped over first.
    if (begin != end && *begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // The number must fill the whole field: "12x", " 12", an empty field and a value beyond 32
    // bits all refuse the line.
    if (f.empty() || ec != std::errc() || ptr != end) throw EBadLine{};
    return value;
  }
  bool Bool() { return Int() != 0; }
  std::string Str() { return std::string(NextSLYField()); }
  // Only the upper side is bounded. On a desktop 1920 wide, 1900 becomes 1620, while -200 stays as
  // it is.
  std::int32_t Left() { return std::min(Int(), screen_.DesktopWidth - 300); }
  std::int32_t Top() { return std::min(Int(), screen_.DesktopHeight - 300); }
  // Bounds the number before a loop runs on it, so a damaged count cannot make the lists grow
  // without limit.
  std::int32_t Count(int Most) {
    const std::int32_t n = Int();
    if (n < 0 || n > Most) throw EBadLine{};
    return n;
  }

 private:
  std::string_view text_;
  const TLayoutScreen& screen_;
  std::size_t pos_ = 0;
  std::string_view rest_;
  bool hasRest_ = false;
  int lineNumber_ = 0;
};

// A line as line 18: Exists [, Visible, Left, Top].
void ReadPlaced(TSLYReader& R, TFormPostion& P) {
  R.NextLine();
  P.Exists = R.Bool();
  // The other members keep what the layout held before the read.
  if (!P.Exists) return;
  P.Visible = R.Bool();
  P.Left = R.Left();
  P.Top = R.Top();
}

// Exists [, Visible, Left, Top, Width, Height] and what follows on the line.
bool ReadSized(TSLYReader& R, TFormPostion& P, TFormSize& S) {
  // The result tells the caller whether more fields of this line may be read. Width and height are
  // taken as they stand; callers apply their own limits.
  R.NextLine();
  P.Exists = R.Bool();
  if (!P.Exists) return false;
  P.Visible = R.Bool();
  P.Left = R.Left();
  P.Top = R.Top();
  S.Width = R.Int();
  S.Height = R.Int();
  return true;
}

// Raises each side on its own: 500 by 900 becomes 555 by 900.
void AtLeastNRD(TFormSize& S) {
  S.Width = std::max(S.Width, 555);
  S.Height = std::max(S.Height, 768);
}

// Clears the list first, because the layout arrives filled. Names beyond the count are dropped
// when the next line is taken.
void ReadNames(TSLYReader& R, std::int32_t& Count, std::vector<std::string>& Names) {
  R.NextLine();
  Count = R.Count(kMaxSLYNames);
  Names.clear();
  for (std::int32_t i = 0; i < Count; ++i) Names.push_back(R.Str());
}

void ReadBody(TSLYReader& R, TScreenLayout& L, const TLayoutScreen& Screen, TSmallPoint Capital,
              TSLYReadResult& Result) {
  R.NextLine();
  L.SLName = R.Str();
  // The second field is where WriteSLY puts the version text. Empty or missing, it selects the
  // older form, which has extra lines to pass over, so WriteSLY needs a version that is not empty.
  const bool older = R.Str().empty();
  R.NextLine();
  L.MainFor.ForPos.Left = R.Left();
  L.MainFor.ForPos.Top = R.Top();
  if (older) {
    for (int i = 0; i < 5; ++i) R.SkipLine();
  }
  // The global map.
  if (ReadSized(R, L.GlobalMapFor.ForPos, L.GlobalMapFor.ForSize)) {
    // The older form has no such field. In the newer form an absent map leaves DoubleSize as the
    // layout had it.
    L.GlobalMapFor.DoubleSize = older ? false : R.Bool();
  } else if (older) {
    L.GlobalMapFor.DoubleSize = false;
  }
  if (older) R.SkipLine();
  // Units in Hex.
  ReadSized(R, L.UnitPanelFor.ForPos, L.UnitPanelFor.ForSize);
  if (older) {
    R.SkipLine();
    R.SkipLine();
  }
  // The set-up tray: always there.
  R.NextLine();
  // The existence field is dropped but must still be a number.
  R.Int();
  L.SetupFor.ForPos.Exists = true;
  L.SetupFor.ForPos.Visible = R.Bool();
  L.SetupFor.ForPos.Left = R.Left();
  L.SetupFor.ForPos.Top = R.Top();
  // The limits run in opposite directions: at least 740 wide, at most 215 high. A stored 700 by
  // 300 becomes 740 by 215.
  L.SetupFor.ForSize.Width = std::max(R.Int(), 740);
  L.SetupFor.ForSize.Height = std::min(R.Int(), 215);
  if (older) R.SkipLine();
  // The naval review details.
  if (ReadSized(R, L.NRDFor.ForPos, L.NRDFor.ForSize)) {
    for (bool& b : L.NRDFor.CheckBoxes) b = R.Bool();
    AtLeastNRD(L.NRDFor.ForSize);
  }
  // The naval review summaries.
  if (older) {
    // One line stands here for all the summaries in the older form; the newer one has a line for
    // each.
    R.SkipLine();
    for (TNRS& n : L.NRSFor) n.ForPos.Exists = false;
  } else {
    for (TNRS& n : L.NRSFor) {
      if (!ReadSized(R, n.ForPos, n.ForSize)) continue;
      for (bool& b : n.CheckBoxes) b = R.Bool();
      for (std::int32_t& c : n.PortCols) c = R.Int();
      for (std::int32_t& c : n.SACols) c = R.Int();
      AtLeastNRD(n.ForSize);
      n.NRSDisplayCount = R.Count(kMaxSLYNames);
      n.NRSDisplays.clear();
      for (std::int32_t i = 0; i < n.NRSDisplayCount; ++i) n.NRSDisplays.push_back(R.Str());
    }
  }
  // Only the first field counts on this line and the next; the rest of either is ignored.
  R.NextLine();
  L.TFDFor.ForPos.Exists = R.Bool();
  R.NextLine();
  L.TFSFor.ForPos.Exists = R.Bool();
  ReadPlaced(R, L.LandCombatResolutionFor.ForPos);
  ReadPlaced(R, L.DiceFor.ForPos);
  ReadPlaced(R, L.ChatFor.ForPos);
  ReadPlaced(R, L.InterActiveTutFor.ForPos);
  ReadPlaced(R, L.SequenceOfPlayFor.ForPos);
  ReadPlaced(R, L.ScreenLayoutsFor.ForPos);
  // The names have a line of their own, written only for an existing window. Reading it regardless
  // would shift every line after it.
  if (L.ScreenLayoutsFor.ForPos.Exists) {
    ReadNames(R, L.ScreenLayoutsFor.CurrentSLLCount, L.ScreenLayoutsFor.CurrentSLL);
  }
  for (TMapViewList& list : L.MapViewsFor) {
    ReadPlaced(R, list.ForPos);
    if (list.ForPos.Exists) ReadNames(R, list.CurrentMVLCount, list.CurrentMVL);
  }
  // The selectable units: its visibility is dropped.
  R.NextLine();
  // What follows depends on whether fields are left and not on Exists, so a lone "-1" is accepted
  // and the position stays as it was.
  L.SelectableUnitsFor.ForPos.Exists = R.Bool();
  if (R.HasMore()) {
    R.Bool();
    L.SelectableUnitsFor.ForPos.Left = R.Left();
    L.SelectableUnitsFor.ForPos.Top = R.Top();
  }
  // The detailed maps.
  R.NextLine();
  const std::int32_t count = R.Count(kMaxSLYDetailedMaps);
  L.SLDetailedMaps.clear();
  // Adds one map and sets the count to match, so the count and the list agree. The flag lets the
  // caller know that the map did not come from the file.
  if (count == 0) {
    L.SLDetailedMaps.push_back(DefaultDetailedMap(Screen, Capital));
    L.SLDetailedMapCount = 1;
    Result.NoDetailedMap = true;
    return;
  }
  L.SLDetailedMapCount = count;
  for (std::int32_t i = 0; i < count; ++i) {
    TDetailedMap D;
    D.ForPos.Exists = true;
    // Each map takes two lines, placement and then settings. Existence is not stored, which is why
    // it is set above.
    R.NextLine();
    D.ForPos.Visible = R.Bool();
    D.ForPos.Left = R.Left();
    D.ForPos.Top = R.Top();
    D.ForSize.Width = R.Int();
    D.ForSize.Height = R.Int();
    R.NextLine();
    TMapSettings& s = D.DMMapSettings;
    const std::int32_t column = R.Int();
    const std::int32_t row = R.Int();
    const std::int32_t zoom = R.Int();
    const std::int32_t resolution = R.Int();
    // Checked before the casts: a column of 40000 would otherwise wrap to -25536 in 16 bits, and
    // zoom or resolution could take a value outside their ranges.
    if (column < -32768 || column > 32767 || row < -32768 || row > 32767 || zoom < 0 ||
        zoom > 7 || resolution < 0 || resolution > 2) {
      throw EBadLine{};
    }
    s.MSCenterHex = {static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
    s.MSZoom = static_cast<TZoomRange>(zoom);
    s.MSResolution = static_cast<TUnitResolution>(resolution);
    // These seven flags follow the order of the list in WriteSLY's map loop.
    s.MSHexControl = R.Bool();
    s.MSText = R.Bool();
    s.MSUnits = R.Bool();
    s.MSMoves = R.Bool();
    s.MSRailLines = R.Bool();
    s.MSWeather = R.Bool();
    s.MSWeatherZones = R.Bool();
    L.SLDetailedMaps.push_back(D);
  }
}

}  // namespace

std::string WriteSLY(const TScreenLayout& L, const std::string& Version) {
  TSLYWriter W;
  W.Field(L.SLName);
  W.Field(Version);
  W.EndLine();
  W.Field(L.MainFor.ForPos.Left);
  W.Field(L.MainFor.ForPos.Top);
  W.EndLine();
  WritePos(W, L.GlobalMapFor.ForPos);
  if (L.GlobalMapFor.ForPos.Exists) {
    WriteSize(W, L.GlobalMapFor.ForSize);
    W.Flag(L.GlobalMapFor.DoubleSize);
  }
  W.EndLine();
  WritePos(W, L.UnitPanelFor.ForPos);
  if (L.UnitPanelFor.ForPos.Exists) WriteSize(W, L.UnitPanelFor.ForSize);
  W.EndLine();
  // Written in full even when Exists is false, because the reader takes all the fields of this
  // line regardless.
  W.Flag(L.SetupFor.ForPos.Exists);
  W.Flag(L.SetupFor.ForPos.Visible);
  W.Field(L.SetupFor.ForPos.Left);
  W.Field(L.SetupFor.ForPos.Top);
  WriteSize(W, L.SetupFor.ForSize);
  W.EndLine();
  WritePos(W, L.NRDFor.ForPos);
  if (L.NRDFor.ForPos.Exists) {
    WriteSize(W, L.NRDFor.ForSize);
    for (bool b : L.NRDFor.CheckBoxes) W.Flag(b);
  }
  W.EndLine();
  // Absent summaries get a line too, since the reader expects one for each.
  for (const TNRS& n : L.NRSFor) WriteNRS(W, n);
  W.Flag(L.TFDFor.ForPos.Exists);
  W.EndLine();
  W.Flag(L.TFSFor.ForPos.Exists);
  W.EndLine();
  WritePlaced(W, L.LandCombatResolutionFor.ForPos);
  WritePlaced(W, L.DiceFor.ForPos);
  WritePlaced(W, L.ChatFor.ForPos);
  // The tutorial's line always says it exists and shows.
  W.Flag(true);
  W.Flag(true);
  W.Field(L.InterActiveTutFor.ForPos.Left);
  W.Field(L.InterActiveTutFor.ForPos.Top);
  W.EndLine();
  WritePlaced(W, L.SequenceOfPlayFor.ForPos);
  WritePlaced(W, L.ScreenLayoutsFor.ForPos);
  if (L.ScreenLayoutsFor.ForPos.Exists) {
    WriteNames(W, L.ScreenLayoutsFor.CurrentSLLCount, L.ScreenLayoutsFor.CurrentSLL);
  }
  for (const TMapViewList& list : L.MapViewsFor) {
    WritePlaced(W, list.ForPos);
    if (list.ForPos.Exists) WriteNames(W, list.CurrentMVLCount, list.CurrentMVL);
  }
  WritePlaced(W, L.SelectableUnitsFor.ForPos);
  W.Field(L.SLDetailedMapCount);
  W.EndLine();
  for (std::int32_t i = 0;
       i < L.SLDetailedMapCount && i < static_cast<std::int32_t>(L.SLDetailedMaps.size()); ++i) {
    const TDetailedMap& D = L.SLDetailedMaps[static_cast<std::size_t>(i)];
    W.Flag(D.ForPos.Visible);
    W.Field(D.ForPos.Left);
    W.Field(D.ForPos.Top);
    WriteSize(W, D.ForSize);
    W.EndLine();
    const TMapSettings& s = D.DMMapSettings;
    W.Field(s.MSCenterHex.x);
    W.Field(s.MSCenterHex.y);
    W.Field(s.MSZoom);
    W.Field(static_cast<std::int32_t>(s.MSResolution));
    for (bool b : {s.MSHexControl, s.MSText, s.MSUnits, s.MSMoves, s.MSRailLines, s.MSWeather,
                   s.MSWeatherZones}) {
      W.Flag(b);
    }
    W.EndLine();
  }
  return std::move(W).Text();
}

TSLYReadResult ReadSLY(std::string_view Text, TScreenLayout& Layout, const TLayoutScreen& Screen,
                       TSmallPoint Capital) {
  TSLYReadResult result;
  // Stands outside the try block so that the handler can still ask for the line number. Lines
  // after the last detailed map are not looked at.
  TSLYReader reader(Text, Screen);
  try {
    ReadBody(reader, Layout, Screen, Capital, result);
  } catch (const EBadLine&) {
    result.FailedLine = reader.LineNumber();
    return result;
  }
  result.Ok = true;
  return result;
}

}  // namespace veltrana
