#pragma once
// Checks shared by the tests of the record families: a kind's code and field
// types against a table written out by hand, and a hand-written line read into
// its record type and written back.

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "recordlog/grl_kind.h"

namespace veltrana::testing {

struct TGRLKindCase {
  TGRLKindId Id;
  const char* Code;
  const char* Letters;  // the header IIIb (where it is the usual one), then the kind's own fields
};

inline std::string GRLFieldLetters(const TGRLKind& kind) {
  std::string letters;
  for (const TGRLFieldInfo& field : kind.Fields()) letters += GRLFieldTypeLetters(field.Type);
  return letters;
}

// Every kind of the table is declared, with a line, its code and its fields.
inline void ExpectKindsDeclared(std::span<const TGRLKindCase> cases) {
  for (const TGRLKindCase& c : cases) {
    const TGRLKind* kind = GRLKinds().Find(c.Id);
    ASSERT_NE(kind, nullptr) << "kind " << c.Id << " is not declared";
    EXPECT_EQ(kind->Code(), c.Code) << c.Id;
    EXPECT_EQ(GRLFieldLetters(*kind), c.Letters) << c.Id;
    EXPECT_TRUE(kind->HasLineForm()) << c.Id;
  }
}

// The record that `line` reads into; the line must also be what it writes.
template <class R>
R ReadGRLLineAs(const std::string& line) {
  const TGRLKind* kind = GRLKinds().Find(R::Kind);
  EXPECT_NE(kind, nullptr) << R::Kind;
  if (kind == nullptr) return R{};
  std::string error;
  auto record = kind->Read(line, error);
  EXPECT_TRUE(record) << line << ": " << error;
  if (!record) return R{};
  EXPECT_EQ(kind->Write(*record), line);
  return static_cast<const R&>(*record);
}

}  // namespace veltrana::testing
