#pragma once
// Checks shared by the tests of the record families: a hand-written line read
// into its record type and written back byte-exact. What each kind declares is
// checked against the table of kinds (grl_kind_table_test.cpp).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "recordlog/grl_kind.h"

namespace veltrana::testing {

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
