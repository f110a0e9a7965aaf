/*
 * Saves unit filters as small text files and loads them back. SaveUnitFilter and RestoreUnitFilter
 * each share a form with the dialog through session.view, read its outcome once OpenGameDialog
 * returns, and then do the file work. UnitFilterFileText writes each entry that
 * ParseUnitFilterFile demands, and both use the same key tables, so a change to a table changes
 * the file format in both directions. A file that cannot be read or parsed leaves the caller's
 * data unchanged. The chosen name stays in session.view.filterFileName and is the next save form's
 * starting name.
 */
#include "ui/unit_filter_files.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>

#include "game/session.h"
#include "platform/program_info.h"
#include "ui/dialog_manager.h"
#include "ui/file_name_checks.h"
#include "ui/main_form_services.h"
#include "ui/questions.h"
#include "ui/save_commands.h"

namespace veltrana {

namespace {

namespace ids = unit_filter_file_ids;

constexpr std::string_view kHeading = "[Unit Filter]";
constexpr std::string_view kVersion = "1";

// A key's position is the index into Data.Flags, for writing as well as reading, so the order here
// must match that array.
constexpr std::array<std::string_view, kUnitFilterFlagCount> kFlagKeys = {
    "OnMap",       "OnLand",       "Selectable", "Sentry", "Disrupted", "Unsupplied", "Scrapped",
    "Transported", "Transporting", "Loadable",   "Note",   "SettingUp", "Moving",     "Removed"};

// The position of each name is the numeric TCheckBoxState value it stands for, cast in both
// directions.
constexpr std::array<std::string_view, 3> kStateNames = {"Unchecked", "Checked", "Grayed"};

// The five sets: their keys and how many elements each may hold.
enum class TSetKey { Type, Year, Size, Cost, Control };
struct TSetEntry {
  std::string_view Key;
  TSetKey Set;
  // One past the highest element accepted, so 4 allows 0 to 3. It must not exceed the bitset's
  // size, since set throws beyond it.
  std::size_t Limit;
};
constexpr std::array<TSetEntry, 5> kSets = {{
    {"Type", TSetKey::Type, kUnitTypeCount},
    {"Year", TSetKey::Year, kYearClassCount},
    {"Size", TSetKey::Size, 4},
    {"Cost", TSetKey::Cost, 6},
    {"Control", TSetKey::Control, kNoControllerClass + 1},
}};

// Writes the set bits in rising order: bits 0, 2 and 5 give "0,2,5", and an empty set gives empty
// text.
template <std::size_t N>
std::string Elements(const std::bitset<N>& Set) {
  std::string text;
  for (std::size_t i = 0; i < N; ++i) {
    if (!Set.test(i)) continue;
    if (!text.empty()) text += ',';
    text += std::to_string(i);
  }
  return text;
}

// Takes the list apart comma by comma. Empty text is a valid empty set and a repeated number does
// no harm, but "1,,2", "3x" and " 4" fail with the offending piece put in Bad. Elements before the
// bad one stay in Set, so the caller must drop it on false.
template <std::size_t N>
bool ReadElements(std::string_view Value, std::size_t Limit, std::bitset<N>& Set, std::string& Bad) {
  while (!Value.empty()) {
    const std::size_t comma = Value.find(',');
    const std::string_view item = Value.substr(0, comma);
    std::size_t element = 0;
    const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), element);
    if (item.empty() || ec != std::errc() || end != item.data() + item.size() || element >= Limit) {
      Bad = std::string(item);
      return false;
    }
    Set.set(element);
    if (comma == std::string_view::npos) break;
    Value.remove_prefix(comma + 1);
    // A comma at the end promises another element; without this test "1," would pass, as the loop
    // ends on empty text.
    if (Value.empty()) {
      Bad = "";
      return false;
    }
  }
  return true;
}

std::string Quoted(std::string_view Text) { return "\"" + std::string(Text) + "\""; }

// Format must contain "%s", or replace throws for the missing position. Just the first one is
// replaced, and Name is not searched, so a "%s" inside a name stays as it is.
std::string Formatted(std::string_view Format, std::string_view Name) {
  std::string text(Format);
  text.replace(text.find("%s"), 2, Name);
  return text;
}

}  // namespace

std::string FilterFolder(Session& session) { return session.Program().UserFolder() + "/Filters"; }

std::string FilterFilePath(Session& session, std::string_view Name) {
  return FilterFolder(session) + "/" + std::string(Name) + ".flt";
}

