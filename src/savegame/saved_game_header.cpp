#include "savegame/saved_game_header.h"

#include <array>
#include <charconv>
#include <fstream>

#include "game/options.h"
#include "game/session.h"
#include "platform/files.h"
#include "savegame/saved_game.h"
#include "savegame/saved_game_versions.h"
#include "ui/program_version.h"

namespace veltrana {

namespace {

constexpr std::array<const char*, 5> kModeNames{"Solitaire", "Hot Seat", "Internet", "AI Opponent",
                                                "Play by Email"};

std::string ReasonText(ESavedGameFile::TReason Reason, const std::string& FileName) {
  if (Reason == ESavedGameFile::TReason::CannotOpen) {
    return "Cannot open the saved game file '" + FileName + "'.";
  }
  return "\"" + FileName + "\" is an invalid saved game file.";
}

// A header line read field by field: a field is the text up to the next
// ","; without a comma the whole rest is the field, and stays.
class THeaderLine {
 public:
  explicit THeaderLine(std::string text) : text_(std::move(text)) {}

  std::string NextField() {
    const std::size_t comma = text_.find(',');
    if (comma == std::string::npos) return text_;
    std::string field = text_.substr(0, comma);
    text_.erase(0, comma + 1);
    return field;
  }
  const std::string& Rest() const { return text_; }

