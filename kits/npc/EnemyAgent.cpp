/*
 * Drives an enemy as a state machine on the fixed step: join the crowd, look, decide, then copy
 * the crowd's position onto the transform and turn it. Entering a state restarts its timer and
 * gives the movement order; the crowd does the walking and the transform follows. Noises and hits
 * arrive outside that step and can put a calm agent on alert, while sight leads to attack or
 * chase. A crowd handle is good for one generation of the surface only, so it is checked before
 * use and renewed by joining again.
 */
#include "kits/npc/EnemyAgent.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "kits/npc/CoverPoint.h"
#include "kits/npc/DeathActionBinder.h"
#include "kits/rig/Explosion.h"
#include "kits/rig/Noise.h"

#include <algorithm>
#include <cmath>

namespace kits::npc {
using engine::Vector3;

namespace {
constexpr float kPerceiveEvery = 0.1f; // seconds between looks
constexpr float kLoseAfter = 0.6f;     // seconds out of sight before the chase goes to the last seen place
constexpr float kFindTargetEvery = 1.0f;

// Leaves height out, so a jump or a fall does not count as speed.
float Flat(Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// True for the root itself as well as for anything below it; a null transform is part of nothing.
bool IsPartOf(const engine::Transform* t, const engine::Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}
} // namespace

void EnemyAgent::Awake() {
    // The same generator serves hit rolls and search points, so both depend on the seed and on the
    // order of draws.
    random_.InitState(seed);
    health_ = startingHealth;
    home_ = transform()->position();
    route_.reserve(patrolPoints.size() + 1);
    for (const auto& p : patrolPoints)
        if (p) route_.push_back(p->position());
    // A sound that fails to render is logged and leaves shotClip_ empty; Fire then shoots
    // silently.
    if (!shotSound.empty()) {
        std::vector<float> samples;
        std::string error;
        if (engine::ToneSynth::Render(shotSound, engine::AudioClip::kFrequency, samples, error))
            shotClip_ = engine::AudioClip::Create(gameObject()->name() + " shot", 1, std::move(samples));
        else engine::Log::Error("EnemyAgent on " + gameObject()->name() + ": shotSound: " + error);
    }
    if (muzzleFlash) muzzleFlash->SetActive(false);
}

void EnemyAgent::Start() {
    started_ = true;
    // Cover points are collected once, here; one created later is not considered by this agent.
    if (engine::World* world = engine::World::current())
        for (CoverPoint* c : world->FindObjectsOfType<CoverPoint>()) covers_.emplace_back(c);
    Enter(route_.empty() ? AgentState::Idle : AgentState::Patrol);
}

// The home position is settled before ResetAgent, because a revived agent without a route goes
// idle and walks to home_.
void EnemyAgent::OnEnable() {
    // Carried elsewhere while asleep (a pooled enemy at its next spawn point): that is its post now.
    if (asleepSince_ && Vector3::Distance(*asleepSince_, transform()->position()) > 0.5f)
        home_ = transform()->position();
    asleepSince_.reset();
    if (dead_) ResetAgent();
    rig::Noise::Made().Add(this, &EnemyAgent::Hear);
}

void EnemyAgent::OnDisable() {
    asleepSince_ = transform()->position();
    rig::Noise::Made().Remove(this, &EnemyAgent::Hear);
    Leave();
}

// Null unless the surface still exists, has a crowd and is of the generation the handle was issued
// for. Callers must treat null as having no place in the crowd.
NavCrowd* EnemyAgent::Crowd() const {
    if (crowdHandle_ < 0) return nullptr;
    NavMeshSurface* s = surface_.get();
    return s && s->crowd() && s->generation() == generation_ ? s->crowd() : nullptr;
}

// Runs on each fixed step of a living agent, so one that could not be placed, or whose surface was
// replaced, gets in as soon as it can.
void EnemyAgent::Join() {
    // The level's surface went away or was baked again: the old handle means nothing now.
    if (crowdHandle_ >= 0 && !Crowd()) crowdHandle_ = -1;
    if (crowdHandle_ >= 0 || dead_) return;
    surface_ = NavMeshSurface::Find();
    if (!surface_) return;
    generation_ = surface_->generation();
    crowdHandle_ = surface_->crowd()->Add(transform()->position(), radius, height, walkSpeed);
    if (crowdHandle_ < 0) return; // off the mesh: stands still and tries again
    transform()->SetPosition(surface_->crowd()->Position(crowdHandle_));
    // Orders given while outside the crowd were only noted in goal_ and moving_; this passes the
    // last one on.
    if (moving_) MoveTo(goal_, walkSpeed);
}

// The handle is cleared even when its crowd is already gone, so the next Join adds the agent
// afresh.
void EnemyAgent::Leave() {
    if (NavCrowd* crowd = Crowd()) crowd->Remove(crowdHandle_);
    crowdHandle_ = -1;
}

void EnemyAgent::ResetAgent() {
    dead_ = false;
    health_ = startingHealth;
    detection_ = true;
    canTurn_ = true;
    sees_ = false;
    push_ = {};
    lastAttacker_ = nullptr;
    if (ragdollBody) ragdollBody->isKinematic = true;
    Animate("Dead", false);
    // Before Start the route's first order is left to Start. On a wake-up the agent has no crowd
    // place yet, so this order waits for Join.
    if (started_) Enter(route_.empty() ? AgentState::Idle : AgentState::Patrol);
}

void EnemyAgent::Activate(std::function<void()> deathAction) {
    for (const auto& c : gameObject()->components()) {
        if (auto* binder = dynamic_cast<DeathActionBinder*>(c.get())) {
            // The action has been moved into the first binder found, so the search must end here.
            binder->BindDeathAction(*this, std::move(deathAction));
            break;
        }
    }
    Activate();
}

void EnemyAgent::Activate() {
    if (health_ >= 1) detection_ = true;
}

void EnemyAgent::SetPatrolRoute(const std::vector<engine::Ref<engine::Transform>>& points) {
    patrolPoints = points;
    route_.clear();
    route_.reserve(points.size() + 1);
    for (const auto& p : points)
        if (p) route_.push_back(p->position());
    routeIndex_ = 0;
    // An agent that is alert, fighting or searching is not interrupted; it takes up the new route
    // when its search runs out.
    if (started_ && !dead_ && (state_ == AgentState::Idle || state_ == AgentState::Patrol))
        Enter(route_.empty() ? AgentState::Idle : AgentState::Patrol);
}

void EnemyAgent::SetDestination(Vector3 point) {
    canTurn_ = true;
    reached_ = false;
    // A route of one point makes Patrol stop on arrival and set reached_ instead of going on to a
    // next point.
    route_.assign(1, point);
    routeIndex_ = 0;
    home_ = point;
    MoveTo(point, walkSpeed);
    if (state_ != AgentState::Dead) {
        state_ = AgentState::Patrol;
        stateTime_ = 0;
    }
    Animate("Idle Active", false);
}

void EnemyAgent::TakeDamage(const rig::DamageHit& hit) {
    Damage(hit.amount, TargetType::None, hit.attacker, hit.ragdollForce, hit.critical);
}

void EnemyAgent::Damage(int32_t damage, TargetType, engine::Transform* attacker, int32_t ragdollForce, bool) {
    if (dead_) return;
    health_ -= damage;
    // Remembered so that a killing hit without an attacker is still credited to the last one
    // known.
    if (attacker) lastAttacker_ = attacker;
    Vector3 push;
    if (attacker) {
        push = transform()->position() - attacker->position();
        push.y = 0;
        // Level push away from the attacker, as long as the force: an offset of (3, 0, 4) with
        // force 50 gives (30, 0, 40).
        push = push.normalized() * static_cast<float>(ragdollForce);
    }
    if (health_ <= 0) {
        engine::Transform* killer = lastAttacker_.get();
        // Listeners run before Die, so isDead() is still false for them and the agent keeps its
        // place in the crowd.
        if (killReport_ && killer && killer->gameObject()->CompareTag("Untagged")) killReport_(*this);
        Killed(*this, killer);
        Die(push);
        return;
    }
    Trigger("Hit");
    // Shot from somewhere it cannot see: turn to look where it came from.
    if (!sees_ && attacker && state_ != AgentState::Attack && state_ != AgentState::Chase) {
        // Must be set before Enter, which sends an alert agent to goal_.
        goal_ = attacker->position();
        Enter(AgentState::Alert);
    }
}

void EnemyAgent::Die(Vector3 push) {
    // Set first so that Join cannot put the body back into the crowd; DeathEvent comes last, when
    // the dead state is complete.
    dead_ = true;
    detection_ = false;
    canTurn_ = false;
    sees_ = false;
    state_ = AgentState::Dead;
    stateTime_ = 0;
    moving_ = false;
    Leave();
    if (muzzleFlash) muzzleFlash->SetActive(false);
    Animate("Dead", true);
    if (ragdollBody) {
        ragdollBody->isKinematic = false;
        // A push of length 50 gains a lift of 15 here; without a ragdoll body it becomes a slide
        // starting at 0.5 m/s.
        ragdollBody->AddForce(push + Vector3::up() * push.magnitude() * 0.3f, engine::ForceMode::Impulse);
    } else {
        push_ = push * 0.01f; // metres per second of slide as the body falls
    }
    DeathEvent();
}

void EnemyAgent::Hear(Vector3 at, float reach, engine::Transform* maker) {
    if (dead_ || !detection_ || !isActiveAndEnabled()) return;
    // Fire raises its noise with this transform as the maker, so the agent's own shots come back
    // here and must be ignored.
    if (maker && IsPartOf(maker, transform())) return;
    const float d = Vector3::Distance(at, transform()->position());
    // Both limits apply: a shot carrying 40 m is not heard from 35 m by an agent with a hearing
    // radius of 30.
    if (d > reach || d > hearingRadius) return;
    if (state_ == AgentState::Attack || state_ == AgentState::Chase) return;
    if (state_ == AgentState::Alert) {
        if (Vector3::Distance(at, goal_) > 1) MoveTo(at, walkSpeed); // the latest noise leads
        return;
    }
    goal_ = at;
    Enter(AgentState::Alert);
}

Vector3 EnemyAgent::Eye() const { return transform()->position() + Vector3::up() * eyeHeight; }

// Aims one metre above the target's origin. Without a target it gives the world origin, so callers
// check target_ first.
Vector3 EnemyAgent::TargetPoint() const { return target_ ? target_->position() + Vector3::up() * 1.0f : Vector3{}; }

bool EnemyAgent::CanSee(Vector3 point, const engine::Transform* owner) const { return Sees(point, owner, sightAngle); }

bool EnemyAgent::Sees(Vector3 point, const engine::Transform* owner, float cone) const {
    const Vector3 eye = Eye();
    Vector3 to = point - eye;
    const float distance = to.magnitude();
    if (distance > sightRange) return false;
    // Also keeps the division below from meeting a zero length.
    if (distance < 1e-3f) return true;
    const Vector3 dir = to / distance;
    Vector3 flatDir = dir, forward = transform()->forward();
    flatDir.y = forward.y = 0;
    // The cone is tested on the level only: 120 degrees asks for a dot product of at least cos 60
    // = 0.5. A point straight above or below has no level direction and passes, as does everything
    // at 360.
    if (cone < 360 && flatDir.sqrMagnitude() > 1e-6f &&
        Vector3::Dot(forward.normalized(), flatDir.normalized()) < std::cos(cone * 0.5f * engine::Mathf::Deg2Rad))
        return false;
    // Past its own body parts, then whatever is hit first decides.
    Vector3 from = eye;
    // Each cast that lands on the agent itself restarts 2 cm behind the hit. After four such hits
    // the point counts as hidden, which bounds the cost.
    for (int i = 0; i < 4; ++i) {
        engine::RaycastHit hit;
        const float left = Vector3::Distance(from, point);
        if (!engine::Physics::Raycast(from, dir, hit, left, sightMask, engine::QueryTriggerInteraction::Ignore))
            return true;
        const engine::Transform* t = hit.collider ? hit.collider->transform() : nullptr;
        if (owner && IsPartOf(t, owner)) return true;
        if (!IsPartOf(t, transform())) return false;
        from = hit.point + dir * 0.02f;
    }
    return false;
}

void EnemyAgent::FindTarget() {
    if (target_) return;
    // Called once per look, hence the look interval as the step. The first call searches at once;
    // later ones search about every tenth look until a player is found.
    if ((findTime_ -= kPerceiveEvery) > 0) return;
    findTime_ = kFindTargetEvery;
    engine::World* world = engine::World::current();
    if (!world) return;
    engine::GameObject* found = nullptr;
    world->ForEachGameObject([&found](engine::GameObject& go) {
        if (!found && go.CompareTag("Player")) found = &go;
    });
    if (found) {
        target_ = found->transform();
        // Makes the first measured speed zero instead of a leap from an old position.
        targetLast_ = found->transform()->position();
    }
}

void EnemyAgent::Perceive(float dt) {
    perceiveTime_ -= dt;
    if (perceiveTime_ > 0) return;
    // Adding keeps the overshoot: at -0.02 the next look is due in 0.08 s, so the average rate
    // holds.
    perceiveTime_ += kPerceiveEvery;
    FindTarget();
    if (!target_ || !detection_ || !target_->gameObject()->activeInHierarchy()) {
        sees_ = false;
        return;
    }
    const Vector3 p = target_->position();
    // Half a metre between two looks is 5 m/s; Fire lowers its accuracy by this.
    targetSpeed_ = Flat(p - targetLast_) / kPerceiveEvery;
    targetLast_ = p;
    // Someone already fighting keeps track of the target all round, not only ahead.
    const bool fighting = state_ == AgentState::Attack || state_ == AgentState::Chase;
    sees_ = Sees(TargetPoint(), target_.get(), fighting ? 360.0f : sightAngle);
    if (sees_) {
        lastSeen_ = p;
        lookTime_ = 0;
    }
}

void EnemyAgent::Enter(AgentState next) {
    state_ = next;
    stateTime_ = 0;
    // Cover belongs to one stay in Attack; PickCover below has to find it again.
    hasCover_ = false;
    switch (next) {
    case AgentState::Idle:
        if (Vector3::Distance(transform()->position(), home_) > 0.5f) MoveTo(home_, walkSpeed);
        else StopMoving();
        break;
    case AgentState::Patrol:
        if (!route_.empty()) MoveTo(route_[static_cast<size_t>(routeIndex_) % route_.size()], walkSpeed);
        break;
    case AgentState::Alert: MoveTo(goal_, walkSpeed); break;
    case AgentState::Chase: MoveTo(lastSeen_, runSpeed); break;
    case AgentState::Attack:
        // Stopping comes first, since PickCover may order a run to cover that must stand.
        StopMoving();
        PickCover();
        break;
    case AgentState::Search: MoveTo(lastSeen_, walkSpeed); break;
    case AgentState::Dead: break;
    }
    Animate("Aim", next == AgentState::Attack);
}

void EnemyAgent::MoveTo(Vector3 goal, float speed) {
    goal_ = goal;
    moving_ = true;
    // The order is noted before the crowd is looked up, so that Join can repeat it later.
    reached_ = false;
    NavCrowd* crowd = Crowd();
    if (!crowd) return;
    crowd->SetSpeed(crowdHandle_, speed);
    if (!crowd->MoveTo(crowdHandle_, goal)) moving_ = false; // nowhere near the mesh: stay
}

void EnemyAgent::StopMoving() {
    moving_ = false;
    if (NavCrowd* crowd = Crowd()) crowd->Stop(crowdHandle_);
}

void EnemyAgent::PickCover() {
    if (!target_) return;
    const Vector3 at = transform()->position();
    // Starts at the reach and shrinks to the nearest point accepted, so farther ones are skipped
    // before the costlier ray cast. Points closer to the target than keepDistance are refused.
    float best = coverReach;
    for (const auto& ref : covers_) {
        const CoverPoint* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        const Vector3 p = c->transform()->position();
        const float d = Vector3::Distance(at, p);
        if (d >= best || Vector3::Distance(p, target_->position()) < keepDistance) continue;
        // A cover point that does not see the target is no place to shoot from.
        engine::RaycastHit hit;
        const Vector3 eye = p + Vector3::up() * eyeHeight;
        const Vector3 to = TargetPoint() - eye;
        if (engine::Physics::Raycast(eye, to.normalized(), hit, to.magnitude(), sightMask,
                                     engine::QueryTriggerInteraction::Ignore) &&
            !(hit.collider && IsPartOf(hit.collider->transform(), target_.get())))
            continue;
        best = d;
        cover_ = p;
        hasCover_ = true;
    }
    if (hasCover_) MoveTo(cover_, runSpeed);
}

// Needs a target; Think calls it only while sees_ is set. The roll alone decides the hit, with no
// ray from the muzzle.
void EnemyAgent::Fire(float distance) {
    // The floor avoids dividing by zero and caps the pause at 100 s.
    cooldown_ = 1.0f / std::max(0.01f, shotsPerSecond);
    ++shots_;
    if (playerAttackReport_ && target_ && target_->gameObject()->CompareTag("Player")) playerAttackReport_(*this);
    AttackLaunched(*this, target_.get());
    const Vector3 from = muzzle ? muzzle->position() : Eye();
    rig::Noise::Made()(from, shotNoiseRadius, transform());
    if (audioSource && shotClip_) audioSource->PlayOneShot(shotClip_.get());
    if (muzzleFlash) {
        muzzleFlash->SetActive(true);
        flashTime_ = muzzleFlashSeconds;
    }
    Trigger("Fire");
    // With the defaults, 10 m and 5 m/s give 0.85 - 0.15 - 0.30 = 0.40. The lower bound is held to
    // 1 because clamp needs it no higher than the upper one.
    const float chance = std::clamp(accuracy - accuracyLossPerMetre * distance - accuracyLossPerSpeed * targetSpeed_,
                                    std::min(minAccuracy, 1.0f), 1.0f);
    // The roll is drawn even when the chance is 1, but then it cannot miss.
    if (random_.value() >= chance && chance < 1) return; // missed
    if (rig::Damageable* d = rig::Explosion::FindDamageable(target_->gameObject())) {
        rig::DamageHit hit;
        hit.amount = damagePerShot;
        hit.attackerType = rig::AttackerType::AI;
        hit.attacker = transform();
        hit.source = this;
        hit.point = TargetPoint();
        d->TakeDamage(hit);
    }
}

void EnemyAgent::Think(float dt) {
    stateTime_ += dt;
    lookTime_ += dt;
    const float distance = target_ ? Vector3::Distance(transform()->position(), target_->position()) : 0;
    // The switch below already runs with the state entered here.
    if (sees_ && state_ != AgentState::Attack && state_ != AgentState::Chase)
        Enter(distance <= attackRange ? AgentState::Attack : AgentState::Chase);

    const NavCrowd* crowd = Crowd();
    const bool arrived = crowd ? crowd->Arrived(crowdHandle_) : !moving_;
    switch (state_) {
    case AgentState::Idle: break;
    case AgentState::Patrol:
        if (!arrived || route_.empty()) break;
        if (route_.size() == 1) {
            reached_ = true;
            moving_ = false;
            break;
        }
        if (stateTime_ < patrolWait) break;
        routeIndex_ = (routeIndex_ + 1) % static_cast<int>(route_.size());
        Enter(AgentState::Patrol);
        break;
    case AgentState::Alert:
        if (arrived) {
            // Search circles lastSeen_, so the place of the noise or shot takes that role.
            lastSeen_ = goal_;
            Enter(AgentState::Search);
        }
        break;
    case AgentState::Chase:
        if (sees_ && distance <= attackRange) {
            Enter(AgentState::Attack);
        } else if (sees_ && stateTime_ > 0.5f) {
            // While the target is in view the path is renewed about every half second, with
            // stateTime_ as the timer.
            MoveTo(lastSeen_, runSpeed);
            stateTime_ = 0;
        } else if (!sees_ && arrived) {
            Enter(AgentState::Search);
        }
        break;
    case AgentState::Attack:
        if (!sees_ && lookTime_ > kLoseAfter) {
            Enter(AgentState::Chase);
            break;
        }
        // The margin stops flicker at the edge: with a range of 20, attack starts at 20 m and is
        // given up only beyond 23.
        if (distance > attackRange * 1.15f) {
            Enter(AgentState::Chase);
            break;
        }
        // Without cover the agent backs off 3 m at a time, and a new step waits until the last is
        // done.
        if (!hasCover_ && distance < keepDistance && arrived && target_) {
            Vector3 away = transform()->position() - target_->position();
            away.y = 0;
            if (away.sqrMagnitude() > 1e-4f) MoveTo(transform()->position() + away.normalized() * 3, walkSpeed);
        } else if (!hasCover_ && arrived && moving_) {
            StopMoving();
        }
        cooldown_ -= dt;
        if (sees_ && cooldown_ <= 0) Fire(distance);
        break;
    case AgentState::Search:
        if (stateTime_ > searchSeconds) {
            Enter(route_.empty() ? AgentState::Idle : AgentState::Patrol);
        } else if (arrived) {
            const engine::Vector2 r = random_.insideUnitCircle() * searchRadius;
            // The circle's y becomes z: (0.6, -0.8) at radius 5 is 3 m along x and -4 m along z.
            MoveTo(lastSeen_ + Vector3{r.x, 0, r.y}, walkSpeed);
        }
        break;
    case AgentState::Dead: break;
    }
}

void EnemyAgent::Face(Vector3 direction, float dt) {
    direction.y = 0;
    // A direction this short, such as the velocity of a standing agent, keeps the present facing.
    if (!canTurn_ || direction.sqrMagnitude() < 1e-4f) return;
    const engine::Quaternion want = engine::Quaternion::LookRotation(direction.normalized());
    transform()->SetRotation(engine::Quaternion::RotateTowards(transform()->rotation(), want, turnSpeed * dt));
}

void EnemyAgent::Animate(std::string_view name, bool value) {
    if (animator && animator->HasParameter(name)) animator->SetBool(name, value);
}

void EnemyAgent::Trigger(std::string_view name) {
    if (animator && animator->HasParameter(name)) animator->SetTrigger(name);
}

void EnemyAgent::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    if (flashTime_ > 0 && (flashTime_ -= dt) <= 0 && muzzleFlash) muzzleFlash->SetActive(false);
    if (dead_) {
        if (push_.sqrMagnitude() > 1e-6f) {
            transform()->SetPosition(transform()->position() + push_ * dt);
            // Fades the slide: at a 0.02 s step 92% of the speed is left each time, so 0.5 m/s
            // carries the body about 0.125 m.
            push_ = push_ * std::max(0.0f, 1 - 4 * dt);
        }
        return;
    }
    Join();
    Perceive(dt);
    Think(dt);
    const NavCrowd* crowd = Crowd();
    if (!crowd) return;
    transform()->SetPosition(crowd->Position(crowdHandle_));
    const Vector3 v = crowd->Velocity(crowdHandle_);
    // In a fight the agent faces its target even when backing away or running to cover; otherwise
    // it looks where it walks.
    if ((state_ == AgentState::Attack || sees_) && target_) Face(target_->position() - transform()->position(), dt);
    else Face(v, dt);
}

void EnemyAgent::Update() {
    if (!animator || dead_) return;
    const NavCrowd* crowd = Crowd();
    const float speed = crowd ? Flat(crowd->Velocity(crowdHandle_)) : 0;
    if (animator->HasParameter("Speed")) animator->SetFloat("Speed", speed, 0.1f, engine::Time::deltaTime());
}

} // namespace kits::npc
