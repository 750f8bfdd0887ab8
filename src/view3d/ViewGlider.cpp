/*
 * Turns view requests into successive ViewAnimator runs on the figure. A request starts a run or,
 * during one, replaces the waiting target; runEnded then starts the next run or emits settled.
 */
#include "view3d/ViewGlider.h"

#include <QMetaObject>

namespace {
ViewState targetOf(const ViewRequest& r)
{
    return {r.tilt, r.turn, r.distance, r.opacity, r.lift};
}
} // namespace

ViewGlider::ViewGlider(IFigureView& figure, QObject* parent) : QObject(parent), m_figure(figure) {}

ViewGlider::~ViewGlider()
{
    stop();
}

void ViewGlider::setTiming(int steps, int delayMs)
{
    // A run under way keeps its own timing, since start() hands these over by value.
    m_steps = steps;
    m_delayMs = delayMs;
}

void ViewGlider::animateViewTo(const ViewRequest& request)
{
    if (m_run)
        m_dropped = targetOf(request);
    else
        start(targetOf(request));
    m_figure.setHighlightCode(request.highlight);
}

void ViewGlider::start(const ViewState& target)
{
    ViewState from = m_figure.viewState();
    from.turn = glideStartTurn(from.turn, target.turn);
    m_run = std::make_unique<ViewAnimator>(
        [this](const ViewState& step) { m_figure.applyViewState(step); },
        [this](const GlideOutcome&) { runEnded(); }, m_steps, m_delayMs, from, target);
}

void ViewGlider::runEnded()
{
    // Called by the run itself: it is put aside and destroyed once its call returned.
    m_ended = std::move(m_run);
    // With this object as context, the queued call is dropped if the glider is destroyed first;
    // after stop() it finds m_ended already null.
    QMetaObject::invokeMethod(
        this, [this] { m_ended.reset(); }, Qt::QueuedConnection);
    if (m_dropped) {
        const ViewState next = *m_dropped;
        m_dropped.reset();
        if (stillGliding(m_figure.viewState(), next)) {
            start(next);
            return;
        }
    }
    emit settled();
}

void ViewGlider::stop()
{
    m_dropped.reset();
    m_ended.reset();
    if (m_run) {
        m_run->abandon();
        m_run.reset();
    }
}
