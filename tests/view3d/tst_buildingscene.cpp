/*
 * Builds the figure's list of primitives for a building kind, an emphasised element code and an
 * opacity, and checks it as plain data, with no window or OpenGL. Most tests call sceneOf, then
 * pick primitives by role, code or label text and check their colours, counts and positions. The
 * alphas follow two rules: the building fades with the opacity, while the portal frames grow
 * clearer as the building fades. The last tests feed drag, wheel and size numbers to the view_nav
 * functions, which work on plain values as well.
 */
#include "view3d/BuildingScene.h"
#include "view3d/ViewState.h"

#include "support/TestHelpers.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// The highlight is an element code, such as 4 for b, 15 for F, 20 for p and 21 for the roof angle.
// The rows named "nothing emphasised" pass 22.
std::vector<ScenePrimitive> sceneOf(BuildingKind kind, int highlight, double opacity)
{
    return buildBuildingScene({kind, highlight, opacity});
}

// The count is cast to int so that it can be compared directly with int literals in QCOMPARE.
int countRole(const std::vector<ScenePrimitive>& s, PrimitiveRole role)
{
    return int(std::count_if(s.begin(), s.end(),
                             [role](const ScenePrimitive& p) { return p.role == role; }));
}

// A set keeps a text once however many places it is drawn at, so comparing it tells which texts
// occur, not how often or in which order.
std::set<std::string> labelTexts(const std::vector<ScenePrimitive>& s)
{
    std::set<std::string> out;
    for (const ScenePrimitive& p : s)
        if (p.kind == PrimitiveKind::Label)
            out.insert(p.text);
    return out;
}

// Gives the first label whose text matches exactly, trailing space included ("E " is not "E"), or
// null when there is none. The pointer leads into the given vector, so callers keep the scene in a
// named variable for as long as they use the result.
const ScenePrimitive* findLabel(const std::vector<ScenePrimitive>& s, const std::string& text)
{
    for (const ScenePrimitive& p : s)
        if (p.kind == PrimitiveKind::Label && p.text == text)
            return &p;
    return nullptr;
}

// The failure text for checks made inside a loop, where the expression alone would not tell which
// primitive failed.
QString describe(const ScenePrimitive& p)
{
    return QStringLiteral("code %1 text '%2' alpha %3")
        .arg(p.code)
        .arg(QString::fromStdString(p.text))
        .arg(p.colour.a);
}

} // namespace

// Lets a BuildingKind travel through the QVariant cells of the _data() rows. The macro specialises
// a Qt template, so it stands at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(BuildingKind)

// The figure's primitives: what is drawn, in which colour and how transparent.
class TestBuildingScene : public QObject
{
    Q_OBJECT

private slots:
    // The expected alphas are emphasis times opacity, the emphasis being 1 for the chosen element,
    // 0.2 for the others, and 0.1 for all when nothing is chosen. So F at opacity 0.5 gives 1 ·
    // 0.5 = 0.5 and leaves the others 0.2 · 0.5 = 0.1.
    void emphasisAlphas_data()
    {
        QTest::addColumn<BuildingKind>("kind");
        QTest::addColumn<int>("highlight");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("emphasised");
        QTest::addColumn<double>("others");
        QTest::newRow("nothing emphasised, gable")
            << BuildingKind::Gable << 22 << 1.0 << 0.1 << 0.1;
        QTest::newRow("nothing emphasised, half faded")
            << BuildingKind::MonoPitch << 22 << 0.5 << 0.05 << 0.05;
        QTest::newRow("b on a gable shed") << BuildingKind::Gable << 4 << 1.0 << 1.0 << 0.2;
        QTest::newRow("b on an arch shed") << BuildingKind::Arch << 4 << 1.0 << 1.0 << 0.2;
        QTest::newRow("b on the multi-storey building")
            << BuildingKind::MultiStorey << 4 << 1.0 << 1.0 << 0.2;
        QTest::newRow("F on a mono-pitch shed, half faded")
            << BuildingKind::MonoPitch << 15 << 0.5 << 0.5 << 0.1;
    }

