#pragma once
// The busy cursor: shown while the busy count is above 0. A scope raises the
// count on entry and lowers it on every way out.

#include "game/session.h"

namespace veltrana {

inline void BeginWaitCursor(Session& session) {
  ++session.view.waitCursorCount;
}

inline void EndWaitCursor(Session& session) {
  --session.view.waitCursorCount;
}

class TWaitCursor {
 public:
  explicit TWaitCursor(Session& session) : session_(session) { BeginWaitCursor(session_); }
  ~TWaitCursor() { EndWaitCursor(session_); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

 private:
  Session& session_;
};

}  // namespace veltrana
