#pragma once
// Checks shared by the tests of the record families: each kind declared with
// its code text and its field types, and a line read into its record type.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "recordlog/grl_kind.h"

namespace veltrana::testing {

// A kind as its documentation gives it: the code table text, and the type
// letters of its fields in line order, header included ("IIIb...").
struct TGRLKindExpectation {
  TGRLKindId Id = 0;
  std::string_view CodeText;
  std::string_view Letters;
};

inline std::string GRLFieldLetters(const TGRLKind& kind) {
  std::string letters;
  for (const TGRLFieldInfo& field : kind.Fields()) letters += GRLFieldTypeLetters(field.Type);
  return letters;
}

inline void ExpectKindsDeclared(const std::vector<TGRLKindExpectation>& expected) {
  for (const TGRLKindExpectation& e : expected) {
    const TGRLKind* kind = GRLKinds().Find(e.Id);
    ASSERT_NE(kind, nullptr) << "kind " << e.Id << " is not declared";
    EXPECT_EQ(kind->CodeText(), e.CodeText) << "kind " << e.Id;
    EXPECT_EQ(GRLFieldLetters(*kind), e.Letters) << "kind " << e.Id;
    EXPECT_TRUE(kind->HasLineForm()) << "kind " << e.Id;
  }
}

// Reads `line` as a record of R's kind; the record must write the same line.
template <class R>
std::unique_ptr<R> ReadAndRewrite(const std::string& line) {
  const TGRLKind* kind = GRLKinds().Find(R::Kind);
  if (kind == nullptr) {
    ADD_FAILURE() << "kind " << R::Kind << " is not declared";
    return nullptr;
  }
  std::string error;
  std::unique_ptr<TGRLRecord> record = kind->Read(line, error);
  if (!record) {
    ADD_FAILURE() << line << ": " << error;
    return nullptr;
  }
  EXPECT_EQ(kind->Write(*record), line);
  return std::unique_ptr<R>(static_cast<R*>(record.release()));
}

// The line of a record built in code.
template <class R>
std::string LineOf(const R& record) {
  const TGRLKind* kind = GRLKinds().Find(R::Kind);
  if (kind == nullptr) {
    ADD_FAILURE() << "kind " << R::Kind << " is not declared";
    return {};
  }
  return kind->Write(record);
}

}  // namespace veltrana::testing
