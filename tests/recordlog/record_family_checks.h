#pragma once
// Checks shared by the tests of the record families: each kind declared with
// its code (or code table text) and its field types, and a hand-written line
// read into its record type and written back byte-exact.

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recordlog/grl_kind.h"

namespace veltrana::testing {

inline std::string GRLFieldLetters(const TGRLKind& kind) {
  std::string letters;
  for (const TGRLFieldInfo& field : kind.Fields()) letters += GRLFieldTypeLetters(field.Type);
  return letters;
}

// The kind is declared, has a line, and its fields have these type letters in
// line order, header included ("IIIb..."). Null when it is not declared.
inline const TGRLKind* ExpectKindShape(TGRLKindId id, std::string_view letters) {
  const TGRLKind* kind = GRLKinds().Find(id);
  EXPECT_NE(kind, nullptr) << "kind " << id << " is not declared";
  if (kind == nullptr) return nullptr;
  EXPECT_EQ(GRLFieldLetters(*kind), letters) << "kind " << id;
  EXPECT_TRUE(kind->HasLineForm()) << "kind " << id;
  return kind;
}

// A kind as the code table gives it: its whole entry and its field letters.
struct TGRLKindExpectation {
  TGRLKindId Id = 0;
  std::string_view CodeText;
  std::string_view Letters;
};

inline void ExpectKindsDeclared(const std::vector<TGRLKindExpectation>& expected) {
  for (const TGRLKindExpectation& e : expected) {
    if (const TGRLKind* kind = ExpectKindShape(e.Id, e.Letters)) {
      EXPECT_EQ(kind->CodeText(), e.CodeText) << "kind " << e.Id;
    }
  }
}

// A kind by its code alone and its field letters.
struct TGRLKindCase {
  TGRLKindId Id;
  const char* Code;
  const char* Letters;
};

inline void ExpectKindsDeclared(std::span<const TGRLKindCase> cases) {
  for (const TGRLKindCase& c : cases) {
    if (const TGRLKind* kind = ExpectKindShape(c.Id, c.Letters)) {
      EXPECT_EQ(kind->Code(), c.Code) << "kind " << c.Id;
    }
  }
}

// Reads `line` as a record of R's kind; the record must write the same line.
// Null (and a failure) when it cannot be read.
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

// The same, answering a copy (an empty record when the line cannot be read).
template <class R>
R ReadGRLLineAs(const std::string& line) {
  std::unique_ptr<R> record = ReadAndRewrite<R>(line);
  return record ? *record : R{};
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
