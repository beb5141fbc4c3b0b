#pragma once
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ToneSynth.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "kits/npc/CoverPoint.h"
#include "kits/npc/NavMeshSurface.h"
#include "kits/rig/Damageable.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kits::npc {

// What an explosion or a script names as the kind of thing it damages; agents take any.
enum class TargetType : uint8_t { None = 0 };

enum class AgentState : uint8_t { Idle, Patrol, Alert, Chase, Attack, Search, Dead };

// An enemy soldier that looks, listens, walks the level's navmesh, shoots the object tagged
// "Player" through its Damageable and dies of the damage its body parts take. Its animator may
// have "Speed" (float), "Aim", "Dead" and "Idle Active" (bools), "Fire" and "Hit" (triggers). Switching its object
// off puts it to sleep (it leaves the crowd); switching it on wakes it, and an agent woken while
// dead stands up again with its starting health.
class EnemyAgent : public engine::Component, public rig::Damageable {
public:
    // Body and health.
    int32_t startingHealth = 100;
    float walkSpeed = 2.0f, runSpeed = 4.5f;
    float radius = 0.4f, height = 1.8f;
    float turnSpeed = 360; // degrees per second
    // Eyes and ears.
    float eyeHeight = 1.6f;
    float sightRange = 25, sightAngle = 120; // metres; full cone in degrees
    int32_t sightMask = engine::Physics::DefaultRaycastLayers;
    float hearingRadius = 30; // a noise is heard within both this and the noise's own reach
    float searchSeconds = 8, searchRadius = 5;
    // Patrol.
    std::vector<engine::Ref<engine::Transform>> patrolPoints;
    float patrolWait = 2;
    // Fighting.
    float attackRange = 20, keepDistance = 5;
    float shotsPerSecond = 2;
    int32_t damagePerShot = 5;
    float accuracy = 0.85f;              // chance to hit a still target next to the agent
    float accuracyLossPerMetre = 0.015f; // less with every metre to the target
    float accuracyLossPerSpeed = 0.06f;  // and with every m/s the target moves
    float minAccuracy = 0.05f;
    float coverReach = 10; // metres an agent goes to reach a cover point
    float shotNoiseRadius = 40;
    engine::Ref<engine::Transform> muzzle;
    engine::Ref<engine::GameObject> muzzleFlash;
    float muzzleFlashSeconds = 0.05f;
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<engine::SynthTone> shotSound; // rendered once when the agent wakes
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Rigidbody> ragdollBody; // pushed by the killing hit when set
    uint32_t seed = 1;

    // Raised once when the agent dies.
    engine::Event<> DeathEvent;
    // Raised just before each shot, with the target shot at (the game cues the player's damage arrow).
    engine::Event<EnemyAgent&, engine::Transform*> AttackLaunched;
    // Raised by the killing hit before the agent dies, with the last attacker (may be null).
    engine::Event<EnemyAgent&, engine::Transform*> Killed;

    // What the game hears from every agent, set once when the game's types are registered.
    using Report = void (*)(EnemyAgent& agent);
    // A killing hit whose last attacker carries the tag "Untagged" (the player's character), before
    // the agent dies.
    static void SetKillReport(Report report) { killReport_ = report; }
    // Each ranged attack at a target tagged "Player", before the shot.
    static void SetPlayerAttackReport(Report report) { playerAttackReport_ = report; }

    // Hands the death action to a DeathActionBinder on this object, then activates.
    void Activate(std::function<void()> deathAction);
    // Switches target detection back on while the agent has health left.
    void Activate();
    // Replaces the patrol points; an agent already about walks the new route.
    void SetPatrolRoute(const std::vector<engine::Ref<engine::Transform>>& points);
    // Walks to the point and makes it the only destination and the home position.
    void SetDestination(engine::Vector3 point);
    // The damage entry: lowers health; the killing hit kills once, however many follow it.
    void Damage(int32_t damage, TargetType targetType, engine::Transform* attacker, int32_t ragdollForce,
                bool critical);
    // The same for explosions and the rig's weapons.
    void TakeDamage(const rig::DamageHit& hit) override;
    // A noise at `at` carrying `reach` metres.
    void Hear(engine::Vector3 at, float reach, engine::Transform* maker);

    AgentState state() const { return state_; }
    int32_t health() const { return health_; }
    bool isDead() const { return dead_; }
    bool seesTarget() const { return sees_; }
    bool targetDetection() const { return detection_; }
    bool reachedDestination() const { return reached_; }
    bool canTurn() const { return canTurn_; }
    bool asleep() const { return crowdHandle_ < 0; }
    engine::Vector3 homePosition() const { return home_; }
    engine::Vector3 lastSeenPosition() const { return lastSeen_; }
    int shotsFired() const { return shots_; }
    engine::Transform* target() const { return target_.get(); }
    // Whether the point is in the agent's sight cone and range with nothing in between.
    bool CanSee(engine::Vector3 point, const engine::Transform* owner) const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

