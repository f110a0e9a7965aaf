#pragma once
// The applier runs an effect for the session it was given, and that session
// must be the current one: with two computers in one process a missing
// SessionScope would otherwise let code that reaches the ambient session
// (CurrentSession()) change the other computer's game without a sign.

#include <stdexcept>

namespace veltrana {

class Session;

class EWrongSession : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Raises EWrongSession when another session than `session` is current.
void RequireCurrentSession(const Session& session);

}  // namespace veltrana