std::string UnitFilterFileText(const TUnitFilterData& Data) {
  std::string text = std::string(kHeading) + "\n";
  text += "Version=" + std::string(kVersion) + "\n";
  for (const TSetEntry& entry : kSets) {
    text += std::string(entry.Key) + "=";
    switch (entry.Set) {
      case TSetKey::Type: text += Elements(Data.TypeFilter); break;
      case TSetKey::Year: text += Elements(Data.YearFilter); break;
      case TSetKey::Size: text += Elements(Data.SizeFilter); break;
      case TSetKey::Cost: text += Elements(Data.CostFilter); break;
      case TSetKey::Control: text += Elements(Data.ControlFilter); break;
    }
    text += "\n";
  }
  for (std::size_t f = 0; f < kFlagKeys.size(); ++f) {
    text += std::string(kFlagKeys[f]) + "=" +
            std::string(kStateNames[static_cast<std::size_t>(Data.Flags[f])]) + "\n";
  }
  return text;
}

// Accepts the entries in any order after the heading, but each known key must come exactly once
// and no other key may appear. Error is a phrase that the caller joins to its own message; it is
// set only on failure.
std::optional<TUnitFilterData> ParseUnitFilterFile(std::string_view Text, std::string& Error) {
  TUnitFilterData data;
  data.Clear();
  std::map<std::string, int, std::less<>> seen;
  bool headed = false;
  int lineNumber = 0;
  std::size_t at = 0;
  while (at < Text.size()) {
    std::size_t end = Text.find('\n', at);
    // A last line without a line feed is read too; at then moves past the end and the loop stops.
    // Blank lines are skipped but still counted, so reported numbers match the file.
    if (end == std::string_view::npos) end = Text.size();
    std::string_view line = Text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (!headed) {
      if (line != kHeading) {
        Error = "it does not begin with " + Quoted(kHeading);
        return std::nullopt;
      }
      headed = true;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      Error = where + Quoted(line) + " is not an entry";
      return std::nullopt;
    }
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    // Each key is noted before it is checked, so a second one fails whatever its value. The final
    // check for missing entries reads the same map.
    if (!seen.emplace(std::string(key), lineNumber).second) {
      Error = where + "the entry " + Quoted(key) + " comes twice";
      return std::nullopt;
    }
    if (key == "Version") {
      if (value != kVersion) {
        Error = where + "the version " + Quoted(value) + " is not known";
        return std::nullopt;
      }
      continue;
    }
    const auto set = std::find_if(kSets.begin(), kSets.end(), [key](const TSetEntry& e) { return e.Key == key; });
    if (set != kSets.end()) {
      std::string bad;
      bool read = false;
      switch (set->Set) {
        case TSetKey::Type: read = ReadElements(value, set->Limit, data.TypeFilter, bad); break;
        case TSetKey::Year: read = ReadElements(value, set->Limit, data.YearFilter, bad); break;
        case TSetKey::Size: read = ReadElements(value, set->Limit, data.SizeFilter, bad); break;
        case TSetKey::Cost: read = ReadElements(value, set->Limit, data.CostFilter, bad); break;
        case TSetKey::Control: read = ReadElements(value, set->Limit, data.ControlFilter, bad); break;
      }
      if (!read) {
        Error = where + Quoted(bad) + " is not a " + std::string(key) + " element from 0 to " +
                std::to_string(set->Limit - 1);
        return std::nullopt;
      }
      continue;
    }
    const auto flag = std::find(kFlagKeys.begin(), kFlagKeys.end(), key);
    if (flag == kFlagKeys.end()) {
      Error = where + "the entry " + Quoted(key) + " is not known";
      return std::nullopt;
    }
    const auto state = std::find(kStateNames.begin(), kStateNames.end(), value);
    if (state == kStateNames.end()) {
      Error = where + Quoted(value) + " is not Checked, Unchecked or Grayed";
      return std::nullopt;
    }
    data.Flags[static_cast<std::size_t>(flag - kFlagKeys.begin())] =
        static_cast<TCheckBoxState>(state - kStateNames.begin());
  }
  // Reached by an empty file and by one holding just blank lines.
  if (!headed) {
    Error = "it is empty";
    return std::nullopt;
  }
  // Without this check a shortened file would load with the missing entries at their cleared
  // values.
  std::vector<std::string_view> keys = {"Version"};
  for (const TSetEntry& entry : kSets) keys.push_back(entry.Key);
  keys.insert(keys.end(), kFlagKeys.begin(), kFlagKeys.end());
  for (std::string_view key : keys) {
    if (seen.find(key) == seen.end()) {
      Error = "the entry " + Quoted(key) + " is missing";
      return std::nullopt;
    }
  }
  return data;
}

TSaveFilterForm::TSaveFilterForm(Session& session)
    : Names(FilterFileList(session)), NewFilter(session.view.filterFileName), FSession(session) {}

void TSaveFilterForm::SetNewFilter(std::string Name) {
  NewFilter = std::move(Name);
  Notify();
}

