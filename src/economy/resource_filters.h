#pragma once
// The filters of the production planning dialog's resource list: which
// resources and factory hexes of the viewed major power (or, with none, the
// resources no power controls) each of the 44 filters lists, and the list
// model that offers them to the test and picks a filter from the "Filter"
// choices, a summary label or a sea area of the global insert.

#include <cstdint>
#include <string_view>
#include <vector>

namespace veltrana {

class Session;
class TGameRes;
class TMajorCountry;
class TSite;

// Ordinals are what the dialog keeps in FilterIndex.
enum class TResFilter : std::uint8_t {
  rfNone,
  rfAll,
  rfNonOil,
  rfOil,
  rfLostSB,
  rfSaved,
  rfFact,
  rfIdle,
  rfTrade,
  rfOverseas,
  rfFactDamaged,
  rfFactIdle,
  rfFactProducing,
  rfOilControlled,
  rfOilRcvd,
  rfOilSent,
  rfOilOverseas,
  rfOilNoPath,
  rfOilIdle,
  rfOilLostSB,
  rfOilDamaged,
  rfOilProducing,
  rfNonOilControlled,
  rfNonOilRcvd,
  rfNonOilSent,
  rfNonOilOverseas,
  rfNonOilNoPath,
  rfNonOilIdle,
  rfNonOilLostEZOC,
  rfNonOilProducing,
  rfResProducing,
  rfFactResProducing,
  rfFactLostSB,
  rfBuildRcvd,
  rfBuildSent,
  rfBuildNoPathSent,
  rfBuildNoPathRcvd,
  rfOilPointsStart,
  rfOilSaved,
  rfOilPointsProducing,
  rfBuildPointsStart,
  rfConvoyMine,
  rfConvoyAxis,
  rfConvoyAllied,
};

// Whether the filter accepts the site (a resource, or a factory hex) for MP;
// SA is the sea area of the convoy filters. A query: it changes nothing.
bool ResourceFilterTest(const Session& session, const TSite* Site, const TMajorCountry* MP,
                        TResFilter Filter, std::uint8_t SA);

// The summary panel's groups of labels.
enum class TFilterLabelGroup : std::uint8_t {
  flgHeading,
  flgFactories,
  flgOil,
  flgNonOil,
  flgTotal,
  flgBuildPoints,
  flgSavedOil,
};

// The resource list of the planning dialog, in plain C++: the dialog binds
// its radio group, labels and list view to it.
class TResourceListModel {
 public:
  explicit TResourceListModel(const Session& session) : FSession(session) {}

  // "Filter" item i (0 to 9: rfNone to rfOverseas); -1 selects nothing.
  void FilterChoicesClick(std::int32_t Item, const TMajorCountry* MP);
  // A summary label: its filter, with the "Filter" selection cleared (the
  // factory labels select "Factories" instead); false for a label that
  // selects nothing.
  bool LabelClick(TFilterLabelGroup Group, std::string_view Caption, const TMajorCountry* MP);
  // A sea area clicked on the global insert with "Mine", "Axis" or "Allied".
  void SeaAreaClick(std::uint8_t SeaArea, TResFilter ConvoyFilter, const TMajorCountry* MP);
  // Builds CurrentResources for the viewed power.
  void Change_MPower(const TMajorCountry* MP);

  // The list's steps, appending what the power may see and the test accepts.
  void ListResource(const TGameRes& Res, const TMajorCountry* MP);
  void ListFactory(const TSite& Site, const TMajorCountry* MP);

  TResFilter FilterIndex = TResFilter::rfNone;
  std::uint8_t TraversedSeaArea = 0;
  std::int32_t FilterChoice = 0;  // the "Filter" radio group's item
  std::vector<const TSite*> CurrentResources;

 private:
  const Session& FSession;
};

// The filter a summary label selects; false for none.
bool FilterOfLabel(TFilterLabelGroup Group, std::string_view Caption, TResFilter& Filter);

}  // namespace veltrana
