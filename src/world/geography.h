#pragma once
// The map's regions: land hexes belong to land regions, land regions to areas
// of operation, areas to theatres; sea areas belong to sea-area groups, and
// groups to theatres. An id is the index in its table, 0 meaning none.

#include <cstdint>
#include <string>

#include "tables/named_object.h"
#include "tables/pointer_table.h"

namespace veltrana {

class TTheaterOfOperation : public TNamedObject {
 public:
  using TNamedObject::TNamedObject;
  std::int32_t ID = 0;
  std::string Abbrev;
};

class TAreaOfOperation : public TNamedObject {
 public:
  using TNamedObject::TNamedObject;
  std::int32_t ID = 0;
  std::int32_t TO_ID = 0;  // its theatre
};

class TLandRegion : public TNamedObject {
 public:
  using TNamedObject::TNamedObject;
  std::int32_t ID = 0;
  std::int32_t AO_ID = 0;  // its area of operation
};

class TSeaAreaGroup : public TNamedObject {
 public:
  using TNamedObject::TNamedObject;
  std::int32_t ID = 0;
  std::int32_t TO_ID = 0;  // its theatre
};

// A static table that starts with its "None" item at index 0.
template <class T>
class TGeographyTable : public TMultiObjectTable<T> {
 public:
  TGeographyTable() {
    this->SetStatic(true);
    this->Add(new T("None"));
  }
};

class TTheaterOfOperationTable : public TGeographyTable<TTheaterOfOperation> {};
class TAreaOfOperationTable : public TGeographyTable<TAreaOfOperation> {};
class TLandRegionTable : public TGeographyTable<TLandRegion> {};
class TSeaAreaGroupTable : public TGeographyTable<TSeaAreaGroup> {};

}  // namespace veltrana
