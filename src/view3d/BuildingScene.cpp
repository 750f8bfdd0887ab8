/*
 * Turns a building kind, a highlighted element code and an opacity into a flat list of coloured
 * shapes and labels at fixed coordinates. A one-shot builder appends the ground and wind arrows
 * first, then the walls, roof and marks that depend on the kind, and last the marks shared by the
 * kinds. The helpers for faces, elements and portal frames drop what is too faint before it
 * reaches the list. List order matters, because the painter blends each primitive over what is
 * already drawn. X runs along the building, Y up and Z across it.
 */
#include "view3d/BuildingScene.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

constexpr double kVisible = 0.01;       // fainter than this is not drawn
// Emphasis of a code that is not highlighted is at most 0.2, so for an opacity from 0 to 1 this
// limit hides the frames unless code 20 is highlighted. Then 1 - opacity must exceed 0.21: at
// opacity 0.5 they show with alpha 0.5, at 0.9 the remaining 0.1 is too little.
constexpr double kPortalVisible = 0.21; // the portal frames show only when clearly wanted
constexpr double kPi = 3.14159265358979323846;

const Rgba kBlack{0, 0, 0, 1};
const Rgba kWhite{1, 1, 1, 1};
const Rgba kWindBlue{0.3, 0.4, 0.8, 1};

const Vec3 kAxisX{1, 0, 0};
const Vec3 kAxisY{0, 1, 0};
const Vec3 kAxisZ{0, 0, 1};

using Rotations = std::vector<LabelRotation>;

// The arch's profile across the building as (Z, Y).
constexpr std::array<std::pair<double, double>, 7> kArchProfile = {{
    {-2, 2},
    {-1.5, 2.5},
    {-0.75, 2.885},
    {0, 3},
    {0.75, 2.885},
    {1.5, 2.5},
    {2, 2},
}};

class SceneBuilder
{
public:
    explicit SceneBuilder(const FigureContent& c) : m_c(c) {}

    // Call once per builder: the list is moved out at the end, so a second call would append to a
    // moved-from vector.
    std::vector<ScenePrimitive> build()
    {
        ground();
        windArrows();
        switch (m_c.kind) {
        case BuildingKind::MultiStorey:
            multiStorey();
            break;
        case BuildingKind::Gable:
        case BuildingKind::MonoPitch:
        case BuildingKind::Arch:
            shedWalls();
            if (m_c.kind == BuildingKind::Gable)
                gableRoof();
            else if (m_c.kind == BuildingKind::MonoPitch)
                monoPitchRoof();
            else
                archRoof();
            break;
        }
        lastForEveryKind();
        return std::move(m_out);
    }

private:
    // Faces (and the building's own edges) take the opacity as alpha.
    bool facesShown() const { return m_c.opacity > kVisible; }

    void add(ScenePrimitive p) { m_out.push_back(std::move(p)); }

    // The alpha in `rgb` is ignored and replaced by the opacity, so edges drawn through here fade
    // together with the walls.
    void face(PrimitiveKind kind, const Rgba& rgb, std::vector<Vec3> points)
    {
        if (!facesShown())
            return;
        ScenePrimitive p;
        p.kind = kind;
        p.role = PrimitiveRole::Face;
        p.colour = {rgb.r, rgb.g, rgb.b, m_c.opacity};
        p.points = std::move(points);
        add(std::move(p));
    }

    void polygon(const Rgba& rgb, std::vector<Vec3> points)
    {
        face(PrimitiveKind::Polygon, rgb, std::move(points));
    }

    // One filled quad lying at height y.
    void fillQuadAtY(const Rgba& rgb, double x1, double z1, double x2, double z2, double y,
                     PrimitiveRole role)
    {
        ScenePrimitive p;
        p.kind = PrimitiveKind::Polygon;
        p.role = role;
        p.colour = rgb;
        p.points = {{x2, y, z2}, {x1, y, z2}, {x1, y, z1}, {x2, y, z1}};
        add(std::move(p));
    }