    STRIKE_REFLECT(EnemyAgent, engine::Component) {
        r.Field("startingHealth", &EnemyAgent::startingHealth);
        r.Field("walkSpeed", &EnemyAgent::walkSpeed);
        r.Field("runSpeed", &EnemyAgent::runSpeed);
        r.Field("radius", &EnemyAgent::radius);
        r.Field("height", &EnemyAgent::height);
        r.Field("turnSpeed", &EnemyAgent::turnSpeed);
        r.Field("eyeHeight", &EnemyAgent::eyeHeight);
        r.Field("sightRange", &EnemyAgent::sightRange);
        r.Field("sightAngle", &EnemyAgent::sightAngle);
        r.Field("sightMask", &EnemyAgent::sightMask);
        r.Field("hearingRadius", &EnemyAgent::hearingRadius);
        r.Field("searchSeconds", &EnemyAgent::searchSeconds);
        r.Field("searchRadius", &EnemyAgent::searchRadius);
        r.Field("patrolPoints", &EnemyAgent::patrolPoints);
        r.Field("patrolWait", &EnemyAgent::patrolWait);
        r.Field("attackRange", &EnemyAgent::attackRange);
        r.Field("keepDistance", &EnemyAgent::keepDistance);
        r.Field("shotsPerSecond", &EnemyAgent::shotsPerSecond);
        r.Field("damagePerShot", &EnemyAgent::damagePerShot);
        r.Field("accuracy", &EnemyAgent::accuracy);
        r.Field("accuracyLossPerMetre", &EnemyAgent::accuracyLossPerMetre);
        r.Field("accuracyLossPerSpeed", &EnemyAgent::accuracyLossPerSpeed);
        r.Field("minAccuracy", &EnemyAgent::minAccuracy);
        r.Field("coverReach", &EnemyAgent::coverReach);
        r.Field("shotNoiseRadius", &EnemyAgent::shotNoiseRadius);
        r.Field("muzzle", &EnemyAgent::muzzle);
        r.Field("muzzleFlash", &EnemyAgent::muzzleFlash);
        r.Field("muzzleFlashSeconds", &EnemyAgent::muzzleFlashSeconds);
        r.Field("audioSource", &EnemyAgent::audioSource);
        r.Field("shotSound", &EnemyAgent::shotSound);
        r.Field("animator", &EnemyAgent::animator);
        r.Field("ragdollBody", &EnemyAgent::ragdollBody);
        r.Field("seed", &EnemyAgent::seed);
    }

private:
    NavCrowd* Crowd() const; // the crowd the agent walks in, while its handle is good
    void Join();
    void Leave();
    void Die(engine::Vector3 push);
    void ResetAgent();
    void Perceive(float dt);
    void Think(float dt);
    void Enter(AgentState next);
    void MoveTo(engine::Vector3 goal, float speed);
    void StopMoving();
    void Fire(float distance);
    void PickCover();
    void FindTarget();
    void Face(engine::Vector3 direction, float dt);
    void Animate(std::string_view name, bool value);
    void Trigger(std::string_view name);
    bool Sees(engine::Vector3 point, const engine::Transform* owner, float cone) const;
    engine::Vector3 Eye() const;
    engine::Vector3 TargetPoint() const;

    engine::Ref<NavMeshSurface> surface_;
    int crowdHandle_ = -1;
    int generation_ = 0; // of the surface's crowd the handle belongs to
    engine::Ref<engine::Transform> target_;
    std::vector<engine::Vector3> route_;
    std::vector<engine::Ref<CoverPoint>> covers_;
    std::unique_ptr<engine::AudioClip> shotClip_;
    engine::RandomGenerator random_{1};
    engine::Vector3 home_, lastSeen_, goal_, targetLast_, push_;
    float targetSpeed_ = 0;
    float stateTime_ = 0, perceiveTime_ = 0, cooldown_ = 0, flashTime_ = 0, lookTime_ = 0, findTime_ = 0;
    int routeIndex_ = 0, shots_ = 0;
    int32_t health_ = 100;
    AgentState state_ = AgentState::Idle;
    bool dead_ = false, detection_ = true, sees_ = false, reached_ = false, canTurn_ = true, moving_ = false;
    bool started_ = false, hasCover_ = false;
    engine::Vector3 cover_;
    engine::Ref<engine::Transform> lastAttacker_;
    std::optional<engine::Vector3> asleepSince_; // where it was put to sleep
    static inline Report killReport_ = nullptr;
    static inline Report playerAttackReport_ = nullptr;
};

} // namespace kits::npc

STRIKE_ENUM(kits::npc::TargetType, {"None", 0});
