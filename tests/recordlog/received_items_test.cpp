// Received lines' items: made in shared blocks that are used again only once
// no list holds any of their items.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "recordlog/grl_state.h"

namespace veltrana {
namespace {

TEST(ReceivedItems, AHeldItemKeepsItsLineWhileFreedBlocksAreUsedAgain) {
  TGRLState grl;
  std::vector<std::shared_ptr<const TGRLObject>> first;
  for (int i = 0; i < 600; ++i) {
    first.push_back(grl.NewReceivedItem(12, "12," + std::to_string(i) + ",0,0,2,0,2,0,0"));
  }
  // One item of the first block is still held elsewhere; the rest are let go.
  const std::shared_ptr<const TGRLObject> held = first[3];
  const TGRLObject* firstOfSecondBlock = first[256].get();
  first.clear();

  std::vector<std::shared_ptr<const TGRLObject>> second;
  for (int i = 0; i < 600; ++i) {
    second.push_back(grl.NewReceivedItem(16, "16," + std::to_string(i) + ",0,0,4"));
  }
  EXPECT_EQ(held->ID, 12);
  EXPECT_EQ(held->GRL, "12,3,0,0,2,0,2,0,0");
  for (int i = 0; i < 600; ++i) {
    EXPECT_EQ(second[static_cast<std::size_t>(i)]->ID, 16);
    EXPECT_EQ(second[static_cast<std::size_t>(i)]->GRL, "16," + std::to_string(i) + ",0,0,4");
    EXPECT_NE(second[static_cast<std::size_t>(i)].get(), held.get());
  }
  // A block no one held was used again.
  bool reused = false;
  for (const auto& item : second) reused = reused || item.get() == firstOfSecondBlock;
  EXPECT_TRUE(reused);
}

}  // namespace
}  // namespace veltrana
