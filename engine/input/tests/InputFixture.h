/*
 * Turns input action callbacks into lines of text that a test can compare. PhaseJournal subscribes
 * to an action, formats the callback value and stores the line until Take moves the lines out, so
 * a second Take returns just what came after the first. InputTest gives every test its own world,
 * input system and journal.
 */
#pragma once
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace engine::inputtest {

using Lines = std::vector<std::string>;

// Writes "performed (0.71,0.71)" or "started 1" lines for each callback of the actions it watches.
class PhaseJournal {
public:
    void Watch(InputAction& action) {
        // The lambdas keep this, so the journal must stay at the same address for as long as the
        // action can fire.
        action.started.Add([this](const InputAction::CallbackContext& c) { Write("started", c); });
        action.performed.Add([this](const InputAction::CallbackContext& c) { Write("performed", c); });
        action.canceled.Add([this](const InputAction::CallbackContext& c) { Write("canceled", c); });
    }
    Lines Take() {
        Lines out;
        out.swap(lines_);
        return out;
    }

private:
    void Write(const char* phase, const InputAction::CallbackContext& c) {
        char value[64];
        if (c.valueType() == InputValueType::Vector2) {
            const Vector2 v = c.ReadValue<Vector2>();
            std::snprintf(value, sizeof value, "(%.2f,%.2f)", double(v.x), double(v.y));
        } else {
            std::snprintf(value, sizeof value, "%g", double(c.ReadValue<float>()));
        }
        lines_.push_back(std::string(phase) + " " + value);
    }
    std::vector<std::string> lines_;
};

class InputTest : public ::testing::Test {
protected:
    // Must stay above input, which is built from w.world(): members are initialised in declaration
    // order.
    testing::HeadlessWorld w;
    InputSystem input{w.world()};
    PhaseJournal journal;
};

} // namespace engine::inputtest
