#pragma once
// What other rules ask of the United States entry options: whether an option
// has been chosen, whether its effect holds (the flag it sets), and taking
// it. The session holds one (countries/us_entry.h makes it).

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

TUSEntryOptions& USEntryOptions(Session& session);

}  // namespace veltrana