    // Every label and dimension line of an element is black at emphasis · opacity.
    void emphasisAlphas()
    {
        QFETCH(BuildingKind, kind);
        QFETCH(int, highlight);
        QFETCH(double, opacity);
        QFETCH(double, emphasised);
        QFETCH(double, others);
        const auto scene = sceneOf(kind, highlight, opacity);
        int seen = 0;
        for (const ScenePrimitive& p : scene) {
            if (p.role != PrimitiveRole::Element)
                continue;
            ++seen;
            const double want = p.code == highlight ? emphasised : others;
            // The expected value is a rounded product, so a tiny tolerance is used instead of
            // equality.
            QVERIFY2(std::fabs(p.colour.a - want) < 1e-12, qPrintable(describe(p)));
            // QCOMPARE on doubles is relative, so against 0.0 it passes only for an exact zero.
            QCOMPARE(p.colour.r + p.colour.g + p.colour.b, 0.0);
        }
        // Without this a scene that holds no element at all would pass, as the loop would check
        // nothing.
        QVERIFY(seen > 0);
        // Some element must carry the chosen code; otherwise the emphasised column would never
        // have been compared.
        if (highlight != kNoEmphasis) {
            QVERIFY(std::any_of(scene.begin(), scene.end(), [&](const ScenePrimitive& p) {
                return p.role == PrimitiveRole::Element && p.code == highlight;
            }));
        }
    }

    void fadedOutShowsPortalFrames_data()
    {
        QTest::addColumn<BuildingKind>("kind");
        QTest::newRow("gable") << BuildingKind::Gable;
        QTest::newRow("mono-pitch") << BuildingKind::MonoPitch;
        QTest::newRow("arch") << BuildingKind::Arch;
    }

    // Entering p fades the building out: no face, no label of the building, only the
    // seven portal frames and the p dimension, fully black.
    void fadedOutShowsPortalFrames()
    {
        QFETCH(BuildingKind, kind);
        // Code 20 is p. At opacity 0 the frames reach their full alpha, 1 · (1 - 0) = 1.
        const auto scene = sceneOf(kind, 20, 0);
        QCOMPARE(countRole(scene, PrimitiveRole::Face), 0);
        QCOMPARE(countRole(scene, PrimitiveRole::Element), 0);
        int frames = 0;
        for (const ScenePrimitive& p : scene) {
            if (p.role != PrimitiveRole::Portal)
                continue;
            QCOMPARE(p.colour.a, 1.0);
            QCOMPARE(p.code, 20);
            // Only line strips count as frames. Other primitives with the Portal role get the
            // alpha and code checks above and nothing more.
            if (p.kind == PrimitiveKind::LineStrip) {
                ++frames;
                // A frame stands across the building at one X, from ground to ground.
                QCOMPARE(p.points.front().y, 0.0);
                QCOMPARE(p.points.back().y, 0.0);
                for (const Vec3& v : p.points)
                    QCOMPARE(v.x, p.points.front().x);
            }
        }
        QCOMPARE(frames, 7);
        QVERIFY(findLabel(scene, "p"));
        // Comparing the whole set also proves that no label of the building is left over.
        QCOMPARE(labelTexts(scene), (std::set<std::string>{"p", "Vento 0°", "Vento 90°"}));
        // Ground and wind arrows stay.
        QCOMPARE(countRole(scene, PrimitiveRole::Ground), 1);
        // Two arrowheads and two labels.
        QCOMPARE(countRole(scene, PrimitiveRole::Wind), 4);
    }

    void opaqueHidesPortalFrames_data()
    {
        QTest::addColumn<BuildingKind>("kind");
        QTest::addColumn<int>("highlight");
        QTest::newRow("gable, p") << BuildingKind::Gable << 20;
        QTest::newRow("arch, p") << BuildingKind::Arch << 20;
        QTest::newRow("mono-pitch, nothing") << BuildingKind::MonoPitch << 22;
    }

