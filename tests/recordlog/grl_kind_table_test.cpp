// Every declared kind against the checked-in table of kinds
// (tests/fixtures/recordlog/kinds.txt): its number, code, fields in line order
// with their type letters, count fields and limits, and its code table text.
// A kind added, dropped or changed shows as the lines that differ; the table
// is written from the record documentation, never from the declarations.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "recordlog/grl_kind.h"
#include "support/test_paths.h"

namespace veltrana {
namespace {

const std::filesystem::path kTablePath =
    std::filesystem::path(VELTRANA_FIXTURES) / "recordlog" / "kinds.txt";

// One kind as the table writes it:
//   number TAB code TAB fields TAB code table text
// each field Name:letters, an array of n fields Name[n]:letters, lists and
// runs with (count field[,limit]); a kind that has no line has "-" for its
// fields.
std::string KindLine(const TGRLKind& kind) {
  std::string fields;
  if (!kind.HasLineForm()) {
    fields = "-";
  } else {
    const auto& all = kind.Fields();
    for (std::size_t i = 0; i < all.size(); ++i) {
      const TGRLFieldInfo& f = all[i];
      if (!fields.empty()) fields += ' ';
      // An array's elements X[0], X[1] ... as one X[n].
      if (f.Name.ends_with("[0]")) {
        const std::string stem = f.Name.substr(0, f.Name.size() - 3);
        std::size_t n = 1;
        while (i + n < all.size() && all[i + n].Type == f.Type &&
               all[i + n].Name == stem + "[" + std::to_string(n) + "]") {
          ++n;
        }
        fields += stem + "[" + std::to_string(n) + "]:";
        fields += GRLFieldTypeLetters(f.Type);
        i += n - 1;
        continue;
      }
      fields += f.Name;
      fields += ':';
      fields += GRLFieldTypeLetters(f.Type);
      if (f.CountField >= 0) {
        fields += '(';
        fields += kind.Fields()[static_cast<std::size_t>(f.CountField)].Name;
        if (f.Type == TGRLFieldType::bs || f.Type == TGRLFieldType::Hs) {
          fields += ',' + std::to_string(f.Limit);
        }
        fields += ')';
      }
    }
  }
  return std::to_string(kind.Id()) + '\t' + kind.Code() + '\t' + fields + '\t' + kind.CodeText();
}

std::map<TGRLKindId, std::string> TableLines() {
  std::map<TGRLKindId, std::string> lines;
  std::ifstream in(kTablePath);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line.front() == '#') continue;
    lines[std::stoi(line.substr(0, line.find('\t')))] = line;
  }
  return lines;
}

TEST(GRLKindTable, EveryKindIsDeclaredAsTheTableSays) {
  const std::map<TGRLKindId, std::string> table = TableLines();
  ASSERT_FALSE(table.empty()) << "cannot read " << kTablePath;
  std::set<TGRLKindId> declared;
  for (const TGRLKind* kind : GRLKinds().All()) {
    declared.insert(kind->Id());
    auto expected = table.find(kind->Id());
    if (expected == table.end()) {
      ADD_FAILURE() << "declared but not in the table:\n" << KindLine(*kind);
      continue;
    }
    EXPECT_EQ(KindLine(*kind), expected->second);
  }
  for (const auto& [id, line] : table) {
    EXPECT_TRUE(declared.contains(id)) << "in the table but not declared:\n" << line;
  }
}

// Lists and runs name a count field declared before them, of a number type.
TEST(GRLKindTable, CountFieldsComeBeforeTheirListsAndHoldNumbers) {
  for (const TGRLKind* kind : GRLKinds().All()) {
    const auto& fields = kind->Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].CountField < 0) continue;
      ASSERT_LT(static_cast<std::size_t>(fields[i].CountField), i) << kind->Id();
      const TGRLFieldType count = fields[static_cast<std::size_t>(fields[i].CountField)].Type;
      EXPECT_TRUE(count == TGRLFieldType::I || count == TGRLFieldType::b ||
                  count == TGRLFieldType::u || count == TGRLFieldType::W)
          << kind->Id();
    }
  }
}

