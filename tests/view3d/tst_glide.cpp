#include "view3d/Glide.h"
#include "view3d/ViewGlider.h"

#include <QtTest>

#include <cmath>
#include <memory>
#include <vector>

// The data-driven glide test carries views in its table.
Q_DECLARE_METATYPE(ViewState)

namespace {

struct Recorded
{
    std::vector<ViewState> steps;
    int pauses = 0;
    GlideOutcome outcome;
};

Recorded glide(const ViewState& from, const ViewState& to, int abandonAtStep = 0)
{
    Recorded r;
    r.outcome = runGlide(
        from, to, kGlideSteps,
        [&](const ViewState& s) {
            if (abandonAtStep && int(r.steps.size()) + 1 == abandonAtStep)
                return false;
            r.steps.push_back(s);
            return true;
        },
        [&] {
            ++r.pauses;
            return true;
        });
    return r;
}

bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}

// A figure that records what the glide does to it, on the UI thread.
class FakeFigure : public IFigureView
{
public:
    ViewState view{30, 45, -15, 1, 0};
    int highlight = 0;
    std::vector<ViewState> applied;
    std::vector<int> highlightAtStep;
    ViewState viewState() const override { return view; }
    void applyViewState(const ViewState& v) override
    {
        Q_ASSERT(QThread::currentThread() == qApp->thread());
        view = v;
        applied.push_back(v);
        highlightAtStep.push_back(highlight);
    }
    void setHighlightCode(int code) override { highlight = code; }
};

ViewRequest request(double tilt, double turn, double distance, double opacity, double lift,
                    int highlight)
{
    return {tilt, turn, distance, opacity, lift, highlight};
}

} // namespace

// The glide of the figure's view: its steps, where it stops, and how requests that come
// during a glide are handled.
class TestGlide : public QObject
{
    Q_OBJECT

private slots:
    void startTurn_data()
    {
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("start");
        QTest::newRow("350 to 0 goes from -10") << 350.0 << 0.0 << -10.0;
        QTest::newRow("45 to -90 stays") << 45.0 << -90.0 << 45.0;
        QTest::newRow("10 to 300 goes from 370") << 10.0 << 300.0 << 370.0;
        QTest::newRow("-90 to 180 goes from 270") << -90.0 << 180.0 << 270.0;
        QTest::newRow("equal distance keeps the turn") << 0.0 << 180.0 << 0.0;
    }

    void startTurn()
    {
        QFETCH(double, current);
        QFETCH(double, target);
        QFETCH(double, start);
        QCOMPARE(glideStartTurn(current, target), start);
    }

    // A turn of 90: 25 steps, 24 pauses, the last step exactly on the target.
    void fullRunEndsOnTarget()
    {
        const ViewState from{30, 0, -15, 1, 0};
        const ViewState to{90, 90, -20, 1, -0.9};
        const Recorded r = glide(from, to);
        QCOMPARE(int(r.steps.size()), kGlideSteps);
        QCOMPARE(r.pauses, kGlideSteps - 1);
        QCOMPARE(r.outcome.pauses, kGlideSteps - 1);
        QVERIFY(r.steps.back() == to);
        QVERIFY(near(r.steps[0].turn, 90.0 / 25));
        QVERIFY(near(r.steps[12].tilt, 30 + 60.0 * 13 / 25));
        QVERIFY(!r.outcome.abandoned);
    }

    // From (40, 0, -10, 0, 0) to (20, 0, -10, 1, 0): the tilt is within 1° after step 24,
    // but the building is still 0.04 short of opaque; the glide goes on to the target.
    void fadeInKeepsGlidingToTarget()
    {
        const Recorded r = glide({40, 0, -10, 0, 0}, {20, 0, -10, 1, 0});
        QCOMPARE(int(r.steps.size()), 25);
        QCOMPARE(r.pauses, 24);
        QVERIFY(near(r.steps[23].tilt, 20.8));
        QVERIFY(near(r.steps[23].opacity, 0.96));
        QVERIFY(r.steps.back() == (ViewState{20, 0, -10, 1, 0}));
    }

    void shortGlides_data()
    {
        QTest::addColumn<ViewState>("from");
        QTest::addColumn<ViewState>("to");
        QTest::addColumn<int>("steps");
        // Entering p after a turn that already matches: the fade alone is a full glide.
        QTest::newRow("opacity only")
            << ViewState{40, 0, -10, 1, 0} << ViewState{40, 0, -10, 0, 0} << 25;
        QTest::newRow("lift only")
            << ViewState{30, 90, -20, 1, 0} << ViewState{30, 90, -20, 1, -2.8} << 25;
        QTest::newRow("half a degree")
            << ViewState{30, 45, -15, 1, 0} << ViewState{30.5, 45, -15, 1, 0} << 1;
        QTest::newRow("already there")
            << ViewState{30, 45, -15, 1, 0} << ViewState{30, 45, -15, 1, 0} << 1;
        // D = 10: stops after the first step with D · (1 − i/25) < 1, i = 23.
        QTest::newRow("ten degrees")
            << ViewState{30, 45, -15, 1, 0} << ViewState{40, 45, -15, 1, 0} << 23;
    }

