#include "world/map_csv.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "countries/country_fields.h"
#include "platform/files.h"
#include "tables/text_utils.h"

namespace veltrana {

EMapDataError::EMapDataError(const std::string& FileName, int Line, const std::string& What)
    : std::runtime_error(Line > 0 ? FileName + ", line " + std::to_string(Line) + ": " + What
                                  : FileName + ": " + What),
      FFileName(FileName),
      FLine(Line) {}

bool ParseMapInteger(std::string_view Text, std::int64_t& Value) {
  if (!Text.empty() && Text.front() == '+') Text.remove_prefix(1);
  if (Text.empty()) return false;
  const char* end = Text.data() + Text.size();
  const auto [ptr, ec] = std::from_chars(Text.data(), end, Value);
  return ec == std::errc() && ptr == end;
}

std::string_view TMapCSVLine::Text() {
  ++FColumn;
  if (FDone) return {};
  const std::size_t comma = FRest.find(',');
  if (comma == std::string_view::npos) {
    FDone = true;
    return FRest;
  }
  const std::string_view field = FRest.substr(0, comma);
  FRest.remove_prefix(comma + 1);
  return field;
}

namespace {
std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}
}  // namespace

std::int32_t TMapCSVLine::FullInteger(const char* What, std::int32_t Low, std::int32_t High) {
  const bool absent = FDone;
  const std::string_view text = Text();
  std::int64_t value;
  if (absent) Fail("column " + std::to_string(FColumn) + " (" + What + ") is missing");
  if (!ParseMapInteger(text, value)) {
    Fail("column " + std::to_string(FColumn) + " (" + What + "): " + Quoted(text) +
         " is not a number");
  }
  if (value < Low || value > High) {
    Fail("column " + std::to_string(FColumn) + " (" + What + "): " + std::to_string(value) +
         " is out of range (" + std::to_string(Low) + " to " + std::to_string(High) + ")");
  }
  return static_cast<std::int32_t>(value);
}

std::int32_t TMapCSVLine::IntegerOrEmpty(const char* What, std::int32_t Low, std::int32_t High) {
  if (FDone) {
    ++FColumn;
    return 0;
  }
  if (FRest.empty() || FRest.front() == ',') {
    Text();
    return 0;
  }
  const std::string_view saved = FRest;
  const bool savedDone = FDone;
  if (Text().empty()) return 0;
  FRest = saved;
  FDone = savedDone;
  --FColumn;
  return Integer(What, Low, High);
}

bool TMapCSVLine::Boolean(const char* What) {
  // The files write 0 and 1.
  if (FRest.size() >= 1 && (FRest[0] == '0' || FRest[0] == '1') &&
      (FRest.size() == 1 || FRest[1] == ',') && !FDone) {
    const bool value = FRest[0] == '1';
    ++FColumn;
    if (FRest.size() == 1) {
      FDone = true;
      FRest = {};
    } else {
      FRest.remove_prefix(2);
    }
    return value;
  }
  const bool absent = FDone;
  const std::string_view text = Text();
  if (absent) Fail("column " + std::to_string(FColumn) + " (" + What + ") is missing");
  const auto value = ParseTruth(text);
  if (!value) {
    Fail("column " + std::to_string(FColumn) + " (" + What + "): " + Quoted(text) +
         " is not True or False");
  }
  return *value;
}

void TMapCSVLine::End(int Fields) {
  if (FDone) return;
  Fail("column " + std::to_string(FColumn + 1) + ": the line has more than " +
       std::to_string(Fields) + " fields");
}

void TMapCSVLine::Fail(const std::string& What) const {
  FFile.Fail(FLine, What);
}

namespace {

// The memory the files are read into, kept from one read for the next: a
// world's load reads a terrain file of a megabyte and a half, every load of
// a game (and every copy of one) loads the world again, and memory the
// program has not touched before costs more to fill than the read itself.
// The buffers hold nothing between reads: each read fills its own whole.
class TReadBuffers {
 public:
  // The kept buffer that fits Size best (the smallest large enough, else
  // the largest), or a new one.
  std::string Take(std::size_t Size) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (kept_.empty()) return {};
    auto best = kept_.end();
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
      const bool fits = it->capacity() >= Size;
      if (best == kept_.end()) {
        best = it;
      } else if (fits && (best->capacity() < Size || it->capacity() < best->capacity())) {
        best = it;
      } else if (!fits && best->capacity() < Size && it->capacity() > best->capacity()) {
        best = it;
      }
    }
    std::string buffer = std::move(*best);
    kept_.erase(best);
    return buffer;
  }
  void GiveBack(std::string Buffer) {
    Buffer.clear();
    const std::lock_guard<std::mutex> lock(mutex_);
    if (kept_.size() < kKept) kept_.push_back(std::move(Buffer));
  }

 private:
  // More files than this are never open at once.
  static constexpr std::size_t kKept = 4;
  std::mutex mutex_;
  std::vector<std::string> kept_;
};

TReadBuffers& ReadBuffers() {
  static TReadBuffers buffers;
  return buffers;
}

}  // namespace

TMapCSVFile::TMapCSVFile(std::string FileName) : FFileName(std::move(FileName)) {
  std::ifstream in(platform::NativePath(FFileName), std::ios::binary);
  if (!in) throw EMapDataError(FFileName, 0, "the file cannot be opened");
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  const std::size_t bytes = size > 0 ? static_cast<std::size_t>(size) : 0;
  FContents = ReadBuffers().Take(bytes);
  FContents.resize(bytes);
  if (size > 0 && !in.read(FContents.data(), size)) {
    ReadBuffers().GiveBack(std::move(FContents));
    throw EMapDataError(FFileName, 0, "the file cannot be read");
  }
}

TMapCSVFile::~TMapCSVFile() { ReadBuffers().GiveBack(std::move(FContents)); }

void TMapCSVFile::Fail(int Line, const std::string& What) const {
  throw EMapDataError(FFileName, Line, What);
}

}  // namespace veltrana
