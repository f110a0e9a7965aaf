#pragma once

// Reads a record line written by hand into its kind's record, checking on the
// way that the kind exists, the line reads and writes back byte for byte.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "recordlog/grl_kind.h"

namespace veltrana::testing {

template <class R>
std::unique_ptr<R> ReadRecordLineAs(const std::string& line) {
  const TGRLKind* kind = GRLKinds().Find(R::Kind);
  EXPECT_NE(kind, nullptr) << R::Kind;
  if (kind == nullptr) return nullptr;
  std::string error;
  std::unique_ptr<TGRLRecord> record = kind->Read(line, error);
  EXPECT_TRUE(record) << line << ": " << error;
  if (!record) return nullptr;
  EXPECT_EQ(kind->Write(*record), line);
  return std::unique_ptr<R>(static_cast<R*>(record.release()));
}

}  // namespace veltrana::testing
