#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/RunReset.h"
#include "game/interaction/Interactor.h"
#include "game/ui/GameCanvas.h"

#include <string>

namespace game::testing {

// A HUD button, the player's eye looking along +Z from the origin and a real physics world.
class InteractionScene {
public:
    InteractionScene() {
        game::ResetForNewRun();
        engine::GameObject* hud = engine::GameObject::Create("Hud");
        hud->SetActive(false);
        canvas = hud->AddComponent<GameCanvas>();
        engine::GameObject* button = engine::GameObject::Create("InteractBtn", hud->transform());
        canvas->_interactBtn = button->AddComponent<engine::Button>();
        label = engine::GameObject::Create("Label", button->transform())->AddComponent<engine::Text>();
        reward = engine::GameObject::Create("Reward", hud->transform());
        canvas->_rewardInteract = reward;
        canvas->_useKey = "Interact.Use";
        canvas->_openKey = "Interact.Open";
        canvas->_readKey = "Interact.Read";
        canvas->_takeKey = "Interact.Take";
        hud->SetActive(true);

        engine::GameObject* eye = engine::GameObject::Create("Eye");
        camera = eye->AddComponent<engine::Camera>();
        eye->SetActive(false);
        interactor = eye->AddComponent<Interactor>();
        interactor->_interactCamera = camera;
        eye->SetActive(true);
    }

    // A 1 x 1 x 0.2 box whose near face is `distance` in front of the eye, inactive until Wake.
    engine::GameObject* Box(float distance, const std::string& name = "Box") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        go->transform()->SetPosition({0, 0, distance + 0.1f});
        go->AddComponent<engine::BoxCollider>()->size = {1, 1, 0.2f};
        return go;
    }

    // Fixed steps so the physics world holds the shapes before the interactor looks.
    void Frames(int n = 2) { w.RunFrames(n, engine::Time::fixedDeltaTime()); }

    engine::testing::HeadlessWorld w;
    engine::PhysicsWorld physics{w.world()};
    GameCanvas* canvas = nullptr;
    engine::Text* label = nullptr;
    engine::GameObject* reward = nullptr;
    engine::Camera* camera = nullptr;
    Interactor* interactor = nullptr;
};

} // namespace game::testing
