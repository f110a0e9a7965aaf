#pragma once
// The standing orders of a game played by e-mail: answers a player gives in
// advance to the questions that would otherwise stop the exchange of turn
// files. Orders 1 to 4 hold data, per side; the review forms read and change
// them. No rule reads them, nothing sends them and the saved game does not
// hold them: every computer fills its own from the game when a game by e-mail
// starts or is restored.

#include <array>
#include <cstdint>
#include <memory>

#include "countries/country_types.h"
#include "game/scenario_data.h"
#include "tables/record_table.h"
#include "tables/sides.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;

// Standing order 1: initiative and moving first.
struct TSO1InitiativeOrders {
  bool Reroll = false;
  bool GoFirst = true;
};

// Standing order 3: the USSR's claims.
struct TSO3ClaimOrders {
  bool DenyBessarabia = false;
  bool DenyFinland = false;
};

#pragma pack(push, 1)
// Standing order 4: one unit and the hex it sets up in.
struct TSO4Data {
  std::uint16_t UnitID = 0;
  TSmallPoint SetupHex = kNoHex;
};
#pragma pack(pop)
static_assert(sizeof(TSO4Data) == 6);

// The units of one country to set up, in the order they were added.
class TSO4UnitList : public TRecordTable<TSO4Data> {
 public:
  // The list holds the default set-up (shown "Default", else "Placed").
  bool DefaultSetup = true;
};

inline constexpr int kStandingOrderCountries = 256;

struct TStandingOrders {
  std::array<TSO1InitiativeOrders, 2> SO1InitiativeOrders{};
  std::array<std::array<TMajorCountries, kStandingOrderCountries>, 2> SO2AligningMajorPowers{};
  std::array<TSO3ClaimOrders, 2> SO3ClaimOrders{};
  std::array<std::array<std::unique_ptr<TSO4UnitList>, kStandingOrderCountries>, 2> SO4UnitLists{};

  const TSO4UnitList* List(TSides side, int country) const;
};

// The session's standing orders, made empty when first asked for.
TStandingOrders& StandingOrdersOf(Session& session);

// The major power a side's minor countries align with by default.
TMajorCountries DefaultAligningMajorPower(TScenarioType scenario, TSides side);

// Fills the four orders for the Axis, then for the Allies, from the game as
// it stands. Where Assign is true, the air units of the minor countries'
// lists are given their pilots at once (a record each): the computer that
// starts the game does so, the other receives the records.
void FillStandingOrders(Session& session, bool AssignPilots);

// A new game by e-mail: the defaults of both sides, the pilots assigned.
void SetDefaultStandingOrders(Session& session);

}  // namespace veltrana
