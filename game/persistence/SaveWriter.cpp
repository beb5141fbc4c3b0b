#include "game/persistence/SaveWriter.h"

#include <pthread.h>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/World.h"
#include "game/core/RunReset.h"
#include "game/persistence/SaveFiles.h"

namespace game {
namespace {

struct Job {
    std::uint64_t number = 0;
    std::string path;
    std::vector<std::uint8_t> bytes;
    SaveWriter::Done done;
    bool keepResult = false; // a caller waits for this very write
};

class Writer {
public:
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    std::uint64_t Enqueue(Job job) {
        std::uint64_t number;
        {
            std::lock_guard lock(mutex_);
            number = job.number = ++queued_;
            ++pending_[job.path];
            lastOf_[job.path] = number;
            jobs_.push_back(std::move(job));
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_all();
        return number;
    }

    bool WaitForResult(std::uint64_t number) {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return written_ >= number; });
        auto found = results_.find(number);
        bool ok = found != results_.end() && found->second;
        if (found != results_.end()) results_.erase(found);
        return ok;
    }

    void WaitFor(const std::string& path) {
        std::unique_lock lock(mutex_);
        auto last = lastOf_.find(path);
        if (last == lastOf_.end()) return;
        const std::uint64_t number = last->second;
        finished_.wait(lock, [&] { return written_ >= number; });
    }

    void WaitForAll() {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return written_ >= queued_; });
    }

    std::vector<std::pair<SaveWriter::Done, bool>> TakeCompletions() {
        std::lock_guard lock(mutex_);
        return std::exchange(completions_, {});
    }

    std::size_t Pending() {
        std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(queued_ - written_);
    }

    // After fork the child has no writer thread; the parent writes what was queued before.
    void LockForFork() { mutex_.lock(); }
    void UnlockAfterFork() { mutex_.unlock(); }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return; // stopping, and nothing left to write
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            const bool ok = SaveFiles::WriteAtomically(job.path, job.bytes);
            job.bytes = {};
            lock.lock();
            if (job.keepResult) results_[job.number] = ok;
            if (job.done) {
                completions_.emplace_back(std::move(job.done), ok);
                // Posted before the job counts as done: whoever sees nothing pending finds the outcome
                // already on its way to the main thread, due in the next frame.
                lock.unlock();
                engine::World::PostToMainThread([] { SaveWriter::RunCompletions(); });
                lock.lock();
            }
            written_ = job.number;
            if (--pending_[job.path] == 0) {
                pending_.erase(job.path);
                lastOf_.erase(job.path);
            }
            finished_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;     // a job was queued, or the writer stops
    std::condition_variable finished_; // a job was written
    std::deque<Job> jobs_;
    std::uint64_t queued_ = 0;  // number of the last job queued
    std::uint64_t written_ = 0; // number of the last job done (jobs finish in order)
    std::map<std::string, int> pending_;
    std::map<std::string, std::uint64_t> lastOf_;
    std::map<std::uint64_t, bool> results_;
    std::vector<std::pair<SaveWriter::Done, bool>> completions_;
    bool stopping_ = false;
    std::thread thread_;
};

// Destroyed at exit, which drains the queue first: a save handed over is never lost by quitting.
struct Holder {
    std::mutex mutex;
    Writer* writer = nullptr;
    ~Holder() { delete writer; }
};

Holder& TheHolder() {
    static Holder holder;
    return holder;
}

void ForkPrepare() {
    Holder& h = TheHolder();
    h.mutex.lock();
    if (h.writer) h.writer->LockForFork();
}
void ForkParent() {
    Holder& h = TheHolder();
    if (h.writer) h.writer->UnlockAfterFork();
    h.mutex.unlock();
}
void ForkChild() {
    // The writer's thread did not come along; its object is left behind, never destroyed or used.
    Holder& h = TheHolder();
    h.writer = nullptr;
    h.mutex.unlock();
}

Writer& TheWriter() {
    Holder& h = TheHolder();
    static const bool forkHandlers = [] { return ::pthread_atfork(ForkPrepare, ForkParent, ForkChild) == 0; }();
    (void)forkHandlers;
    std::lock_guard lock(h.mutex);
    if (!h.writer) h.writer = new Writer();
    return *h.writer;
}

// A new run starts with every earlier save on the disk.
const RunReset::Registration kWaitOnReset{[](void*) { SaveWriter::WaitForAll(); }};

} // namespace

void SaveWriter::Enqueue(std::string path, std::vector<std::uint8_t> bytes, Done done) {
    TheWriter().Enqueue(Job{0, std::move(path), std::move(bytes), std::move(done), false});
}

bool SaveWriter::WriteAndWait(std::string path, std::vector<std::uint8_t> bytes) {
    Writer& writer = TheWriter();
    return writer.WaitForResult(writer.Enqueue(Job{0, std::move(path), std::move(bytes), {}, true}));
}

void SaveWriter::WaitFor(const std::string& path) { TheWriter().WaitFor(path); }

void SaveWriter::WaitForAll() {
    TheWriter().WaitForAll();
    RunCompletions();
}

void SaveWriter::RunCompletions() {
    for (auto& [done, ok] : TheWriter().TakeCompletions()) done(ok);
}

std::size_t SaveWriter::Pending() { return TheWriter().Pending(); }

} // namespace game
