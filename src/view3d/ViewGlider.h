#pragma once

#include "core/WindAnalysis.h"
#include "view3d/ViewAnimator.h"
#include "view3d/ViewState.h"

#include <QObject>

#include <memory>
#include <optional>

// What the glide needs of the figure (the frame, or a fake in tests). UI thread only.
class IFigureView
{
public:
    virtual ~IFigureView() = default;
    virtual ViewState viewState() const = 0;
    virtual void applyViewState(const ViewState& view) = 0;
    virtual void setHighlightCode(int code) = 0;
};

// Glides the figure towards the views the dimensions page asks for, one run at a time.
// Every request changes the emphasis at once. A request that arrives while a run is under
// way is kept (only the latest), and when the run ends the figure glides on to it if it
// is elsewhere, so the view always ends where the last request wanted it.
class ViewGlider : public QObject
{
    Q_OBJECT

public:
    explicit ViewGlider(IFigureView& figure, QObject* parent = nullptr);
    ~ViewGlider() override;

    void setTiming(int steps, int delayMs);

    void animateViewTo(const ViewRequest& request);

    bool isRunning() const { return m_run != nullptr; }
    // Ends a run under way (before the figure goes away); the view stays where it is.
    void stop();

signals:
    // A run ended on its own (not stopped) and no follow-on run started.
    void settled();

private:
    void start(const ViewState& target);
    void runEnded();

    IFigureView& m_figure;
    int m_steps = kGlideSteps;
    int m_delayMs = kGlideStepDelayMs;
    std::unique_ptr<ViewAnimator> m_run;
    std::unique_ptr<ViewAnimator> m_ended; // a finished run, destroyed from the event loop
    std::optional<ViewState> m_dropped;    // the latest request that came during a run
};
