// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A printer port's calls into the system on a thread of their own, for
// calls that can block without bound (the Windows spooler waits minutes
// for a stalled print service; a write to a device that is offline never
// returns). The caller waits for each call as a PortWait allows: until its
// limit, asking the host every tenth of a second whether to end. A call
// not done by then is left to finish on its own, and the worker with it:
// a port whose call was left behind makes no further calls.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/printing/port_wait.h"

namespace taxameter {

class PortWorker {
public:
    PortWorker() : shared_(std::make_shared<Shared>()) {
        thread_ = std::thread([shared = shared_] { work(*shared); });
    }
    ~PortWorker() {
        bool busy = false;
        {
            const std::lock_guard lock(shared_->mutex);
            shared_->stopping = true;
            busy = shared_->busy;
        }
        shared_->changed.notify_all();
        // A call still running is not waited for.
        if (busy) {
            thread_.detach();
        } else {
            thread_.join();
        }
    }
    PortWorker(const PortWorker&) = delete;
    PortWorker& operator=(const PortWorker&) = delete;

    // Runs `call` on the worker; true when it returned within the wait.
    // `call` must own (or share) everything it touches, since it may
    // outlive the caller's wait.
    bool run(std::function<void()> call, PortWait& wait) {
        std::unique_lock lock(shared_->mutex);
        if (shared_->busy) return false;  // an earlier call was left behind
        shared_->call = std::move(call);
        shared_->busy = true;
        shared_->changed.notify_all();
        while (shared_->busy) {
            lock.unlock();
            const bool goOn = wait.goOn();
            lock.lock();
            if (!shared_->busy) break;
            if (!goOn) return false;
            shared_->changed.wait_for(lock, std::chrono::milliseconds(wait.sliceMilliseconds()),
                                      [this] { return !shared_->busy; });
        }
        return true;
    }

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        std::function<void()> call;
        bool busy = false;
        bool stopping = false;
    };

    static void work(Shared& shared) {
        std::unique_lock lock(shared.mutex);
        for (;;) {
            shared.changed.wait(lock, [&shared] { return shared.stopping || shared.busy; });
            if (!shared.busy) return;
            std::function<void()> call = std::move(shared.call);
            lock.unlock();
            call();
            lock.lock();
            shared.busy = false;
            shared.changed.notify_all();
        }
    }

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace taxameter
