/*
 * Builds a live copy of a template inside a batch, so parent and pose are settled before EndBatch.
 */
#include "engine/core/Template.h"

#include "engine/core/World.h"

namespace engine {

GameObject* Instantiate(const Template& tmpl, Transform* parent) {
    World* world = World::current();
    world->BeginBatch();
    GameObject* root = tmpl.Build(parent);
    // Covers a builder that did not use the given parent; false keeps the authored local pose.
    if (root && parent && root->transform()->parent() != parent) root->transform()->SetParent(parent, false);
    world->EndBatch();
    return root;
}

GameObject* Instantiate(const Template& tmpl, Vector3 position, Quaternion rotation, Transform* parent) {
    World* world = World::current();
    world->BeginBatch();
    GameObject* root = tmpl.Build(parent);
    if (root) {
        if (parent && root->transform()->parent() != parent) root->transform()->SetParent(parent, false);
        // Follows parenting because world values are converted to local ones against the current
        // parent.
        root->transform()->SetPositionAndRotation(position, rotation);
    }
    world->EndBatch();
    return root;
}

} // namespace engine
