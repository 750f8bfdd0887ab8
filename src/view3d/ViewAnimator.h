#pragma once

#include "view3d/Glide.h"

#include <functional>
#include <memory>
#include <thread>

// One glide of the figure's view on a worker thread. The worker only computes the steps
// and pauses; each step is handed to the UI thread (the thread that made the animator)
// through its event loop, and the worker waits until it has been applied there. The run
// starts at once.
//
// Unlike a free-running thread that clears its owner's pointer as its last act, this one
// belongs to its owner: destroying it (or abandon()) stops the run at the next step or
// pause and joins the thread, so no step can reach a frame that is going away.
class ViewAnimator
{
public:
    using ApplyStep = std::function<void(const ViewState&)>;
    using Finished = std::function<void(const GlideOutcome&)>;

    // `apply` and `finished` run on the UI thread; `finished` only for a run that was
    // not abandoned. Neither may destroy the animator (defer that to the event loop).
    ViewAnimator(ApplyStep apply, Finished finished, int steps, int delayMs, const ViewState& start,
                 const ViewState& target);
    ~ViewAnimator();

    ViewAnimator(const ViewAnimator&) = delete;
    ViewAnimator& operator=(const ViewAnimator&) = delete;

    // Stops the run and waits for the worker. Call on the UI thread.
    void abandon();

    const ViewState& target() const { return m_target; }

private:
    class Receiver;
    struct Handoff;

    ViewState m_target;
    std::shared_ptr<Handoff> m_handoff;
    std::unique_ptr<Receiver> m_receiver;
    std::thread m_thread;
};