    void fillQuadAtX(const Rgba& rgb, double z1, double y1, double z2, double y2, double x)
    {
        polygon(rgb, {{x, y2, z2}, {x, y2, z1}, {x, y1, z1}, {x, y1, z2}});
    }

    // Height y1 belongs to z1 and y2 to z2, which lets one helper make three shapes. Equal z gives
    // an upright wall, equal y a flat roof, and otherwise a slope: y 2 to 3 with z 2 to 0 rises
    // from the eave to the ridge.
    void fillQuadAlongX(const Rgba& rgb, double x1, double y1, double x2, double y2, double z1,
                        double z2)
    {
        polygon(rgb, {{x2, y2, z2}, {x1, y2, z2}, {x1, y1, z1}, {x2, y1, z1}});
    }

    // Alpha of element `code`, or a negative value when it is too faint to draw.
    double elementAlpha(int code) const
    {
        // Emphasis and opacity multiply: at opacity 0.5 the highlighted element gets 0.5 and the
        // others 0.1. At opacity 0.04 the others come to 0.008, below the limit, and are left out
        // although the faces still show.
        const double e = emphasisOf(code, m_c.highlight) * m_c.opacity;
        return e > kVisible ? e : -1;
    }

    double portalAlpha() const
    {
        const double e = emphasisOf(20, m_c.highlight) * (1 - m_c.opacity);
        return e > kPortalVisible ? e : -1;
    }

    void lines(PrimitiveKind kind, PrimitiveRole role, int code, double alpha,
               std::vector<Vec3> points)
    {
        ScenePrimitive p;
        p.kind = kind;
        p.role = role;
        p.code = code;
        p.colour = {0, 0, 0, alpha};
        p.points = std::move(points);
        add(std::move(p));
    }

    void label(PrimitiveRole role, int code, const Rgba& colour, const char* text, Vec3 at,
               Rotations rotations = {}, double scale = 1)
    {
        ScenePrimitive p;
        p.kind = PrimitiveKind::Label;
        p.role = role;
        p.code = code;
        p.colour = colour;
        p.text = text;
        p.at = at;
        p.scale = scale;
        p.rotations = std::move(rotations);
        add(std::move(p));
    }

    // A dimension or zone: its lines (segments) and its label, all at one alpha.
    void element(int code, std::vector<Vec3> segments, const char* text, Vec3 at,
                 Rotations rotations = {}, double scale = 1)
    {
        // One alpha decides for lines and label together, so neither appears without the other.
        // Wall and roof zones pass no segments and come out as a label alone.
        const double alpha = elementAlpha(code);
        if (alpha < 0)
            return;
        if (!segments.empty())
            lines(PrimitiveKind::Segments, PrimitiveRole::Element, code, alpha,
                  std::move(segments));
        label(PrimitiveRole::Element, code, {0, 0, 0, alpha}, text, at, std::move(rotations),
              scale);
    }

    void ground() { fillQuadAtY({0, 0.5, 0, 1}, -6, -5, 6, 5, 0, PrimitiveRole::Ground); }

    void windArrows()
    {
        // The loop variable is a copy because the elements of an initializer list are const and
        // could not be moved from. The tips are the middle points: the first arrow points along
        // +X, the second along -Z, both towards the building.
        for (std::vector<Vec3> tri : {std::vector<Vec3>{{-9, 0, -1}, {-7, 0, 0}, {-9, 0, 1}},
                                      std::vector<Vec3>{{-1, 0, 8}, {0, 0, 6}, {1, 0, 8}}}) {
            ScenePrimitive p;
            p.kind = PrimitiveKind::Polygon;
            p.role = PrimitiveRole::Wind;
            p.colour = kWindBlue;
            p.points = std::move(tri);
            add(std::move(p));
        }
    }