    // A frame's alpha is its emphasis times (1 - opacity), which is 0 for an opaque building, so
    // no frame may appear even with p emphasised.
    void opaqueHidesPortalFrames()
    {
        QFETCH(BuildingKind, kind);
        QFETCH(int, highlight);
        const auto scene = sceneOf(kind, highlight, 1);
        QCOMPARE(countRole(scene, PrimitiveRole::Portal), 0);
        for (const ScenePrimitive& p : scene)
            if (p.role == PrimitiveRole::Face)
                QCOMPARE(p.colour.a, 1.0);
    }

    // A half-faded building with p emphasised: frames at alpha 0.5, the rest at 0.5 · 0.2.
    void portalFramesNeedClearEmphasis()
    {
        auto scene = sceneOf(BuildingKind::Gable, 20, 0.5);
        // The loop below would pass on an empty selection, so the frames must first be shown to
        // exist.
        QVERIFY(countRole(scene, PrimitiveRole::Portal) > 0);
        for (const ScenePrimitive& p : scene)
            if (p.role == PrimitiveRole::Portal)
                QCOMPARE(p.colour.a, 0.5);
        // Not emphasised, the frames would be faint (0.2 · 1) and are not drawn at all.
        scene = sceneOf(BuildingKind::Gable, 0, 0);
        QCOMPARE(countRole(scene, PrimitiveRole::Portal), 0);
    }

    // The codes include ones this building has no label for, such as 13, 20 and 21. Emphasising
    // those must neither add a label nor remove one.
    void multiStoreyShowsOnlyItsLabels_data()
    {
        QTest::addColumn<int>("highlight");
        for (int code : {0, 1, 4, 12, 13, 14, 19, 20, 21, 22})
            QTest::addRow("code %d", code) << code;
    }

    void multiStoreyShowsOnlyItsLabels()
    {
        QFETCH(int, highlight);
        const auto scene = sceneOf(BuildingKind::MultiStorey, highlight, 1);
        QCOMPARE(labelTexts(scene),
                 (std::set<std::string>{"h", "a", "b", "Vento 0°", "Vento 90°"}));
        QCOMPARE(countRole(scene, PrimitiveRole::Portal), 0);
        // The box: two long sides, two ends and the roof, then its edges.
        int quads = 0;
        // The edges share the Face role but are not polygons, so the kind is tested too.
        for (const ScenePrimitive& p : scene)
            if (p.role == PrimitiveRole::Face && p.kind == PrimitiveKind::Polygon)
                ++quads;
        QCOMPARE(quads, 5);
    }

    void archHasNoRoofAngle()
    {
        const auto scene = sceneOf(BuildingKind::Arch, 21, 1);
        // Both label texts must be missing, and the loop below extends this to every primitive of
        // code 21, the arc included.
        QVERIFY(!findLabel(scene, "O"));
        QVERIFY(!findLabel(scene, "_"));
        for (const ScenePrimitive& p : scene)
            QVERIFY(p.code != 21);
        // The sheds with straight slopes show it, emphasised.
        for (BuildingKind kind : {BuildingKind::Gable, BuildingKind::MonoPitch}) {
            const auto withAngle = sceneOf(kind, 21, 1);
            const ScenePrimitive* sign = findLabel(withAngle, "O");
            QVERIFY(sign);
            QCOMPARE(sign->colour.a, 1.0);
            QCOMPARE(sign->scale, 0.5);
        }
    }

    // The arc of θ runs from -5° to 31° (gable) or 19° (mono-pitch) around the eave.
    void roofAngleArc_data()
    {
        QTest::addColumn<BuildingKind>("kind");
        QTest::addColumn<int>("arcEnd");
        QTest::newRow("gable") << BuildingKind::Gable << 31;
        QTest::newRow("mono-pitch") << BuildingKind::MonoPitch << 19;
    }

