#pragma once
// Long work off the window's thread, one piece at a time: a newer piece replaces one not yet
// finished, which is asked to stop and whose result is dropped. Results come back on the
// window's thread, where the grid and the display pass live.

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

namespace crescent {

// What a piece of work is told: whether it is to stop, and where to say how far it is.
class JobWatch {
public:
    bool stopped() const { return stop_->load(std::memory_order_relaxed); }
    // `done` 0..1; the job's progressed signal follows each whole tenth.
    void report(double done) const { report_(done); }

private:
    friend class LatestJob;
    JobWatch(std::shared_ptr<std::atomic<bool>> stop, std::function<void(double)> report)
        : stop_(std::move(stop)), report_(std::move(report))
    {
    }
    std::shared_ptr<std::atomic<bool>> stop_;
    std::function<void(double)> report_;
};

class LatestJob : public QObject {
    Q_OBJECT
public:
    explicit LatestJob(QObject* parent = nullptr);
    ~LatestJob() override;  // stops the current piece and waits for it

    // Runs `work` on the worker thread; `done` with its result here, unless another piece
    // started or cancel() came first. `work` must not throw.
    template <typename Result>
    void start(std::function<Result(const JobWatch&)> work, std::function<void(Result)> done)
    {
        auto result = std::make_shared<Result>();
        run([work = std::move(work), result](const JobWatch& watch) { *result = work(watch); },
            [done = std::move(done), result] { done(std::move(*result)); });
    }
    void cancel();
    bool busy() const { return busy_; }

signals:
    // Tenths of the current piece done, 1..10.
    void progressed(int tenths);

private:
    void run(std::function<void(const JobWatch&)> work, std::function<void()> done);

    unsigned long long generation_ = 0;  // the current piece's; only this thread touches it
    std::shared_ptr<std::atomic<bool>> stop_;
    bool busy_ = false;
    QThreadPool pool_;  // last, so it is waited for before the rest goes
};

}  // namespace crescent
