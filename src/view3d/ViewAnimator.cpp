#include "view3d/ViewAnimator.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace {
const QEvent::Type kStepEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kFinishedEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
} // namespace

// What the worker and the UI thread share, always under the mutex. The worker only posts
// plain events to wake the UI thread; the values themselves travel here.
struct ViewAnimator::Handoff
{
    std::mutex mutex;
    std::condition_variable changed;
    bool abandoned = false;
    std::optional<ViewState> step; // handed over, not yet applied
    std::optional<GlideOutcome> outcome;
};

// Lives on the UI thread and applies what the worker handed over.
class ViewAnimator::Receiver : public QObject
{
public:
    Receiver(std::shared_ptr<Handoff> h, ApplyStep apply, Finished finished)
        : m_h(std::move(h)), m_apply(std::move(apply)), m_finished(std::move(finished))
    {
    }

    bool event(QEvent* e) override
    {
        // The worker makes and posts its events while it holds the mutex. Taking the mutex
        // before the event is read orders the two also for ThreadSanitizer, which cannot see
        // the lock inside Qt's (uninstrumented) event queue.
        std::unique_lock<std::mutex> lock(m_h->mutex);
        const QEvent::Type type = e->type();
        if (type == kStepEvent) {
            if (m_h->abandoned)
                return true;
            const std::optional<ViewState> step = m_h->step;
            lock.unlock();
            if (step)
                m_apply(*step);
            lock.lock();
            m_h->step.reset();
            lock.unlock();
            m_h->changed.notify_all();
            return true;
        }
        if (type == kFinishedEvent) {
            if (m_h->abandoned)
                return true;
            const std::optional<GlideOutcome> outcome = m_h->outcome;
            lock.unlock();
            if (outcome)
                m_finished(*outcome);
            return true;
        }
        lock.unlock();
        return QObject::event(e);
    }

private:
    std::shared_ptr<Handoff> m_h;
    ApplyStep m_apply;
    Finished m_finished;
};

ViewAnimator::ViewAnimator(ApplyStep apply, Finished finished, int steps, int delayMs,
                           const ViewState& start, const ViewState& target)
    : m_target(target), m_handoff(std::make_shared<Handoff>()),
      m_receiver(std::make_unique<Receiver>(m_handoff, std::move(apply), std::move(finished)))
{
    // The worker gets the shared state and the receiver's address only; the receiver
    // outlives the worker (it is destroyed after the join).
    m_thread = std::thread([h = m_handoff, ui = m_receiver.get(), steps, delayMs, start, target] {
        auto applyOnUi = [&](const ViewState& step) {
            std::unique_lock<std::mutex> lock(h->mutex);
            if (h->abandoned)
                return false;
            h->step = step;
            QCoreApplication::postEvent(ui, new QEvent(kStepEvent));
            h->changed.wait(lock, [&] { return h->abandoned || !h->step; });
            return !h->abandoned;
        };
        auto pause = [&] {
            std::unique_lock<std::mutex> lock(h->mutex);
            return !h->changed.wait_for(lock, std::chrono::milliseconds(delayMs),
                                        [&] { return h->abandoned; });
        };
        const GlideOutcome outcome = runGlide(start, target, steps, applyOnUi, pause);
        std::lock_guard<std::mutex> lock(h->mutex);
        if (outcome.abandoned || h->abandoned)
            return;
        h->outcome = outcome;
        QCoreApplication::postEvent(ui, new QEvent(kFinishedEvent));
    });
}

ViewAnimator::~ViewAnimator()
{
    abandon();
}

void ViewAnimator::abandon()
{
    {
        std::lock_guard<std::mutex> lock(m_handoff->mutex);
        m_handoff->abandoned = true;
        m_handoff->step.reset();
    }
    m_handoff->changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}
