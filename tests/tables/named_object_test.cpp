/*
 * Checks that reading and writing a name go through the virtual accessors, even through a base
 * reference, and that AssignNameTo stores the name directly.
 */
#include "tables/named_object.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrana {
namespace {

// A descendant whose write accessor does more than store, as a unit's does.
class CountingName : public TNamedObject {
 public:
  using TNamedObject::TNamedObject;
  void SetName(const std::string& Value) override {
    ++writes;
    TNamedObject::SetName(Value);
  }
  std::string GetName() const override { return "<" + FName + ">"; }
  int writes = 0;
};

TEST(NamedObject, NameGoesThroughTheAccessors) {
  TNamedObject plain;
  EXPECT_EQ(plain.Name(), "");
  TNamedObject named("Malta");
  EXPECT_EQ(named.Name(), "Malta");

  CountingName counting("Gibraltar");
  EXPECT_EQ(counting.Name(), "<Gibraltar>");
  TNamedObject& base = counting;
  base.SetName("Suez");
  // Only the SetName call is counted; the name given to the constructor is not.
  EXPECT_EQ(counting.writes, 1);
  EXPECT_EQ(base.Name(), "<Suez>");
}

TEST(NamedObject, AssignNameToBypassesTheWriteAccessor) {
  TNamedObject source("Narvik");
  CountingName target("Bergen");
  source.AssignNameTo(target);
  EXPECT_EQ(target.writes, 0);
  // The brackets come from the target's own GetName, which still applies when the name is read.
  EXPECT_EQ(target.Name(), "<Narvik>");
}

}  // namespace
}  // namespace veltrana