    void shortGlides()
    {
        QFETCH(ViewState, from);
        QFETCH(ViewState, to);
        QFETCH(int, steps);
        const Recorded r = glide(from, to);
        QCOMPARE(int(r.steps.size()), steps);
        QCOMPARE(r.pauses, steps - 1);
        QVERIFY(!stillGliding(r.steps.back(), to));
    }

    void abandonedRunStopsAtOnce()
    {
        const Recorded r = glide({30, 0, -15, 1, 0}, {90, 90, -20, 1, 0}, 4);
        QVERIFY(r.outcome.abandoned);
        QCOMPARE(int(r.steps.size()), 3);
        QCOMPARE(r.outcome.steps, 3);
    }

    // The real worker thread: every step is applied on the UI thread, and the run ends on
    // the target.
    void workerAppliesStepsOnUiThread()
    {
        FakeFigure figure;
        figure.view = {30, 350, -15, 1, 0};
        ViewGlider glider(figure);
        glider.setTiming(kGlideSteps, 1);
        QSignalSpy settled(&glider, &ViewGlider::settled);
        glider.animateViewTo(request(90, 0, -20, 1, 0, 0));
        QVERIFY(glider.isRunning());
        QVERIFY(settled.wait(5000));
        QVERIFY(!glider.isRunning());
        QCOMPARE(int(figure.applied.size()), 25);
        // The nearer way round: from -10 up to 0.
        QVERIFY(near(figure.applied.front().turn, -10 + 10.0 / 25));
        QVERIFY(figure.view == (ViewState{90, 0, -20, 1, 0}));
    }

    // Entering p and quickly tabbing on: the emphasis follows at once; the run under way
    // keeps its path, and then the figure glides on to the latest request's view.
    void requestDuringRunIsFollowedAfterwards()
    {
        FakeFigure figure;
        figure.view = {30, 45, -15, 1, 0};
        ViewGlider glider(figure);
        glider.setTiming(kGlideSteps, 5);
        QSignalSpy settled(&glider, &ViewGlider::settled);
        glider.animateViewTo(request(40, 0, -10, 0, 0, 20)); // p: fade out
        QTRY_VERIFY(figure.applied.size() >= 2);
        glider.animateViewTo(request(90, 90, -20, 1, 0, 4)); // b
        QCOMPARE(figure.highlight, 4);
        glider.animateViewTo(request(30, 90, -15, 1, 0, 12)); // h, the latest
        QCOMPARE(figure.highlight, 12);
        QVERIFY(settled.wait(10000));
        // The first run reached its own target before the glide went on.
        bool reachedP = false;
        for (const ViewState& s : figure.applied)
            reachedP = reachedP || s == ViewState{40, 0, -10, 0, 0};
        QVERIFY(reachedP);
        QVERIFY(figure.view == (ViewState{30, 90, -15, 1, 0}));
        QCOMPARE(figure.highlight, 12);
        QCOMPARE(settled.count(), 1);
    }

    // A dropped request for the view the run ends on starts no second glide.
    void droppedRequestForSameViewIsNotFollowed()
    {
        FakeFigure figure;
        ViewGlider glider(figure);
        glider.setTiming(kGlideSteps, 1);
        QSignalSpy settled(&glider, &ViewGlider::settled);
        glider.animateViewTo(request(90, 0, -20, 1, 0, 0));
        glider.animateViewTo(request(90, 0, -20, 1, 0, 0));
        QVERIFY(settled.wait(5000));
        QCOMPARE(int(figure.applied.size()), 25);
    }

    // Closing the window during a glide: the owner stops the run, and no step reaches
    // the figure once it is gone.
    void stoppingMidRunLeavesNoStepBehind()
    {
        auto figure = std::make_unique<FakeFigure>();
        auto glider = std::make_unique<ViewGlider>(*figure);
        glider->setTiming(kGlideSteps, 20);
        glider->animateViewTo(request(90, 90, -20, 1, 0, 4));
        QTRY_VERIFY(figure->applied.size() >= 3);
        glider.reset();
        const std::size_t applied = figure->applied.size();
        QVERIFY(applied < 25);
        figure.reset();
        QTest::qWait(100); // queued steps, if any, must not reach the destroyed figure
    }

    void stopKeepsTheView()
    {
        FakeFigure figure;
        ViewGlider glider(figure);
        glider.setTiming(kGlideSteps, 10);
        glider.animateViewTo(request(90, 90, -20, 1, 0, 4));
        QTRY_VERIFY(figure.applied.size() >= 2);
        glider.stop();
        QVERIFY(!glider.isRunning());
        const ViewState where = figure.view;
        QTest::qWait(60);
        QVERIFY(figure.view == where);
    }
};

QTEST_GUILESS_MAIN(TestGlide)
#include "tst_glide.moc"
