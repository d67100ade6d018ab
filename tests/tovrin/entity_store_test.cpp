/*
 * Checks EntityStore's index contract: indices are handed out from zero in insertion order,
 * node_indices can be walked while each node is changed through node_mut, and reading an index
 * with no node, by either accessor, throws dovask::FatalError.
 */
#include "tovrin/entity_store.hpp"

#include <gtest/gtest.h>
#include <string>

namespace tovrin {
namespace {

TEST(EntityStore, IndicesFollowInsertionOrder) {
    EntityStore<std::string> store;
    EXPECT_EQ(store.node_indices(), std::vector<NodeIndex>{});
    EXPECT_EQ(store.add_node("a"), 0u);
    EXPECT_EQ(store.add_node("b"), 1u);
    EXPECT_EQ(store.add_node("c"), 2u);
    EXPECT_EQ(store.node_indices(), (std::vector<NodeIndex>{0, 1, 2}));
    EXPECT_EQ(store.node(1), "b");
}

TEST(EntityStore, NodesCanBeReplacedWhileTheIndexListIsWalked) {
    EntityStore<std::string> store;
    for (const char* name : {"a", "b", "c"}) {
        store.add_node(name);
    }
    // Each node is appended to through node_mut while the list returned by node_indices is being
    // iterated.
    for (const NodeIndex index : store.node_indices()) {
        store.node_mut(index) += "!";
    }
    EXPECT_EQ(store.node(0), "a!");
    EXPECT_EQ(store.node(2), "c!");
}

TEST(EntityStore, AnIndexWithoutANodeIsFatal) {
    EntityStore<std::string> store;
    store.add_node("a");
    EXPECT_THROW((void)store.node(1), dovask::FatalError);
    EXPECT_THROW((void)store.node_mut(7), dovask::FatalError);
}

} // namespace
} // namespace tovrin
