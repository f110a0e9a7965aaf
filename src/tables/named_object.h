#pragma once
// The base of every game object that carries a display name: units,
// countries, players, sea areas, map labels and the map's regions.

#include <string>
#include <utility>

namespace veltrana {

class TNamedObject {
 public:
  TNamedObject() = default;
  explicit TNamedObject(std::string InitName) : FName(std::move(InitName)) {}
  virtual ~TNamedObject() = default;

  // The accessors of Name, in slot order; descendants may override both.
  virtual std::string GetName() const { return FName; }
  virtual void SetName(const std::string& Value) { FName = Value; }

  std::string Name() const { return GetName(); }
  // The name as kept, read without a copy, for hot comparisons. It is what
  // Name() answers wherever a descendant's GetName answers the kept name.
  const std::string& StoredName() const { return FName; }

  // Copies the name past Other's write accessor, so its side effects stay out
  // of a plain copy of an object.
  void AssignNameTo(TNamedObject& Other) const { Other.FName = FName; }

 protected:
  TNamedObject(const TNamedObject&) = default;
  TNamedObject& operator=(const TNamedObject&) = default;

  std::string FName;
};

}  // namespace veltrana
