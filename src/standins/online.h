#pragma once
// Stand-ins of the online play rules not built yet.

#include <string>

#include "standins/rule_not_built.h"

namespace veltrana {

class Session;

// An Internet game chosen for a restore is restored through the online
// forum, with the other player. Until online play exists it passes by and
// the opening screen comes back.
void PrepareOnlineRestore(Session& session, const std::string& FileName);

// A lobby text carrying a command of the game-start handshake, or a
// login-check reply, arrived in the forum. Until the handshake exists it
// passes by.
void ReceiveLobbyHandshake(Session& session, const std::string& Text);

// The forum has closed: the game it agreed, if any, is handed over to the
// control step. Until the handshake exists no game is ever agreed, and the
// hand-over passes by.
void ForumHandOver(Session& session);

}  // namespace veltrana