 private:
  std::string text_;
};

// A line without its last character (the comma after its last value).
std::string WithoutLastCharacter(std::string text) {
  if (!text.empty()) text.pop_back();
  return text;
}

// An integer field, 0 when it is not one.
std::int32_t IntegerOrZero(const std::string& field) {
  std::string_view text = field;
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The text between the first and the second separator, empty with fewer
// than two.
std::string BetweenSeparators(const std::string& line, char separator) {
  const std::size_t first = line.find(separator);
  if (first == std::string::npos) return {};
  const std::size_t second = line.find(separator, first + 1);
  if (second == std::string::npos) return {};
  return line.substr(first + 1, second - first - 1);
}

std::string ToLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

class THeaderFile {
 public:
  THeaderFile(std::ifstream& file, const std::string& FileName) : file_(file), name_(FileName) {}

  // The next line without its line end; a header that ends early is no
  // saved game's.
  std::string Line() {
    std::string line;
    if (!std::getline(file_, line)) Invalid();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

  // Empty and "0" are false; a number is true unless it is 0 (the writer
  // writes true as "-1"); "True" and "False" in any case.
  bool BooleanField(THeaderLine& line) {
    const std::string field = line.NextField();
    if (field.empty()) return false;
    std::string_view digits = field;
    if (digits.front() == '-' || digits.front() == '+') digits.remove_prefix(1);
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos) {
      return digits.find_first_not_of('0') != std::string_view::npos;
    }
    const std::string lower = ToLower(field);
    if (lower == "true") return true;
    if (lower == "false") return false;
    Invalid();
  }

  [[noreturn]] void Invalid() const {
    throw ESavedGameFile(ESavedGameFile::TReason::Invalid, name_);
  }

 private:
  std::ifstream& file_;
  const std::string& name_;
};

// What reading a header sets in the session, kept aside until the whole
// header has read: a refused header changes nothing.
struct TReadHeader {
  std::string SavedVersion;
  std::int32_t SavedBuild = 0;
  decltype(TSaveGameState::ShownOptionalRules) ShownOptionalRules{};
  int RulesRead = 0;

  bool Before(TSavedBefore question) const {
    return SavedBefore(SavedVersion, SavedBuild, question);
  }
};

void ReadHeaderLines(Session& session, THeaderFile& file, const std::string& OpenedPath,
                     TReadHeader& Read, TSavedGameHeader& Header) {
  // Line 3's deciders are the rest of the line once its four fields are read.
  THeaderLine line3(file.Line());
  Header.TurnAndYear = line3.NextField();
  Header.Impul = line3.NextField();
  Header.Phas = line3.NextField();
  Header.Subphas = line3.NextField();

  const bool beforeDateLine = Read.Before(TSavedBefore::SavedBefore_0_0_12) ||
                              Read.Before(TSavedBefore::SavedBefore_0_2_0_Build8);
  if (beforeDateLine) {
    const std::optional<platform::LocalDateTime> written = session.Files().ModifiedAt(OpenedPath);
    Header.LastMod = written ? SaveTimeText(*written) : std::string();
  } else {
    const std::string line4 = file.Line();
    if (Read.Before(TSavedBefore::SavedBefore_0_8_2_Build5)) {
      Header.LastMod = line4;
    } else {
      Header.LastMod =
          BetweenSeparators(line4, Read.Before(TSavedBefore::SavedBefore_0_8_3) ? '\\' : '|');
    }
  }
  Header.WhoDec = WithoutLastCharacter(line3.Rest());

  THeaderLine line5(file.Line());
  Header.GameNumberStr = line5.NextField();
  Header.EntryNumberStr = line5.NextField();

  // The rules the line holds, in order; the rules past its last value are
  // off (a short line never repeats its last value).
  THeaderLine line6(file.Line());
  bool more = !line6.Rest().empty();
  for (bool& rule : Read.ShownOptionalRules) {
    if (!more) break;
    more = line6.Rest().find(',') != std::string::npos;
    rule = file.BooleanField(line6);
    ++Read.RulesRead;
    more = more && !line6.Rest().empty();
  }
}

}  // namespace

// The name the reader opens when the file as named does not open: a ".gam"
// ending becomes ".GAM", any other ending has ".GAM" appended.
std::string GAMVariant(const std::string& FileName) {
  const std::size_t slash = FileName.find_last_of("/\\");
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::string_view name = std::string_view(FileName).substr(nameStart);
  if (name.size() >= 4 && name.substr(name.size() - 4) == ".GAM") return FileName;
  if (name.size() >= 4 && name.substr(name.size() - 4) == ".gam") {
    return FileName.substr(0, FileName.size() - 4) + ".GAM";
  }
  return FileName + ".GAM";
}

ESavedGameFile::ESavedGameFile(TReason Reason, const std::string& FileName)
    : std::runtime_error(ReasonText(Reason, FileName)), FReason(Reason) {}

std::string ModeOfPlayName(std::int64_t Mode) {
  if (Mode < 0 || Mode >= static_cast<std::int64_t>(kModeNames.size())) return "Unknown";
  return kModeNames[static_cast<std::size_t>(Mode)];
}

bool ReadSavedGameHeader(Session& session, const std::string& FileName, TSavedGameHeader& Header) {
  session.control.RestoreFileName = FileName;
  std::string opened = platform::NativePath(FileName);
  std::ifstream stream(opened, std::ios::binary);
  if (!stream.is_open()) {
    opened = platform::NativePath(GAMVariant(FileName));
    stream.open(opened, std::ios::binary);
  }
  if (!stream.is_open()) throw ESavedGameFile(ESavedGameFile::TReason::CannotOpen, FileName);
  THeaderFile file(stream, FileName);

  THeaderLine line1(file.Line());
  const std::string version = line1.NextField();
  bool valid = true;
  const TVersionNumbers saved = SplitVersionText(version, &valid);
  if (!valid) file.Invalid();
  const std::string own = ProgramVersionText(true, true, false);
  if (SplitVersionText(own) < saved) {
    session.Messages().Show(platform::MessageKind::Error, "savegame.newer_version",
                            "Version number of saved game (" + version +
                                ") does not match current version number (" + own + ")");
    return false;
  }
  TSavedGameHeader header;
  header.TestGameVersion = version;
  TReadHeader read;
  read.SavedVersion = std::to_string(saved.Part[0]) + "." + std::to_string(saved.Part[1]) + "." +
                      std::to_string(saved.Part[2]);
  read.SavedBuild = static_cast<std::int32_t>(saved.Part[3]);

  header.Scenari = IntegerOrZero(line1.NextField()) & 0x7F;
  std::int64_t mode = IntegerOrZero(line1.NextField());
  // Files of releases before 0.8.4 build 4 number the modes from 1.
  if (read.Before(TSavedBefore::SavedBefore_0_8_4_Build4)) --mode;
  header.ModeName = ModeOfPlayName(mode);

  header.PlayerNames = WithoutLastCharacter(file.Line());
  ReadHeaderLines(session, file, opened, read, header);

  session.saving.SavedVersion = std::move(read.SavedVersion);
  session.saving.SavedBuild = read.SavedBuild;
  session.saving.ShownOptionalRules = read.ShownOptionalRules;
  Header = std::move(header);
  if (read.RulesRead < kOptionalRuleCount) {
    session.Messages().Show(platform::MessageKind::Warning, "savegame.header_rules_short",
                            "The saved game " + FileName + " holds " +
                                std::to_string(read.RulesRead) + " of the " +
                                std::to_string(kOptionalRuleCount) +
                                " optional rules; the rules missing from it are off.");
  }
  return true;
}

}  // namespace veltrana