    void roofAngleArc()
    {
        QFETCH(BuildingKind, kind);
        QFETCH(int, arcEnd);
        const auto scene = sceneOf(kind, 21, 1);
        auto arc = std::find_if(scene.begin(), scene.end(), [](const ScenePrimitive& p) {
            return p.code == 21 && p.kind == PrimitiveKind::LineStrip;
        });
        QVERIFY(arc != scene.end());
        // One point for each degree, both ends included: from -5 to 31 that is 31 + 5 + 1 = 37
        // points, and to 19 it is 25.
        QCOMPARE(int(arc->points.size()), arcEnd + 6);
        // The arc has radius 1 around y = 2, z = -2, in the plane x = -3.01. For the gable it ends
        // at y = 2 + sin 31° ≈ 2.515 and z = -2 + cos 31° ≈ -1.143.
        const Vec3 last = arc->points.back();
        const double r = arcEnd * M_PI / 180;
        QCOMPARE(last.x, -3.01);
        QZB_COMPARE_NEAR(last.y, (2 + std::sin(r)), 1e-12);
        QZB_COMPARE_NEAR(last.z, (-2 + std::cos(r)), 1e-12);
    }

    void roofLabelsPerKind_data()
    {
        QTest::addColumn<BuildingKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("rotations"); // 1: -64° about X; 2: 180° about Y, then that
        QTest::newRow("gable E") << BuildingKind::Gable << "E " << 2.51 << 1;
        QTest::newRow("gable J") << BuildingKind::Gable << "J " << 2.51 << 2;
        QTest::newRow("mono-pitch I") << BuildingKind::MonoPitch << "I " << 2.76 << 2;
        QTest::newRow("mono-pitch G") << BuildingKind::MonoPitch << "G " << 2.26 << 2;
        QTest::newRow("arch F") << BuildingKind::Arch << "F " << 2.8 << 1;
        QTest::newRow("arch H") << BuildingKind::Arch << "H " << 2.8 << 2;
    }

    void roofLabelsPerKind()
    {
        QFETCH(BuildingKind, kind);
        QFETCH(QString, text);
        QFETCH(double, height);
        QFETCH(int, rotations);
        const auto scene = sceneOf(kind, 22, 1);
        const ScenePrimitive* l = findLabel(scene, text.toStdString());
        QVERIFY(l);
        QCOMPARE(l->at.y, height);
        QCOMPARE(int(l->rotations.size()), rotations);
        // The tilt is the last rotation in either case, so back() finds it whether or not a turn
        // about Y comes first.
        QCOMPARE(l->rotations.back().angle, -64.0);
        QCOMPARE(l->rotations.back().axis.x, 1.0);
        if (rotations == 2) {
            QCOMPARE(l->rotations.front().angle, 180.0);
            QCOMPARE(l->rotations.front().axis.y, 1.0);
        }
    }

    // The first primitives: the ground and the two wind arrowheads; the last: the wind
    // labels in blue.
    void groundAndWind()
    {
        // The order of the list is part of what is checked here, so primitives are reached by
        // index. The size check keeps those indexes within the vector.
        const auto scene = sceneOf(BuildingKind::Gable, 0, 1);
        QVERIFY(scene.size() > 5);
        const ScenePrimitive& ground = scene[0];
        QCOMPARE(ground.role, PrimitiveRole::Ground);
        QCOMPARE(ground.colour.g, 0.5);
        QCOMPARE(ground.colour.a, 1.0);
        QCOMPARE(ground.points.front().x, 6.0);
        QCOMPARE(ground.points.front().z, 5.0);
        QCOMPARE(scene[1].role, PrimitiveRole::Wind);
        QCOMPARE(scene[1].points[1].x, -7.0);
        QCOMPARE(scene[2].points[1].z, 6.0);
        const ScenePrimitive& last = scene.back();
        QCOMPARE(last.text, std::string("Vento 90°"));
        QCOMPARE(last.colour.b, 0.8);
        QCOMPARE(last.at.z, 9.0);
    }

