// Every declared kind writes and reads back its own line byte-exact, from a
// line built out of its declaration with values of every field type.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "recordlog/grl_kind.h"

namespace veltrana {
namespace {

// A line for the kind with a distinct value in each field; `variant` changes
// the values so that no field can pass by sitting at its default.
std::string SampleLine(const TGRLKind& kind, int variant) {
  const auto& fields = kind.Fields();
  std::map<int, int> listCounts;  // count field -> items
  for (const TGRLFieldInfo& f : fields) {
    if (f.CountField >= 0) listCounts[f.CountField] = variant == 0 ? 0 : 2;
  }
  std::string line = std::to_string(kind.Id());
  for (std::size_t i = 1; i < fields.size(); ++i) {
    const int n = static_cast<int>(i) + variant * 7;
    std::string text;
    auto count = listCounts.find(static_cast<int>(i));
    if (count != listCounts.end()) {
      text = std::to_string(count->second);
    } else {
      switch (fields[i].Type) {
        case TGRLFieldType::I:
          text = std::to_string(variant == 0 ? n : -1000 * n);
          break;
        case TGRLFieldType::b:
        case TGRLFieldType::u:
          text = std::to_string((n * 37) % 256);
          break;
        case TGRLFieldType::W:
          text = std::to_string((n * 4099) % 65536);
          break;
        case TGRLFieldType::B:
          text = (n % 2 == 0) ? "-1" : "0";
          break;
        case TGRLFieldType::S:
          text = variant == 0 ? "||" : "|word, " + std::to_string(n) + "|";
          break;
        case TGRLFieldType::H:
          text = std::to_string(-n) + "," + std::to_string(n + 100);
          break;
        case TGRLFieldType::L:
          text = std::to_string(n % 17) + "," + std::to_string(n) + "," + std::to_string(-n) + "," +
                 std::to_string(n % 6);
          break;
        case TGRLFieldType::bs:
        case TGRLFieldType::Hs: {
          // A run is plain fields with no bars; an empty one is no field at all.
          int items = listCounts.at(fields[i].CountField);
          for (int k = 0; k < items; ++k) {
            if (k > 0) text += ",";
            text += fields[i].Type == TGRLFieldType::bs
                        ? std::to_string(200 + k)
                        : std::to_string(-k) + "," + std::to_string(150 + k);
          }
          if (items == 0) continue;
          break;
        }
        case TGRLFieldType::Lt:
        case TGRLFieldType::Lh: {
          int items = listCounts.at(fields[i].CountField);
          text = "|" + std::to_string(items);
          for (int k = 0; k < items; ++k) {
            text += fields[i].Type == TGRLFieldType::Lt
                        ? "," + std::to_string(1000 + k) + "," + std::to_string(k) + ",7"
                        : "," + std::to_string(-k) + "," + std::to_string(90 + k) + ",5";
          }
          text += "|";
          break;
        }
      }
    }
    line += "," + text;
  }
  return line;
}

TEST(GRLKinds, EveryKindRoundTripsItsLine) {
  const auto kinds = GRLKinds().All();
  ASSERT_FALSE(kinds.empty());
  for (const TGRLKind* kind : kinds) {
    if (!kind->HasLineForm()) continue;
    for (int variant = 0; variant < 2; ++variant) {
      const std::string line = SampleLine(*kind, variant);
      std::string error;
      auto record = kind->Read(line, error);
      ASSERT_TRUE(record) << kind->Id() << " " << line << ": " << error;
      EXPECT_EQ(record->MsgID, kind->Id());
      const std::string written = kind->Write(*record);
      EXPECT_EQ(written, line) << "kind " << kind->Id();
      // Record to line to record: a second reading writes the same line again.
      auto again = kind->Read(written, error);
      ASSERT_TRUE(again) << error;
      EXPECT_EQ(kind->Write(*again), line);
    }
  }
}

TEST(GRLKinds, CodesAndTableTextsAreDeclared) {
  std::set<std::string> texts;
  for (const TGRLKind* kind : GRLKinds().All()) {
    EXPECT_FALSE(kind->CodeText().empty()) << kind->Id();
    EXPECT_TRUE(texts.insert(kind->CodeText()).second) << "duplicate text of " << kind->Id();
    EXPECT_EQ(kind->Fields().front().Name, "MsgID");
  }
}

}  // namespace
}  // namespace veltrana
