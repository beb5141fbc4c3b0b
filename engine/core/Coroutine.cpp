/*
 * Drives timed routines, which are C++20 coroutines, from the World. Each started routine has a
 * heap-allocated entry in routines_, where the awaiters record what it waits for. StartRoutine
 * runs it to its first wait, ResumeRoutines continues it once a wait is over, and FinishRoutine
 * destroys it when it has ended or been stopped. Finished routines leave null slots, so indices
 * hold during a pass, until CompactRoutines drops them.
 */
#include "engine/core/Coroutine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

#include <exception>

namespace engine {

void detail::RoutineEntry::WaitFor(WaitKind kind, double untilTime) {
    wait = kind;
    until = untilTime;
    // ResumeRoutines wants a later frame than this one, so even WaitForSeconds(0) lasts into the
    // next frame; the fixed-step pass ignores it.
    frame = Time::frameCount();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A nested routine passes control straight back to the one awaiting it. After an exception
    // done is already set, so the outer routines stay suspended and control returns to Resume.
    if (p.continuation && p.entry && !p.entry->done) {
        p.entry->current = p.continuation;
        return p.continuation;
    }
    if (p.entry) p.entry->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("timed routine failed: ") + e.what());
    } catch (...) {
        Log::Error("timed routine failed");
    }
    failed = true;
    if (entry) entry->done = true; // the whole routine ends, nested ones included
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    h.promise().entry->WaitFor(detail::WaitKind::GameTime, Time::timeAsDouble() + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    h.promise().entry->WaitFor(detail::WaitKind::RealTime, Time::unscaledTimeAsDouble() + seconds);
}

// ---- scheduling (World) ----------------------------------------------------------------------

Coroutine World::StartRoutine(Component* owner, Routine routine) {
    if (!routine) return {};
    if (!owner || owner->IsDestroyed() || !owner->gameObject()->activeInHierarchy()) {
        Log::Error("a timed routine cannot start on inactive or destroyed " +
                   (owner ? owner->gameObject()->name() : std::string("(none)")));
        return {};
    }
    auto entry = std::make_unique<detail::RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->owner = owner;
    Routine::Handle h = routine.Release();
    h.promise().entry = entry.get();
    entry->root = h;
    entry->current = h;
    detail::RoutineEntry& e = *entry;
    // Listed before its first run, so that the routine can already be found by id or owner. The
    // reference e survives growth of routines_, since the entry itself does not move.
    routines_.push_back(std::move(entry));
    // Copied now because Resume may free the entry.
    const Coroutine id{e.id};
    Resume(e);
    return id;
}

void World::Resume(detail::RoutineEntry& e) {
    e.wait = detail::WaitKind::None;
    e.running = true;
    e.current.resume();
    e.running = false;
    if (e.done || e.stopRequested) FinishRoutine(e);
}

void World::FinishRoutine(detail::RoutineEntry& e) {
    if (e.running) {
        e.stopRequested = true; // ends when it next waits
        return;
    }
    for (auto& slot : routines_)
        if (slot.get() == &e) {
            // Taken first because reset frees the entry. The slot is emptied before destroy, so
            // destructors of the routine's locals no longer find it there.
            std::coroutine_handle<> root = e.root;
            slot.reset();
            routinesDirty_ = true;
            root.destroy();
            return;
        }
}

void World::StopRoutine(Coroutine c) {
    if (!c) return;
    for (auto& slot : routines_)
        if (slot && slot->id == c.id) {
            FinishRoutine(*slot);
            return;
        }
}

void World::StopRoutines(Component* owner) {
    // By index, with the size read anew, because destroying a routine runs destructors that may
    // add to routines_.
    for (size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i] && routines_[i]->owner == owner) FinishRoutine(*routines_[i]);
}

void World::ResumeRoutines(bool fixedStep) {
    using detail::WaitKind;
    const size_t n = routines_.size(); // routines started now wait for their own first resume
    const uint64_t frame = Time::frameCount();
    for (size_t i = 0; i < n; ++i) {
        detail::RoutineEntry* e = routines_[i].get();
        if (!e || e->done || e->running) continue;
        bool ready = false;
        if (fixedStep) {
            ready = e->wait == WaitKind::FixedStep;
        } else if (frame > e->frame) {
            switch (e->wait) {
            case WaitKind::NextFrame: ready = true; break;
            // For a 0.5 s wait begun at time 2.0, until is 2.5, and the first later frame at or
            // past 2.5 resumes it.
            case WaitKind::GameTime: ready = Time::timeAsDouble() >= e->until; break;
            case WaitKind::RealTime: ready = Time::unscaledTimeAsDouble() >= e->until; break;
            case WaitKind::Until: ready = e->pred(e->predContext) == e->predWanted; break;
            default: break;
            }
        }
        if (ready) Resume(*e);
    }
    if (routinesDirty_) CompactRoutines();
}

void World::CompactRoutines() {
    routines_.erase(std::remove(routines_.begin(), routines_.end(), nullptr), routines_.end());
    routinesDirty_ = false;
}

size_t World::routineCount() const {
    size_t n = 0;
    for (auto& e : routines_)
        if (e && !e->done) ++n;
    return n;
}

} // namespace engine
