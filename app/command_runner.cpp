/*
 * Runs one piece of work at a time on a worker thread and relays its status text, progress and
 * outcome to the runner's thread through queued calls. The worker's progress object reads a shared
 * cancel flag, so a cancel surfaces as ECancelled thrown inside the work. When the work ends,
 * Finish runs on the runner's thread: it joins the worker, runs the completion if nothing failed,
 * clears the running state, hands any failure to onFailure and then emits finished. CancelAndWait,
 * which the destructor also calls, sets the flag and blocks until the worker ends.
 */
#include "app/command_runner.h"

#include "engine/errors.h"
#include "front/work_counter.h"

#include <QThread>

namespace {

// The progress bar needs no more than this; more frequent posts would only fill the queue.
constexpr std::chrono::milliseconds kProgressInterval{50};

class TPostingProgress : public TCommandProgress {
public:
    explicit TPostingProgress(TCommandRunner& runner, const std::atomic<bool>& cancel)
        : FRunner(runner), FCancel(cancel), FWork(kProgressInterval) {}

    void SetStatusText(const std::string& text) override
    {
        // Captures the runner's address and not this object, which lives on the worker's stack and
        // may be gone when the queued call runs.
        TCommandRunner* runner = &FRunner;
        QMetaObject::invokeMethod(
            runner, [runner, text = QString::fromStdString(text)] { emit runner->statusText(text); },
            Qt::QueuedConnection);
    }

    // No messages are pumped here; the call serves only as a point where the work can be
    // cancelled.
    void ProcessPendingMessages() override { CheckCancelled(); }

    void CheckCancelled() override
    {
        // Relaxed order: the flag carries no other data with it, only whether to stop.
        if (FCancel.load(std::memory_order_relaxed))
            throw ECancelled();
    }

    void WorkDone(std::int64_t rows, std::int64_t total) override
    {
        // When Add returns false the rows are only counted and nothing is posted; the counter was
        // built with kProgressInterval.
        if (!FWork.Add(rows, total))
            return;
        TCommandRunner* runner = &FRunner;
        const qint64 done = FWork.Done();
        const qint64 all = FWork.Total();
        QMetaObject::invokeMethod(
            runner, [runner, done, all] { emit runner->workProgress(done, all); },
            Qt::QueuedConnection);
    }

private:
    TCommandRunner& FRunner;
    const std::atomic<bool>& FCancel;
    TWorkCounter FWork;
};

} // namespace

TCommandRunner::TCommandRunner(QObject* parent) : QObject(parent) {}

TCommandRunner::~TCommandRunner()
{
    CancelAndWait();
}

void TCommandRunner::CancelAndWait()
{
    FCancel = true;
    if (FWorker)
        FWorker->wait();
}

bool TCommandRunner::Start(TWork work, TFailureHandler onFailure)
{
    // A second Start while one run is going is refused with false and is not queued.
    if (FRunning)
        return false;
    FRunning = true;
    // Reset before the thread starts; otherwise a cancel left over from an earlier run would stop
    // this one at its first check.
    FCancel = false;
    FWorker.reset(QThread::create([this, work = std::move(work), onFailure = std::move(onFailure)] {
        TPostingProgress progress(*this, FCancel);
        TCompletion completion;
        std::exception_ptr failure;
        try {
            // Every exception, ECancelled included, is caught on the worker and carried to Finish
            // as an exception_ptr.
            completion = work(progress);
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(
            this, [this, completion, failure, onFailure] { Finish(completion, failure, onFailure); },
            Qt::QueuedConnection);
    }));
    // Emitted before the thread starts, so listeners see the running state before any queued
    // progress arrives.
    emit runningChanged(true);
    FWorker->start();
    return true;
}

void TCommandRunner::Finish(const TCompletion& completion, std::exception_ptr failure,
                            const TFailureHandler& onFailure)
{
    // The queued call is posted by the thread's last statements, so the wait is short; joining
    // first means the QThread is not destroyed while it runs.
    FWorker->wait();
    FWorker.reset();
    if (!failure && completion) {
        try {
            completion();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // The run has ended before a box tells why: no busy bar stays animating behind it.
    FRunning = false;
    emit runningChanged(false);
    if (failure)
        onFailure(failure);
    emit finished();
}
