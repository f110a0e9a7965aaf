#pragma once
// Reads and writes lines of record kinds written by hand.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "recordlog/grl_kind.h"

namespace veltrana::testing {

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
