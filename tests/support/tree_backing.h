#pragma once

#include <functional>

#include "registry/registry_tree.h"
#include "registry/tree_registry_store.h"

namespace tb::testing {

// A registry store's backing that a test can read and edit directly.
class TreeBacking : public RegistryBacking {
 public:
  RegistryTree tree;
  const RegistryTree& Current() override { return tree; }
  void Modify(const std::function<bool(RegistryTree&)>& change) override {
    change(tree);
    TreeReplaced();
  }
  // The tree was edited directly: reads must not answer from before.
  void Edited() { TreeReplaced(); }
};

}  // namespace tb::testing
