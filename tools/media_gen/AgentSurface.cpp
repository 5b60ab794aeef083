/*
 * Computes colour and height procedurally for a texture coordinate on the agent. ChartAt sorts a
 * coordinate into a region with its scale; PaintAt converts it to model units and calls the hull,
 * fin or cap painter. Each painter fills a Layers value, starting with a full base coat, then
 * markings, then grooves and rivets. That order matters: a coat replaces the colour below it,
 * while relief accumulates and darkens what is already there. No state is kept here between calls.
 */
#include "AgentSurface.h"

#include <cmath>
#include <initializer_list>

#include "AgentLayout.h"
#include "ValueNoise.h"

namespace media {
namespace {

namespace L = layout;

// Groove and rivet sizes are in model units, like the distances passed in, so they keep their size
// whatever the region's texture scale.
constexpr float kGrooveDepth = 0.004f;
constexpr float kGrooveHalfWidth = 0.009f;
constexpr float kRivetHeight = 0.0035f;
constexpr float kRivetRadius = 0.014f;

Vec3 Grey(float level)
{
    return {level, level, level};
}

// A painted surface built up layer by layer: paint replaces colour, relief adds height.
struct Layers
{
    // Every painter first calls Paint with coverage 1, so this starting value never shows.
    Vec3 colour;
    float height = 0.0f;

    void Paint(Vec3 c, float coverage) { colour = Lerp(colour, c, Clamp01(coverage)); }
    // Coverage 0 leaves the colour alone and 1 multiplies it by the full factor.
    void Darken(float factor, float coverage) { colour = colour * (1.0f - (1.0f - factor) * Clamp01(coverage)); }

    // A rounded groove along a line at signed distance `distance`.
    void Groove(float distance)
    {
        // The profile is 1 on the line and 0 from 0.009 outwards, so the centre sinks by 0.004 and
        // its colour is halved. Crossing grooves add their depths.
        const float profile = 1.0f - SmoothStep(0.0f, kGrooveHalfWidth, std::fabs(distance));
        height -= kGrooveDepth * profile;
        Darken(0.5f, profile);
    }