// A kind its maker applies as made must give back, from its line, every
// value its fields can hold: the extremes of each number and both Booleans.
TEST(GRLKindTable, KindsAppliedAsWrittenReadBackFromTheirLinesUnchanged) {
  int checked = 0;
  for (const TGRLKind* kind : GRLKinds().All()) {
    if (!kind->AppliedAsWritten()) continue;
    ++checked;
    for (int extreme = 0; extreme < 2; ++extreme) {
      SCOPED_TRACE(kind->Code() + (extreme == 0 ? " at its lows" : " at its highs"));
      std::unique_ptr<TGRLRecord> made = kind->NewRecord();
      auto* bytes = reinterpret_cast<char*>(made.get());
      for (std::size_t i = 1; i < kind->Fields().size(); ++i) {
        const TGRLFieldInfo& f = kind->Fields()[i];
        char* at = bytes + f.Offset;
        switch (f.Type) {
          case TGRLFieldType::I: {
            const std::int32_t v = extreme == 0 ? std::numeric_limits<std::int32_t>::min()
                                                : std::numeric_limits<std::int32_t>::max();
            std::memcpy(at, &v, sizeof v);
            break;
          }
          case TGRLFieldType::W: {
            const std::uint16_t v = extreme == 0 ? 0 : 65535;
            std::memcpy(at, &v, sizeof v);
            break;
          }
          case TGRLFieldType::B: {
            const bool v = extreme != 0;
            std::memcpy(at, &v, sizeof v);
            break;
          }
          default: {
            const std::uint8_t v = extreme == 0 ? 0 : 255;
            std::memcpy(at, &v, sizeof v);
            break;
          }
        }
      }
      std::string error;
      const std::unique_ptr<TGRLRecord> read = kind->Read(kind->Write(*made), error);
      ASSERT_NE(read, nullptr) << error;
      for (const TGRLFieldInfo& f : kind->Fields()) {
        const std::size_t size = f.Type == TGRLFieldType::I   ? 4
                                 : f.Type == TGRLFieldType::W ? 2
                                 : f.Type == TGRLFieldType::B ? sizeof(bool)
                                                              : 1;
        EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(read.get()) + f.Offset,
                              bytes + f.Offset, size),
                  0)
            << f.Name;
      }
    }
  }
  EXPECT_GT(checked, 0);
}

struct TRL_TextForTheLine : TGRLRecord {
  static constexpr TGRLKindId Kind = 40;
  std::string Name;
};

// A string field is written through its quoting: such a kind is refused.
TEST(GRLKindTable, OnlyKindsOfNumbersAndBooleansMayBeAppliedAsWritten) {
  TGRLKindTable table;
  EXPECT_THROW(table.Declare<TRL_TextForTheLine>("Name", "A named record.")
                   .Header()
                   .S("Name", &TRL_TextForTheLine::Name)
                   .AppliedAsWritten(),
               std::logic_error);
}

}  // namespace
}  // namespace veltrana

namespace veltrana {
namespace {

// The one-pass check of a received line never accepts a line that reading
// refuses, and accepts every line of numbers as the writer writes it.
TEST(GRLKindTable, TheQuickCheckAcceptsOnlyWhatReadingAccepts) {
  int quick = 0;
  for (const TGRLKind* kind : GRLKinds().All()) {
    if (!kind->HasLineForm()) continue;
    const std::unique_ptr<TGRLRecord> record = kind->NewRecord();
    const std::string line = kind->Write(*record);
    bool numbers = true;
    for (const TGRLFieldInfo& f : kind->Fields()) {
      numbers = numbers && (f.Type == TGRLFieldType::I || f.Type == TGRLFieldType::b ||
                            f.Type == TGRLFieldType::u || f.Type == TGRLFieldType::W ||
                            f.Type == TGRLFieldType::B);
    }
    EXPECT_EQ(kind->ReadsAsWritten(line), numbers) << line;
    quick += numbers ? 1 : 0;

    // Each field changed in turn, and the line cut short or made longer.
    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
      const std::size_t comma = line.find(',', from);
      fields.push_back(line.substr(from, comma - from));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    std::vector<std::string> variants = {line + ",0", line + ",", line.substr(0, line.rfind(',')),
                                         "," + line, line + " "};
    for (std::size_t i = 0; i < fields.size(); ++i) {
      for (const char* value : {"256", "65536", "-1", "-0", "2147483648", "-2147483649",
                                "99999999999", "0000000001", "x", "", "true", "1 ", "+1"}) {
        std::string changed;
        for (std::size_t j = 0; j < fields.size(); ++j) {
          if (j > 0) changed += ',';
          changed += j == i ? value : fields[j];
        }
        variants.push_back(changed);
      }
    }
    for (const std::string& variant : variants) {
      if (!kind->ReadsAsWritten(variant)) continue;
      std::string error;
      const std::unique_ptr<TGRLRecord> read = kind->NewRecord();
      EXPECT_TRUE(kind->ReadInto(variant, *read, error))
          << "kind " << kind->Id() << " quick check took " << variant << ": " << error;
    }
  }
  EXPECT_GT(quick, 0);
}

}  // namespace
}  // namespace veltrana
