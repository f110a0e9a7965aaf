#include "game/session.h"

#include <cstdio>
#include <cstdlib>

#include "game/krov_game.h"
#include "tables/undo_data.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {
// The only mutable global: which session the calling code runs for.
thread_local Session* gCurrentSession = nullptr;
}  // namespace

Session::Session(platform::Platform platform) : platform_(std::move(platform)) {}

Session::~Session() = default;

TKROVGame& Session::CreateGame() {
  game_ = std::make_unique<TKROVGame>();
  return *game_;
}

void Session::FreeGame() {
  game_.reset();
}

Session& CurrentSession() {
  if (gCurrentSession == nullptr) {
    std::fputs("veltrana: no current session\n", stderr);
    std::abort();
  }
  return *gCurrentSession;
}

bool HasCurrentSession() {
  return gCurrentSession != nullptr;
}

SessionScope::SessionScope(Session& session) : previous_(gCurrentSession) {
  gCurrentSession = &session;
}

SessionScope::~SessionScope() {
  gCurrentSession = previous_;
}

}  // namespace veltrana
