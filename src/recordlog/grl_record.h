#pragma once
// The base of every game record type (TRL_<code>): the header fields that
// most kinds share. A kind whose line puts something else in a header place
// declares its own field there and leaves the base field unused.

#include <cstdint>

namespace veltrana {

// A record kind: 1 to 597.
using TGRLKindId = int;
inline constexpr TGRLKindId kMaxGRLKind = 597;

struct TGRLRecord {
  virtual ~TGRLRecord() = default;

  std::int32_t MsgID = 0;     // the record kind
  std::int32_t EntryNum = 0;  // the game's running entry number
  std::int32_t TransNum = 0;  // the transaction the entry belongs to
  std::uint8_t By = 0;        // the major power or player that made the entry
};

}  // namespace veltrana