    void multiStorey()
    {
        const Rgba side{0.6, 0.6, 0.6, 1};
        fillQuadAlongX(side, -3, 0, 3, 8, 2, 2);
        fillQuadAlongX(side, -3, 0, 3, 8, -2, -2);
        const Rgba end{0.8, 0.8, 0.8, 1};
        fillQuadAtX(end, -2, 0, 2, 8, 3);
        fillQuadAtX(end, -2, 0, 2, 8, -3);
        fillQuadAlongX({0.7, 0.4, 0.4, 1}, -3, 8, 3, 8, -2, 2);
        // Edges stand 0.01 off the faces; at exactly the same depth the depth test would let line
        // and face break through each other.
        for (double z : {2.01, -2.01})
            face(PrimitiveKind::LineStrip, kBlack,
                 {{-3, 8.01, z}, {-3, 0.01, z}, {3, 0.01, z}, {3, 8.01, z}, {-3, 8.01, z}});
        face(PrimitiveKind::Segments, kBlack,
             {{-3, 8.01, 2.01},
              {-3, 8.01, -2.01},
              {3, 8.01, 2.01},
              {3, 8.01, -2.01},
              {-3, 0.01, 2.01},
              {-3, 0.01, -2.01},
              {3, 0.01, 2.01},
              {3, 0.01, -2.01}});
        // Points are taken in pairs: an extension line at the foot, the dimension line at Z -4,
        // and an extension line at the top. The dimension line overshoots by 0.2 at both ends,
        // from -0.2 to 8.2 for a height of 8, so that the lines cross.
        element(12,
                {{-3, 0.01, -2},
                 {-3, 0.01, -4.2},
                 {-3, -0.2, -4},
                 {-3, 8.2, -4},
                 {-3, 8, -2},
                 {-3, 8, -4.2}},
                "h", {-3, 3.8, -3.8}, {{-90, kAxisY}});
    }

    void shedWalls()
    {
        // The runs along X match the zones labelled below: 1.5, 1.5 and 3 units long. Changing one
        // means moving the label centres (-2.25, -0.75, 1.5) and the splits in roofRuns() too.
        const std::array<std::pair<double, double>, 3> runs = {{{-3, -1.5}, {-1.5, 0}, {0, 3}}};
        const std::array<double, 3> greys = {0.5, 0.6, 0.7};
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const Rgba grey{greys[i], greys[i], greys[i], 1};
            for (double z : {2.0, -2.0})
                fillQuadAlongX(grey, runs[i].first, 0, runs[i].second, 2, z, z);
        }
        for (double x : {3.0, -3.0})
            fillQuadAtX({0.8, 0.8, 0.8, 1}, -2, 0, 0, 2, x);
        for (double x : {3.0, -3.0})
            fillQuadAtX({0.9, 0.9, 0.9, 1}, 0, 0, 2, 2, x);
        // The strip is left open at the top: the long eave edges come from the roof outline, and a
        // closed strip would draw them twice and darken them when translucent.
        for (double z : {2.01, -2.01})
            face(PrimitiveKind::LineStrip, kBlack,
                 {{-3, 2.01, z}, {-3, 0.01, z}, {3, 0.01, z}, {3, 2.01, z}});
        std::vector<Vec3> edges;
        for (double x : {-3.01, 3.01}) {
            edges.insert(edges.end(), {{x, 2.01, 2.01}, {x, 2.01, -2.01}});
            edges.insert(edges.end(), {{x, 0.01, -2.01}, {x, 0.01, 2.01}});
        }
        face(PrimitiveKind::Segments, kBlack, std::move(edges));

