#pragma once
// What other rules ask of the United States entry options: whether an option
// has been chosen, whether its effect holds (chosen, or taken by an Axis
// land move that forces it), and taking it. The session holds one; until the
// United States entry exists it answers "chosen" for the options the game
// started with (the political state) and "not taken", and taking an option
// passes by.

#include <cstdint>
#include <memory>

namespace veltrana {

class Session;

enum class TUSEntryOption : std::uint8_t {
  useChineseBuildAC,
  useInternFrenchCV,
  useOccupyGreenland,
  useResourcesChina,
  useEastCoastEscorts,
  useEmbargoStrategic,
  useResourcesWAllies,
  useDestroyers,
  useLLChina,
  useResourcesUSSR,
  useAirEscort,
  useGearUp,
  useFreeze,
  useReopen,
  useRepair,
  useRelocate,
  useLLWAllies,
  useStrategicBomber,
  useNorthAtlanticEscorts,
  useLLUSSR,
  useEmbargoOil,
  useRefute,
  useCloseCanal,
  useWarAppropriations,
  useReinforcePacific,
  useArmMerchantmen,
  useReinforceGuam,
  useReinforcePhilippines,
  useReinforceNEI,
  useOccupyNorthernIreland,
  useAdvanceBuild,
  useDeclareWar,
  useUnrestricted,
  useUSDeclareWar,
};

inline constexpr int kUSEntryOptionCount = 34;

// A set of options, bit n for the option of ordinal n.
using TUSEntryOptionSet = std::uint64_t;
constexpr TUSEntryOptionSet USEntryOptionBit(TUSEntryOption Option) {
  return TUSEntryOptionSet{1} << static_cast<unsigned>(Option);
}

class TUSEntryOptions {
 public:
  virtual ~TUSEntryOptions() = default;
  virtual bool OptionChosen(TUSEntryOption Option) const = 0;
  // The political flag the option sets is set.
  virtual bool OptionTaken(TUSEntryOption Option) const = 0;
  // Sets the option's political flag as choosing it would.
  virtual void TakeOption(TUSEntryOption Option) = 0;
};

// The answers while the United States entry does not exist.
std::unique_ptr<TUSEntryOptions> MakeStartUSEntryOptions(Session& session);

TUSEntryOptions& USEntryOptions(Session& session);

}  // namespace veltrana