void TSaveFilterForm::OKClick() {
  if (!OKEnabled()) return;
  // The name is a file of the folder, never a way out of it.
  const std::size_t separator = NewFilter.find_first_of("\\/");
  if (separator != std::string::npos) {
    ShowErrorMessage(FSession, file_check_ids::kIllegalCharacter,
                     "The file cannot be created because the name contains an illegal character for "
                     "filenames: " +
                         std::string(1, NewFilter[separator]));
    return;
  }
  if (!ValidFileNameToCreate(NewFilter + ".flt")) return;
  // Remembered before SaveUnitFilter asks about overwriting, so the name is kept even if the
  // player then declines.
  FSession.view.filterFileName = NewFilter;
  ModResult = mrOK;
  Close();
}

void TSaveFilterForm::CancelClick() {
  ModResult = mrCancel;
  Close();
}

TLoadFilterForm::TLoadFilterForm(Session& session)
    : Caption(CurrCountryCaption(session, kTitle)),
      Names(FilterFileList(session)),
      ItemIndex(Names.empty() ? -1 : 0),
      FSession(session) {}

void TLoadFilterForm::Select(int Index) {
  // Keeps ItemIndex at -1 or a valid row, which OKClick and DeleteClick rely on.
  if (Index < 0 || Index >= static_cast<int>(Names.size())) return;
  ItemIndex = Index;
  Notify();
}

void TLoadFilterForm::OKClick() {
  if (!Enabled() || ItemIndex < 0) return;
  FSession.view.filterFileName = Names[static_cast<std::size_t>(ItemIndex)];
  ModResult = TSaveFilterForm::mrOK;
  Close();
}

void TLoadFilterForm::DeleteClick() {
  if (!Enabled() || ItemIndex < 0) return;
  const std::string name = Names[static_cast<std::size_t>(ItemIndex)];
  if (!AskNoYes(FSession, ids::kDelete,
                Formatted("Are you sure that you want to delete the filter \"%s\"?", name))) {
    return;
  }
  // A file gone already only leaves the list.
  if (!FSession.Files().Remove(FilterFilePath(FSession, name))) {
    ShowErrorMessage(FSession, ids::kNotDeleted,
                     Formatted("The filter file \"%s\" could not be deleted.", name));
    return;
  }
  Names.erase(Names.begin() + ItemIndex);
  // The selection returns to the first name, or to -1 when the list is empty, as the old index may
  // now be past the end.
  ItemIndex = Names.empty() ? -1 : 0;
  Notify();
}

void TLoadFilterForm::CancelClick() {
  ModResult = TSaveFilterForm::mrCancel;
  Close();
}

bool SaveUnitFilter(Session& session, const TUnitFilterData& Data) {
  auto form = std::make_shared<TSaveFilterForm>(session);
  // The view's pointer lets the dialog find the form; the local one keeps it alive after the
  // reset, so its result can be read.
  session.view.saveFilterForm = form;
  OpenGameDialog(session, TSaveFilterForm::kDialogNumber);
  session.view.saveFilterForm.reset();
  if (form->ModResult != TSaveFilterForm::mrOK) return false;
  const std::string& name = form->NewFilter;
  const std::string path = FilterFilePath(session, name);
  if (session.Files().Exists(path) &&
      !AskNoYes(session, ids::kOverwrite, Formatted("Overwrite the existing filter file \"%s\"?", name))) {
    return false;
  }
  // Comes after the questions and before the write, so a cancelled save makes no folder.
  if (!session.Files().CreateFolders(FilterFolder(session))) {
    ShowErrorMessage(session, ids::kNoFolder,
                     Formatted("The folder \"%s\" could not be made: the filter was not saved.",
                               FilterFolder(session)));
    return false;
  }
  std::string error;
  if (!session.Files().Replace(path, UnitFilterFileText(Data), error)) {
    ShowErrorMessage(session, ids::kNotWritten,
                     Formatted("The filter file \"%s\" could not be written: ", name) + error);
    return false;
  }
  return true;
}

bool RestoreUnitFilter(Session& session, TUnitFilterData& Data) {
  auto form = std::make_shared<TLoadFilterForm>(session);
  session.view.loadFilterForm = form;
  OpenGameDialog(session, TLoadFilterForm::kDialogNumber);
  session.view.loadFilterForm.reset();
  // A row must be chosen as well as OK, since it indexes Names below.
  if (form->ModResult != TSaveFilterForm::mrOK || form->ItemIndex < 0) return false;
  const std::string& name = form->Names[static_cast<std::size_t>(form->ItemIndex)];
  const std::optional<std::string> text = session.Files().Read(FilterFilePath(session, name));
  if (!text) {
    ShowErrorMessage(session, ids::kNotRead, Formatted("The filter file \"%s\" could not be read.", name));
    return false;
  }
  std::string error;
  const std::optional<TUnitFilterData> read = ParseUnitFilterFile(*text, error);
  if (!read) {
    ShowErrorMessage(session, ids::kDamaged,
                     Formatted("The filter file \"%s\" is damaged and was not used: ", name) + error +
                         ". The filter settings stay as they were.");
    return false;
  }
  Data = *read;
  return true;
}

}  // namespace veltrana
