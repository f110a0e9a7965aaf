#pragma once
// The installation of Vichy France during play: the administrative groups'
// control rolls (465), the installing power's choices of who conquers or
// aligns each French country (466), and the installation itself (463) with
// its dialog of rolls (39).

#include <cstdint>
#include <string>

#include "countries/country_types.h"
#include "countries/vichy_types.h"

namespace veltrana {

class Session;
class TGovernedArea;
class TMajorCountry;
struct TRL_ViCC;
struct TRL_ViDe;
struct TRL_ViRo;

// The control threshold T of a group (0 for vgVichyFrance and vgNone).
std::int32_t VichyGroupThreshold(TVichyGroup Group);
// The group's name as texts show it; vgOther in lower case, vgNone empty.
std::string VichyGroupName(TVichyGroup Group);
// M: 2 while a French carrier, light carrier, battleship or ASW carrier of
// France's own stands on the map outside France, else 0.
std::int32_t VichyControlModifier(Session& session);

// What becomes of a French country as Vichy France is installed.
enum class TFrenchDisposal : std::uint8_t { fdNone, fdAlign, fdConquer, fdTransfer };
// Metropolitan Vichy France (Vichy France, Corsica while unconquered) is
// never asked about: it is Vichy France's own by then.
TFrenchDisposal FrenchCountryDisposal(Session& session, const TGovernedArea& Country);

// The installing power's question for a French country that an Axis power
// conquers (Aligns false) or aligns: Germany, Italy or Japan, asked in the
// controlling major power dialog.
TMajorCountries AskConqueringMajorPower(Session& session, const TGovernedArea& Country,
                                        bool Aligns);

// On the installing power's computer: the groups' rolls (465, and the
// Pacific fix-up), the answers for the French countries (466), then 463.
void InstallVichyFrance(Session& session, TMajorCountry& Installer);

// The effects of 465, 466 and 463.
void ApplyVichyGroupControl(Session& session, const TRL_ViRo& record);
void ApplyVichyCountryControl(Session& session, const TRL_ViCC& record);
void ApplyVichyInstalled(Session& session, const TRL_ViDe& record);

// France's new home after the installation: France decides; the deciding
// computer asks and writes 467 (255 for none). Nobody waits here: the
// effect of 467 moves the Vichy phase on, and the control step stays busy
// until the sub-phase changes.
void AskFranceNewHome(Session& session);

}  // namespace veltrana
