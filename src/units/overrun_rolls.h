#pragma once
// The fates of the ships a land move overruns are rolled on the moving
// computer before the move's records, each as its own dice record (548). The
// dice record's effect carries the result on every computer, and the
// overrun inside the move's effect takes the carried rolls in order instead
// of drawing, so that every computer meets the same fate itself.

#include <cstdint>
#include <optional>

namespace veltrana {

class Session;
struct TRL_DcRl;

// Record 548's part: an overrun ship's roll made in a land move waits for
// the move's overruns.
void CarryOverrunShipRoll(Session& session, const TRL_DcRl& record);

// The next carried roll; none when no roll waits.
std::optional<std::int32_t> TakeOverrunShipRoll(Session& session);

// While it lives, the overruns being met are a land move's, which take the
// carried rolls; at its end a roll left over is traced as an error and
// dropped, so that no later move meets it.
class TOverrunsOfMove {
 public:
  explicit TOverrunsOfMove(Session& session);
  ~TOverrunsOfMove();
  TOverrunsOfMove(const TOverrunsOfMove&) = delete;
  TOverrunsOfMove& operator=(const TOverrunsOfMove&) = delete;

 private:
  Session& session_;
  bool saved_;
};

}  // namespace veltrana
