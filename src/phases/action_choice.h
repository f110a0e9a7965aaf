#pragma once
// The action choice (pChooseAction): every major power of the phasing side
// chooses its action for the impulse (naval, air, land, combined or pass),
// optionally spending an offensive chit, in the action dialog
// (action_form.h). The choice is record 111, whose effect stores it and
// sets the power's activity limits for the impulse: how many air missions,
// naval moves, rail moves, land moves and land attacks it may make.
// Communist Chinese units count against a pair of limits of their own,
// made from China's and the USSR's.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "countries/country_types.h"
#include "game/phase_obj.h"

namespace veltrana {

class Session;
class TActionForm;
class TActionLimitsForm;
class TMajorCountry;
class TSeaArea;
class TUnit;
struct TRL_CAct;

class TPhaseChooseAction : public TPhaseObj {
 public:
  TPhaseChooseAction() : TPhaseObj(TPhase::pChooseAction) {}
  void Initialize() override;
  void Process() override;
  void Terminate(bool DidNothing) override;

  // The action dialog and the activities dialog while they are open on
  // this computer (what this computer shows, not game state).
  std::shared_ptr<TActionForm> Form;
  std::shared_ptr<TActionLimitsForm> Limits;
};

// A power's row of the action limits table: A air missions in a naval
// action, B in a land action, C in a combined action, D naval moves in a
// combined action, E rail moves in an air or land action (and in a combined
// one with a chit), F rail moves, G land moves and H land attacks in a
// combined action.
using TActionLimitRow = std::array<std::uint8_t, 8>;

// The total limits an action gives by the row, with or without a chit;
// aNone and aPass give none.
TLimits ActionLimits(const TActionLimitRow& Row, TMPAction Action, bool OffensiveChit);
// A limit halved, rounded up; unlimited (255) stays so.
std::uint8_t HalvedLimit(std::uint8_t Limit);
// The power's home country is conquered: its limits are halved.
bool HomeCountryConquered(const TMajorCountry& Power);
// The power's row of the session's table.
const TActionLimitRow& ActionLimitRow(const Session& session, TMajorCountries MajPow);

// The action names ("Naval" .. "None").
const char* ActionName(TMPAction Action);

// The power may choose the action: a neutral or completely conquered power
// only combined or pass (Germany also land in the first turn of Sep/Oct
// 1939); any other power every action.
bool ActionAllowed(const Session& session, const TMajorCountry& Power, TMPAction Action);

// The power's headquarters as the offensive chit boxes ask: an undisrupted
// HQ in a port where, or next to a sea area where, disrupted ships wait
// (PortHQ); an undisrupted HQ on the map (ReadyHQ); a disrupted HQ
// (DisruptedHQ).
struct TActionHQs {
  bool PortHQ = false;
  bool ReadyHQ = false;
  bool DisruptedHQ = false;
};
TActionHQs FindActionHQs(Session& session, const TMajorCountry& Power);

// The HQs that may take the offensive chit for Action, in the order of the
// map's stacks: the power's undisrupted HQs on the map (not Communist
// China's for the USSR), and for a naval action only those in a port and
// not aboard.
std::vector<TUnit*> OffensiveChitHQs(Session& session, const TMajorCountry& Power,
                                     TMPAction Action);
// The sea areas next to the HQ's hex, in the map's order, whose stack or
// one of whose other ports holds a disrupted ship of the power.
std::vector<TSeaArea*> OffensiveChitSeaAreas(Session& session, const TMajorCountry& Power,
                                             const TUnit& HQ);

// The effect of record 111 (Repeat false); the start of the port attack
// phase repeats it in Internet play for every power that chose (Repeat
// true), which spends no second chit.
void ApplyChooseAction(Session& session, TMajorCountry& Power, const TRL_CAct& Choice, bool Repeat);
void ApplyCAct(Session& session, const TRL_CAct& record);

// The limits of Communist China after China or the USSR chose.
void RecomputeCommunistChineseLimits(Session& session, const TMajorCountry& Chooser);

}  // namespace veltrana
