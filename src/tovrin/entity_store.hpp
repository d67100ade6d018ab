// The world's entity store: nodes with stable indices 0, 1, 2, ... in order of
// insertion. Nodes are only added and read or replaced; there are no edges and no
// removals, so an index stays valid for the whole run.
#pragma once

#include "dovask/fatal.hpp"

#include <cstdint>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace tovrin {

using NodeIndex = std::uint32_t;

template <class Node>
class EntityStore {
public:
    // Moves `node` in and gives its index.
    NodeIndex add_node(Node node) {
        nodes_.push_back(std::move(node));
        return static_cast<NodeIndex>(nodes_.size() - 1);
    }

    // An index that holds no node is a broken invariant and stops the program.
    const Node& node(NodeIndex index) const { return nodes_[checked(index)]; }
    Node& node_mut(NodeIndex index) { return nodes_[checked(index)]; }

    // Every index that holds a node, ascending, as a list apart from the store, so
    // the store may be written while the list is walked.
    std::vector<NodeIndex> node_indices() const {
        std::vector<NodeIndex> indices(nodes_.size());
        std::iota(indices.begin(), indices.end(), NodeIndex{0});
        return indices;
    }

private:
    std::size_t checked(NodeIndex index) const {
        if (index >= nodes_.size()) {
            dovask::fatal("No entity at node index " + std::to_string(index));
        }
        return index;
    }

    std::vector<Node> nodes_;
};

} // namespace tovrin