    // A dome at distance `distance` from its centre.
    void Rivet(float distance)
    {
        const float r = distance / kRivetRadius;
        // Past the rim the parabola below would turn negative and dig a pit, so it has to stop
        // here. Halfway out, r = 0.5 gives 0.75 of the full height.
        if (r >= 1.0f)
            return;
        height += kRivetHeight * (1.0f - r * r);
        Darken(0.78f, 1.0f - SmoothStep(0.6f, 1.0f, r));
    }
};

float Distance2(float dx, float dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

// Distance from `value` to the nearest multiple of `spacing` shifted by `offset`.
float ToNearestRow(float value, float spacing, float offset)
{
    // The result is signed and within half a spacing of zero: value 0.10 with spacing 0.07 gives t
    // = 1.43, nearest row 1, distance 0.03.
    const float t = (value - offset) / spacing;
    return (t - std::floor(t + 0.5f)) * spacing;
}

float Grime(Vec3 p, std::uint32_t seed)
{
    const float blotches = FractalNoise(p.x * 5.0f, p.y * 5.0f, p.z * 5.0f, 4, seed);
    // Streaks: long along the body (x), narrow across it.
    const float streaks = ValueNoise(p.x * 1.5f, p.y * 30.0f, p.z * 30.0f, seed + 7u);
    return 0.6f * blotches + 0.4f * streaks;
}

// --- hull strip ---------------------------------------------------------------

struct HullCoordinates
{
    float along;   // surface distance from the nose tip
    float around;  // surface distance around from the bottom seam
    float turn;    // fraction of the way around, 0..1
    Vec3 point;    // the point on the octagon, for seamless 3D noise
};

HullCoordinates LocateOnHull(float u, float v)
{
    // Folds the repeated strips back onto the hull: v = 0.52 becomes 0.02, and v = 0.98 becomes
    // 0.48. Using floor also brings samples just below v = 0 to the far end of the strip.
    const float strip = v - L::kHullStripV * std::floor(v / L::kHullStripV);
    const float turn = strip / L::kHullStripV;
    const float sides = turn * static_cast<float>(L::kSides);
    const int ridge = static_cast<int>(std::floor(sides));
    const float between = sides - static_cast<float>(ridge);
    const float along = u * L::HullLength();
    // Blending two neighbouring ridge directions linearly follows the flat side of the octagon,
    // not a circle. Ridge 8 wraps to ridge 0, so the noise point closes at the seam.
    const Vec3 rim = Lerp(L::RadialDirection(ridge), L::RadialDirection(ridge + 1), between) * L::kRadius;
    return {along, turn * L::HullCircumference(), turn, Vec3{-along, rim.y, rim.z}};
}

void PaintNose(Layers& s, const HullCoordinates& h)
{
    s.Paint(Grey(0.22f + 0.08f * (h.along / L::NoseSlant())), 1.0f);
}

// Seams around the body, with a row of rivets on each side.
void AddHoopSeam(Layers& s, const HullCoordinates& h, float at)
{
    s.Groove(h.along - at);
    // A whole number of rivets closes the row at the seam. The half-spacing offset also keeps them
    // off the length seams, which fall on every seventh spacing.
    const float spacing = L::HullCircumference() / 28.0f;
    const float across = ToNearestRow(h.around, spacing, 0.5f * spacing);
    for (float side : {-0.035f, 0.035f})
        s.Rivet(Distance2(h.along - (at + side), across));
}

// Seams along the four main ridges (bottom, both sides, top).
void AddLengthSeams(Layers& s, const HullCoordinates& h, float from, float to)
{
    if (h.along < from - 0.02f || h.along > to + 0.02f)
        return;
    const float quarter = 0.25f * L::HullCircumference();
    const float across = ToNearestRow(h.around, quarter, 0.0f);
    s.Groove(across);
    const float along = ToNearestRow(h.along, 0.07f, 0.0f);
    // The 0.03 offset clears the seam, since groove half-width plus rivet radius is 0.023.
    if (h.along > from + 0.03f && h.along < to - 0.03f)
        s.Rivet(Distance2(along, across - 0.03f));
}

// A rectangular access hatch outline centred on a side.
void AddHatch(Layers& s, const HullCoordinates& h, float centreTurn, float from, float to)
{
    const float halfWidth = 0.11f;
    // This difference does not wrap at the bottom seam, so centreTurn must stay at least about
    // 0.07 away from 0 and 1 for the hatch to be whole.
    const float across = (h.turn - centreTurn) * L::HullCircumference();
    if (std::fabs(across) > halfWidth + 0.02f || h.along < from - 0.02f || h.along > to + 0.02f)
        return;
    const bool inside = std::fabs(across) < halfWidth && h.along > from && h.along < to;
    if (inside)
        s.Paint(s.colour * 0.93f, 1.0f);
    // Each pair of lines runs 0.01 past the outline, just over the groove half-width, so the
    // corners join up.
    if (h.along > from - 0.01f && h.along < to + 0.01f)
        s.Groove(std::fabs(across) - halfWidth);
    if (std::fabs(across) < halfWidth + 0.01f)
    {
        s.Groove(h.along - from);
        s.Groove(h.along - to);
    }
}

// A forward-pointing chevron on the spine, so the heading reads from above.
void AddChevron(Layers& s, const HullCoordinates& h, float tipAt)
{
    const float behind = h.along - tipAt;
    const float across = std::fabs((h.turn - 0.5f) * L::HullCircumference());
    // Two wedges with the same slope, one 0.06 further back; what lies in the first but not the
    // second is the chevron. At 0.1 behind the tip it covers 0.036 to 0.09 on either side of the
    // spine.
    const float outer = behind * 0.9f - across;
    const float inner = (behind - 0.06f) * 0.9f - across;
    const float edge = 0.004f;
    const float coverage = SmoothStep(-edge, edge, outer) * (1.0f - SmoothStep(-edge, edge, inner));
    if (behind < 0.2f)
        s.Paint(Grey(0.2f), coverage);
}

void PaintBody(Layers& s, const HullCoordinates& h)
{
    const float start = L::NoseSlant();
    const float tailBand = L::HullLength() - 0.36f;
    s.Paint(Grey(0.88f - 0.09f * Grime(h.point, 11u)), 1.0f);

    // Collar behind the radome, then a broad and a thin dark stripe.
    s.Paint(Grey(0.62f), SmoothStep(start + 0.052f, start + 0.048f, h.along));
    // Product of a rising and a falling step; the falling one is made by passing its edges in
    // reverse.
    const auto band = [&](float from, float to) {
        return SmoothStep(from - 0.004f, from + 0.004f, h.along) * SmoothStep(to + 0.004f, to - 0.004f, h.along);
    };
    s.Paint(Grey(0.18f), band(start + 0.22f, start + 0.32f));
    s.Paint(Grey(0.18f), band(start + 0.36f, start + 0.39f));

    // Tail section: darker metal, sooted towards the end.
    const float soot = SmoothStep(tailBand, L::HullLength(), h.along);
    s.Paint(Grey(0.5f - 0.25f * soot), SmoothStep(tailBand - 0.003f, tailBand + 0.003f, h.along));

    // Markings come before the seams, because a later coat would cover the darkening of a groove
    // while leaving its depth.
    AddChevron(s, h, start + 0.62f);
    AddHatch(s, h, 0.25f, start + 1.35f, start + 1.7f);
    AddHatch(s, h, 0.75f, start + 1.35f, start + 1.7f);
    AddLengthSeams(s, h, start + 0.05f, tailBand);
    // This groove sits on the collar's rear edge, where the length seams also begin.
    s.Groove(h.along - (start + 0.05f));
    for (float at : {start + 0.55f, start + 1.2f, start + 1.95f})
        AddHoopSeam(s, h, at);
    AddHoopSeam(s, h, tailBand);
}

SurfacePoint PaintHull(float u, float v)
{
    const HullCoordinates h = LocateOnHull(u, v);
    Layers s;
    if (h.along < L::NoseSlant())
    {
        PaintNose(s, h);
    }
    else
    {
        PaintBody(s, h);
    }
    return {s.colour, s.height};
}

// --- fins ---------------------------------------------------------------------

SurfacePoint PaintFin(float chord, float span)
{
    // Both edges are swept, so the chord limits move with the span: 0 to 0.9 at the root, 0.325 to
    // 1.0 halfway out and 0.65 to 1.1 at the tip.
    const float t = span / L::kFinSpan;
    const float leading = (L::kFinRootLeadX - L::kFinTipLeadX) * t;
    const float trailing = (L::kFinRootLeadX - L::kFinRootTrailX) + ((L::kFinRootTrailX - L::kFinTipTrailX) * t);
    Layers s;
    s.Paint(Grey(0.86f - 0.08f * Grime({chord, span, 3.0f}, 23u)), 1.0f);

    // Dark leading edge and tip cap.
    s.Paint(Grey(0.3f), SmoothStep(leading + 0.075f, leading + 0.065f, chord));
    s.Paint(Grey(0.2f), SmoothStep(L::kFinSpan - 0.085f, L::kFinSpan - 0.075f, span));

    // Panel outline inset from the edges, rivets along the root.
    const float inset = 0.06f;
    // The outline spans 0.06 to 0.46, inset from the tip cap as well as the root. The extra 0.01
    // lets the four grooves meet at the corners.
    const bool withinSpan = span > inset - 0.01f && span < L::kFinSpan - 0.08f - inset + 0.01f;
    const bool withinChord = chord > leading + 0.075f + inset - 0.01f && chord < trailing - inset + 0.01f;
    if (withinSpan)
    {
        s.Groove(chord - (leading + 0.075f + inset));
        s.Groove(chord - (trailing - inset));
    }
    if (withinChord)
    {
        s.Groove(span - inset);
        s.Groove(span - (L::kFinSpan - 0.08f - inset));
    }
    if (chord > leading + 0.1f && chord < trailing - 0.03f)
    {
        s.Rivet(Distance2(ToNearestRow(chord, 0.06f, 0.0f), span - 0.025f));
    }
    return {s.colour, s.height};
}

// --- tail cap -----------------------------------------------------------------

SurfacePoint PaintCap(float across, float down)
{
    const float r = Distance2(across, down);
    Layers s;
    s.Paint(Grey(0.3f), 1.0f);
    s.Paint({0.07f, 0.06f, 0.055f}, SmoothStep(0.185f, 0.175f, r));
    s.Paint(Grey(0.55f), SmoothStep(0.175f, 0.185f, r) * SmoothStep(0.225f, 0.215f, r));
    // The recess uses the same falloff as the dark disc, so its wall coincides with the colour
    // edge.
    s.height -= 0.01f * SmoothStep(0.185f, 0.175f, r);
    s.Groove(r - 0.225f);
    // Eight bolts around the nozzle ring, on the ridge directions.
    for (int k = 0; k < L::kSides; ++k)
    {
        // The cap unwrap makes across equal to -z and down equal to -y, so subtracting a bolt's
        // position turns into adding d.z and d.y.
        const Vec3 d = L::RadialDirection(k) * 0.265f;
        s.Rivet(Distance2(across + d.z, down + d.y));
    }
    return {s.colour, s.height};
}

}  // namespace

SurfaceChart ChartAt(float u, float v)
{
    const float hullPerV = L::HullCircumference() / L::kHullStripV;
    // The main strip, its repeat and the wrap strip are all hull and must be tested first, as the
    // checks below look at upper limits alone.
    if (v < L::kHullRepeatEndV || v >= L::kHullWrapStartV)
        return {SurfaceRegion::Hull, L::HullLength(), hullPerV};
    if (v < L::kCapBandV)
    {
        const float perUv = 1.0f / L::kFinUvPerUnit;
        // Side A's chords end at u = 0.47 and side B's at 0.53, so the split at 0.5 falls in the
        // gap between them.
        return {u < 0.5f ? SurfaceRegion::FinSideA : SurfaceRegion::FinSideB, perUv, perUv};
    }
    if (u < 2.0f * L::kCapCentreU)
        return {SurfaceRegion::Cap, 1.0f / L::kCapUvPerUnit, 1.0f / L::kCapUvPerUnit};
    return {SurfaceRegion::Filler, 1.0f, 1.0f};
}

SurfacePoint PaintAt(SurfaceRegion region, float u, float v)
{
    // Used by the two fin cases alone. Side B measures its chord from the right, so both sides of
    // a fin get the same paint at the same place.
    const float span = (v - L::kFinV) / L::kFinUvPerUnit;
    switch (region)
    {
    case SurfaceRegion::Hull: return PaintHull(u, v);
    case SurfaceRegion::FinSideA: return PaintFin((u - L::kFinSideAU) / L::kFinUvPerUnit, span);
    case SurfaceRegion::FinSideB: return PaintFin((L::kFinSideBU - u) / L::kFinUvPerUnit, span);
    case SurfaceRegion::Cap:
        return PaintCap((u - L::kCapCentreU) / L::kCapUvPerUnit, (v - L::kCapCentreV) / L::kCapUvPerUnit);
    case SurfaceRegion::Filler: break;
    }
    return {Grey(0.8f), 0.0f};
}

}  // namespace media
