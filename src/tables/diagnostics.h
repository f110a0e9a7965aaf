#pragma once
// Diagnostics of the rule code. Trace texts go to DebugMessage, which shows
// and writes nothing: it is the one place to hook a trace into.

#include <stdexcept>
#include <string_view>

namespace veltrana {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Takes a format text ("City %s not found.") and its arguments, and discards
// them; the arguments are not even formatted.
template <typename... Args>
constexpr void DebugMessage(std::string_view /*format*/, TMsgDlgType /*kind*/,
                            const Args&... /*args*/) {}

// An integer error of the rule code: an overflow or a value out of its range.
class EIntError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EDivByZero : public EIntError {
 public:
  using EIntError::EIntError;
};

}  // namespace veltrana
