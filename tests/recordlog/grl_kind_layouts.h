#pragma once
// Checks a family of record kinds against a table written from its record
// documentation, and reads and writes lines written by hand.

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "recordlog/grl_kind.h"

namespace veltrana::testing {

// A kind's code and the type letters of its fields in line order, MsgID first.
struct TGRLKindLayout {
  TGRLKindId Id = 0;
  const char* Code = "";
  const char* Letters = "";
};

inline std::string GRLFieldLetters(const TGRLKind& kind) {
  std::string letters;
  for (const TGRLFieldInfo& field : kind.Fields()) letters += GRLFieldTypeLetters(field.Type);
  return letters;
}

inline void ExpectKindLayouts(std::span<const TGRLKindLayout> layouts) {
  for (const TGRLKindLayout& layout : layouts) {
    SCOPED_TRACE("kind " + std::to_string(layout.Id));
    const TGRLKind* kind = GRLKinds().Find(layout.Id);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->Code(), layout.Code);
    EXPECT_TRUE(kind->HasLineForm());
    EXPECT_EQ(GRLFieldLetters(*kind), layout.Letters);
  }
}

// The record's line as its kind writes it.
template <class R>
std::string WriteGRLLine(const R& record) {
  return GRLKinds().Find(R::Kind)->Write(record);
}

// The record a line reads into; null (and a failed expectation) when the
// kind refuses it.
template <class R>
std::unique_ptr<R> ReadGRLLine(const std::string& line) {
  std::string error;
  auto record = GRLKinds().Find(R::Kind)->Read(line, error);
  EXPECT_TRUE(record) << line << ": " << error;
  return std::unique_ptr<R>(static_cast<R*>(record.release()));
}

}  // namespace veltrana::testing