    // The shed's walls: three greys along A and B, two along C and D, each at opacity.
    void shedWallColours()
    {
        const auto scene = sceneOf(BuildingKind::Gable, 0, 0.75);
        std::vector<double> greys;
        // Keeps the grey polygons in the order they are drawn. Coloured faces fail r == g and
        // white ones fail r < 1.
        for (const ScenePrimitive& p : scene)
            if (p.role == PrimitiveRole::Face && p.kind == PrimitiveKind::Polygon &&
                p.colour.r == p.colour.g && p.colour.r < 1)
                greys.push_back(p.colour.r);
        // Vectors are compared element by element with ==, so both the order and the exact doubles
        // count. Each of the five greys appears on two polygons in a row.
        QCOMPARE(greys, (std::vector<double>{0.5, 0.5, 0.6, 0.6, 0.7, 0.7, 0.8, 0.8, 0.9, 0.9}));
        for (const ScenePrimitive& p : scene)
            if (p.role == PrimitiveRole::Face)
                QCOMPARE(p.colour.a, 0.75);
    }

    // Nothing of the building is drawn when it is invisible and p is not emphasised.
    void invisibleBuildingKeepsGroundAndWind()
    {
        // An opacity just above 0 already counts as invisible, so the building is left out rather
        // than drawn very faintly.
        const auto scene = sceneOf(BuildingKind::Arch, 22, 0.005);
        // The two counts add up to the whole list only if no primitive has another role.
        QCOMPARE(int(scene.size()),
                 countRole(scene, PrimitiveRole::Ground) + countRole(scene, PrimitiveRole::Wind));
    }

    void mouseAndWheel()
    {
        // A drag down by the whole panel height adds 360° to the tilt, held at 90.
        QCOMPARE(view_nav::draggedTilt(30, 400, 400), 90.0);
        // 30 - 360 = -330 is held at the lower limit, 6.
        QCOMPARE(view_nav::draggedTilt(30, -400, 400), 6.0);
        // 20 of 400 pixels is a twentieth of 360°, so 30 + 18 = 48.
        QCOMPARE(view_nav::draggedTilt(30, 20, 400), 48.0);
        // A drag right by the whole width turns once round, back to 45.
        QCOMPARE(view_nav::draggedTurn(45, 600, 600), 45.0);
        // A quarter of the width to the left is -90°, and 45 - 90 = -45 is brought back into the
        // circle as 315.
        QCOMPARE(view_nav::draggedTurn(45, -150, 600), 315.0);
        // A panel of no width leaves the turn as it was; there is no width to divide by.
        QCOMPARE(view_nav::draggedTurn(45, 0, 0), 45.0);
        QCOMPARE(view_nav::draggedLift(0, 20), 2.0);

        double d = -15;
        // Each notch of -120 divides the distance by 0.97, which takes -15 to about -20.34 after
        // ten.
        for (int i = 0; i < 10; ++i)
            d = view_nav::wheelDistance(d, -120);
        QVERIFY2(std::fabs(d - (-15 / std::pow(0.97, 10))) < 1e-9, qPrintable(QString::number(d)));
        QZB_COMPARE_NEAR(d, (-20.34), 0.01);
        // The limit of -30 is reached after 13 of these notches; the others show that it holds.
        for (int i = 0; i < 20; ++i)
            d = view_nav::wheelDistance(d, -120);
        QCOMPARE(d, -30.0);
        for (int i = 0; i < 60; ++i)
            d = view_nav::wheelDistance(d, 120);
        QCOMPARE(d, -6.0);
    }

    void aspectRatio()
    {
        QCOMPARE(view_nav::aspectRatio(400, 200), 2.0);
        // A height of 0 acts as 1, so the ratio stays finite.
        QCOMPARE(view_nav::aspectRatio(300, 0), 300.0);
    }
};

// No application object is made, which is enough for tests that use neither windows nor an event
// loop.
QTEST_APPLESS_MAIN(TestBuildingScene)
#include "tst_buildingscene.moc"
