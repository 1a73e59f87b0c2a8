#include "ui/latestjob.h"

#include <algorithm>
#include <cmath>

namespace crescent {

LatestJob::LatestJob(QObject* parent) : QObject(parent)
{
    // One worker: a replaced piece stops within a row or two, and the next waits for it
    // rather than reading the file beside it.
    pool_.setMaxThreadCount(1);
}

LatestJob::~LatestJob()
{
    cancel();
    pool_.waitForDone();
}

void LatestJob::cancel()
{
    ++generation_;
    if (stop_)
        stop_->store(true, std::memory_order_relaxed);
    stop_.reset();
    busy_ = false;
}

void LatestJob::run(std::function<void(const JobWatch&)> work, std::function<void()> done)
{
    cancel();
    const unsigned long long generation = generation_;
    stop_ = std::make_shared<std::atomic<bool>>(false);
    busy_ = true;
    auto tenths = std::make_shared<int>(0);  // touched by the worker alone
    JobWatch watch(stop_, [this, generation, tenths](double part) {
        const int reached = int(std::floor(std::clamp(part, 0.0, 1.0) * 10));
        if (reached <= *tenths)
            return;
        *tenths = reached;
        QMetaObject::invokeMethod(this, [this, generation, reached] {
            if (generation == generation_)
                emit progressed(reached);
        }, Qt::QueuedConnection);
    });
    pool_.start([this, generation, watch = std::move(watch), work = std::move(work), done = std::move(done)]() mutable {
        bool finished = true;
        try {
            work(watch);
        } catch (...) {
            finished = false;  // work is to catch what it throws; a stray throw drops its result
        }
        if (watch.stopped())
            return;
        QMetaObject::invokeMethod(this, [this, generation, finished, done = std::move(done)] {
            if (generation != generation_)
                return;
            busy_ = false;
            stop_.reset();
            if (finished)
                done();
        }, Qt::QueuedConnection);
    });
}

}  // namespace crescent