        element(12,
                {{-3, 0.01, -2},
                 {-3, 0.01, -4.2},
                 {-3, -0.2, -4},
                 {-3, 2.2, -4},
                 {-3, 2, -2},
                 {-3, 2, -4.2}},
                "h", {-3, 0.8, -3.8}, {{-90, kAxisY}});
        element(1, {}, "A1", {-2.25, 1, 2.01});
        element(2, {}, "A2", {-0.75, 1, 2.01});
        element(3, {}, "A3", {1.5, 1, 2.01});
        // The half-turn about Y makes these labels read from behind the building; without it they
        // would appear mirrored there.
        element(5, {}, "B1", {-2.25, 1, -2.01}, {{180, kAxisY}});
        element(6, {}, "B2", {-0.75, 1, -2.01}, {{180, kAxisY}});
        element(7, {}, "B3", {1.5, 1, -2.01}, {{180, kAxisY}});
        element(8, {}, "C1", {-3.01, 1, 1}, {{-90, kAxisY}});
        element(9, {}, "C2", {-3.01, 1, -1}, {{-90, kAxisY}});
        element(10, {}, "D1", {3.01, 1, 1}, {{90, kAxisY}});
        element(11, {}, "D2", {3.01, 1, -1}, {{90, kAxisY}});
    }

    // Roof faces of the sheds: three shades over the three runs along X.
    void roofRuns(double y1, double y2, double z1, double z2)
    {
        fillQuadAlongX({0.7, 0.4, 0.4, 1}, -3, y1, -1.5, y2, z1, z2);
        fillQuadAlongX({0.8, 0.5, 0.5, 1}, -1.5, y1, 0, y2, z1, z2);
        fillQuadAlongX({0.9, 0.6, 0.6, 1}, 0, y1, 3, y2, z1, z2);
    }

    void gableRoof()
    {
        roofRuns(2, 3, 2, 0);
        roofRuns(2, 3, -2, 0);
        polygon(kWhite, {{-3, 2, -2}, {-3, 3, 0}, {-3, 2, 2}});
        polygon(kWhite, {{3, 2, 2}, {3, 3, 0}, {3, 2, -2}});
        // One strip covers the ridge, both eaves and the four sloping edges without going over any
        // of them twice.
        face(PrimitiveKind::LineStrip, kBlack,
             {{-3, 3.01, 0},
              {3, 3.01, 0},
              {3, 2.01, 2},
              {-3, 2.01, 2},
              {-3, 3.01, 0},
              {-3, 2.01, -2},
              {3, 2.01, -2},
              {3, 3.01, 0}});
        // Text stands upright before rotation, so -64° about X leaves it 26° from the horizontal.
        // That fits the slope, which rises 1 over 2, about 26.6°. At Z 1.01 the roof is 2.495
        // high, so a label height of 2.51 keeps the text centre just above it.
        const Rotations tilted = {{-64, kAxisX}};
        const Rotations back = {{180, kAxisY}, {-64, kAxisX}};
        roofRise(0);
        roofAngle(31);
        roofZonesFront(2.51, tilted);
        roofZonesBack(2.51, back);
        portalFrames();
    }

    void monoPitchRoof()
    {
        roofRuns(2, 3, -2, 2);
        polygon(kWhite, {{-3, 2, -2}, {-3, 3, 2}, {-3, 2, 2}});
        polygon(kWhite, {{3, 2, 2}, {3, 3, 2}, {3, 2, -2}});
        // Closes the upright strip between the front wall, which ends at height 2, and the high
        // roof edge at 3.
        fillQuadAlongX(kWhite, -3, 2, 3, 3, 2, 2);
        face(PrimitiveKind::LineStrip, kBlack,
             {{-3, 3.01, 2},
              {3, 3.01, 2},
              {3, 2.01, 2},
              {-3, 2.01, 2},
              {-3, 3.01, 2},
              {-3, 2.01, -2},
              {3, 2.01, -2},
              {3, 3.01, 2}});
        const Rotations back = {{180, kAxisY}, {-64, kAxisX}};
        roofRise(2);
        roofAngle(19);
        portalFrames();
        // The slope rises 1 over 4, so the two rows need their own heights: the roof is about 2.75
        // high at Z 1.01 and 2.25 at Z -1.01.
        roofZonesFront(2.76, back);
        roofZonesBack(2.26, back);
    }

    void archRoof()
    {
        // Seven profile points make six flat strips, each split into the three runs along X. The
        // pairs hold Z first and Y second, the reverse of the order in which points are written.
        for (std::size_t j = 0; j + 1 < kArchProfile.size(); ++j) {
            const auto [z1, y1] = kArchProfile[j];
            const auto [z2, y2] = kArchProfile[j + 1];
            roofRuns(y1, y2, z1, z2);
        }
        for (double x : {-3.0, 3.0}) {
            std::vector<Vec3> fan{{x, 2, 0}};
            for (const auto& [z, y] : kArchProfile)
                fan.push_back({x, y, z});
            face(PrimitiveKind::TriangleFan, kWhite, std::move(fan));
        }
        // A single strip runs along the front eave, over the arch at X -3 from front to back,
        // along the back eave and over the arch at X 3 from back to front. The profile is
        // therefore walked in reverse the first time.
        std::vector<Vec3> outline{{3, 2.01, 2}, {-3, 2.01, 2}};
        for (auto it = kArchProfile.rbegin(); it != kArchProfile.rend(); ++it)
            outline.push_back({-3, it->second, it->first});
        outline.insert(outline.end(), {{-3, 2.01, -2}, {3, 2.01, -2}});
        for (const auto& [z, y] : kArchProfile)
            outline.push_back({3, y, z});
        outline.push_back({3, 2.01, 2});
        face(PrimitiveKind::LineStrip, kBlack, std::move(outline));

        roofRise(0);
        portalFrames();
        roofZonesFront(2.8, {{-64, kAxisX}});
        roofZonesBack(2.8, {{180, kAxisY}, {-64, kAxisX}});
    }

    // Code 13: the roof's rise h1 at the gable end X -3; zTop is where the ridge line ends.
    void roofRise(double zTop)
    {
        element(13,
                {{-3, 2.01, -2},
                 {-3, 2.01, -4.2},
                 {-3, 1.81, -4},
                 {-3, 3.21, -4},
                 {-3, 3, zTop},
                 {-3, 3, -4.2}},
                "h1", {-3, 2.4, -3.4}, {{-90, kAxisY}}, 0.7);
    }

    // Code 21: the roof angle θ, an arc at the eave of the gable end, and its sign.
    void roofAngle(int arcEnd)
    {
        const double alpha = elementAlpha(21);
        if (alpha < 0)
            return;
        // An arc of radius 1 around the back eave (Y 2, Z -2), one point per degree. It starts 5°
        // below the horizontal and ends about 5° past the slope: 31 for a slope of 26.6°, 19 for
        // one of 14°.
        std::vector<Vec3> arc;
        for (int i = -5; i <= arcEnd; ++i) {
            const double r = i * kPi / 180;
            arc.push_back({-3.01, 2 + std::sin(r), -2 + std::cos(r)});
        }
        lines(PrimitiveKind::LineStrip, PrimitiveRole::Element, 21, alpha, std::move(arc));
        const Rgba black{0, 0, 0, alpha};
        // The sign is composed of two labels, so both must move together.
        label(PrimitiveRole::Element, 21, black, "O", {-3.01, 2.1, -0.8}, {{-90, kAxisY}}, 0.5);
        label(PrimitiveRole::Element, 21, black, "_", {-3.01, 2.35, -0.75}, {{-90, kAxisY}}, 0.5);
    }

    void roofZonesFront(double height, const Rotations& rotations)
    {
        element(14, {}, "E ", {-2.25, height, 1.01}, rotations);
        element(15, {}, "F ", {-0.75, height, 1.01}, rotations);
        element(18, {}, "I ", {1.5, height, 1.01}, rotations);
    }

    void roofZonesBack(double height, const Rotations& rotations)
    {
        element(16, {}, "G ", {-2.25, height, -1.01}, rotations);
        element(17, {}, "H ", {-0.75, height, -1.01}, rotations);
        element(19, {}, "J ", {1.5, height, -1.01}, rotations);
    }

    // Code 20: the portal frames, one every unit along the building, and the spacing p.
    // They show when the building fades out.
    void portalFrames()
    {
        const double alpha = portalAlpha();
        if (alpha < 0)
            return;
        for (int xi = -3; xi <= 3; ++xi) {
            const double x = xi;
            std::vector<Vec3> frame{{x, 0, 2.02}};
            switch (m_c.kind) {
            case BuildingKind::MonoPitch:
                frame.insert(frame.end(), {{x, 3.02, 2.02}, {x, 2.02, -2.02}});
                break;
            case BuildingKind::Arch:
                // Scaling by 1.01 takes the eave point (2, 2) to 2.02, in line with the posts at Z
                // 2.02, and lifts the arch clear of the roof.
                for (auto it = kArchProfile.rbegin(); it != kArchProfile.rend(); ++it)
                    frame.push_back({x, it->second * 1.01, it->first * 1.01});
                break;
            default:
                frame.insert(frame.end(), {{x, 2.02, 2.02}, {x, 3.02, 0}, {x, 2.02, -2.02}});
                break;
            }
            frame.push_back({x, 0, -2.02});
            lines(PrimitiveKind::LineStrip, PrimitiveRole::Portal, 20, alpha, std::move(frame));
        }
        // Height 0.02 keeps these lines above those of dimension "a", which run at 0.01 over the
        // same place.
        lines(PrimitiveKind::Segments, PrimitiveRole::Portal, 20, alpha,
              {{-3, 0.02, 2},
               {-3, 0.02, 4.2},
               {-3.2, 0.02, 4},
               {-1.8, 0.02, 4},
               {-2, 0.02, 4.2},
               {-2, 0.02, 2}});
        label(PrimitiveRole::Portal, 20, {0, 0, 0, alpha}, "p", {-2.75, 0.01, 3.8},
              {{-90, kAxisX}});
    }

    void lastForEveryKind()
    {
        element(0,
                {{-3, 0.01, 2},
                 {-3, 0.01, 4.2},
                 {-3.2, 0.01, 4},
                 {3.2, 0.01, 4},
                 {3, 0.01, 4.2},
                 {3, 0.01, 2}},
                "a", {0, 0.01, 3.8}, {{-90, kAxisX}});
        // Laid flat by the turn about X, then turned within the ground plane by the one about Z,
        // so that "b" reads along its dimension line.
        element(4,
                {{-3, 0.01, -2},
                 {-5.2, 0.01, -2},
                 {-5, 0.01, -2.2},
                 {-5, 0.01, 2.2},
                 {-3, 0.01, 2},
                 {-5.2, 0.01, 2}},
                "b", {-4.8, 0.01, 0}, {{-90, kAxisX}, {-90, kAxisZ}});
        // Added directly instead of through element(), so neither highlight nor opacity affects
        // them.
        label(PrimitiveRole::Wind, -1, kWindBlue, "Vento 0°", {-11, 0, 0}, {{-90, kAxisX}});
        label(PrimitiveRole::Wind, -1, kWindBlue, "Vento 90°", {0, 0, 9}, {{-90, kAxisX}});
    }

    FigureContent m_c;
    std::vector<ScenePrimitive> m_out;
};

} // namespace

double emphasisOf(int code, int highlight)
{
    // Must be tested first: 22 matches no element code, so the comparison below would give 0.2 to
    // all.
    if (highlight == kNoEmphasis)
        return 0.1;
    return code == highlight ? 1.0 : 0.2;
}

std::vector<ScenePrimitive> buildBuildingScene(const FigureContent& content)
{
    return SceneBuilder(content).build();
}
