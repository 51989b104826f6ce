/*
 * Interpolates baked spherical harmonics at a point by walking a mesh of cells: inner tetrahedra
 * with four probes, and outer cells that extend a hull triangle outwards along rays.
 * GetInterpolatedLightProbe picks a starting cell, FindTetrahedron steps from neighbour to
 * neighbour using the weights of GetBarycentricCoordinates, and the final weights blend the corner
 * probes' coefficients. A negative fourth corner index marks an outer cell throughout. The arrays
 * index into each other without checks during a lookup, so they have to pass IsConsistent first,
 * which AwakeFromLoad tests after loading.
 */
#include "Runtime/Camera/LightProbes.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(LightProbes, false)
IMPLEMENT_OBJECT_SERIALIZE(LightProbes)

namespace
{
// The real root of t^3 + a t^2 + b t + c = 0 that the outer cells use.
double SolveCubic(double a, double b, double c)
{
    // Substituting t = x - A removes the square term and leaves x^3 + 3px + 2q = 0; the sign of D
    // then tells how many real roots there are. For a = b = 0, c = -8: p = 0, q = -4, D = 16, s =
    // 8, u = 2, and the root is 2.
    const double A = a / 3.0;
    const double p = b / 3.0 - A * A;
    const double q = A * A * A - A * b / 2.0 + c / 2.0;
    const double D = p * p * p + q * q;
    if (D >= 0.0)
    {
        const double s = std::sqrt(D) - q;
        // s = 0 leaves u - p / u without a value; the root is then -A (p is 0 there).
        if (s == 0.0)
            return -A;
        const double u = s > 0.0 ? std::cbrt(s) : -std::cbrt(-s);
        return u - p / u - A;
    }
    // Three real roots: p is negative here, and theta / 3 lies between 0 and 60 degrees, which
    // selects the largest. The roots 1, 2, 3 (a = -6, b = 11, c = -6) give A = -2, q = 0, theta =
    // 90 degrees and the result 3.
    const double r = std::sqrt(-p * p * p);
    const double theta = std::acos(-q / r);
    const double root = std::cbrt(r);
    return (root - p / root) * std::cos(theta / 3.0) - A;
}

float SolveQuadratic(float a, float b, float c)
{
    // Without a square term the equation is linear, and dividing by a would blow up.
    if (std::fabs(a) < 1e-5f)
        return std::fabs(b) > 1e-5f ? -c / b : b;
    const float discriminant = b * b - 4.0f * a * c;
    // Takes the root with the positive square root, the larger one when a > 0: a = 1, b = -3, c =
    // 2 gives (1 + 3) * 0.5 = 2.
    return discriminant >= 0.0f ? (std::sqrt(discriminant) - b) * (0.5f / a) : b;
}
}

LightProbes* GetLightProbes()
{
    const LightmapSettings* settings = GetLightmapSettingsIfExists();
    if (settings == nullptr)
        return nullptr;
    return PPtr<LightProbes>::FromInstanceID(settings->GetLightProbesID()).Get();
}

// Takes ownership of the arrays by moving them and checks nothing: the caller must pass data that
// IsConsistent accepts.
void LightProbes::SetData(std::vector<Vector3f> positions, std::vector<ProbeCoefficients> coefficients,
                          std::vector<Tetrahedron> tetrahedra, std::vector<Vector3f> hullRays)
{
    m_BakedPositions = std::move(positions);
    m_BakedCoefficients = std::move(coefficients);
    m_Tetrahedra = std::move(tetrahedra);
    m_HullRays = std::move(hullRays);
}

bool LightProbes::IsConsistent() const
{
    const int probes = GetProbeCount();
    if (int(m_BakedCoefficients.size()) != probes)
        return false;
    for (const Tetrahedron& tetrahedron : m_Tetrahedra)
    {
        // With 10 probes and 6 hull rays, corner 7 is valid in an inner cell but rejected in an
        // outer one.
        const int corners = tetrahedron.indices[3] >= 0 ? 4 : 3;
        // Outer cells also extrude their corners along the corners' hull rays.
        const int limit = corners == 3 ? std::min(probes, int(m_HullRays.size())) : probes;
        for (int i = 0; i < corners; ++i)
            if (tetrahedron.indices[i] < 0 || tetrahedron.indices[i] >= limit)
                return false;
        // A neighbour outside the table ends a walk, which is allowed.
    }
    return true;
}

void LightProbes::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (IsConsistent())
        return;
    // The message reads the array sizes, so it has to be built before the arrays are cleared. With
    // no cells left, lookups return zero harmonics.
    ErrorStringObject(FormatString("Light probes \"%s\" are inconsistent (%i probes, %i coefficient sets, %i hull rays, "
                                   "%i cells) and are not used",
                                   GetName(), GetProbeCount(), int(m_BakedCoefficients.size()), int(m_HullRays.size()),
                                   GetCellCount()),
                      GetInstanceID());
    m_BakedPositions.clear();
    m_BakedCoefficients.clear();
    m_Tetrahedra.clear();
    m_HullRays.clear();
}

// Weights of the position in one cell; a negative weight means it lies outside, beyond the face
// opposite that corner. outT is written only for outer cells.
void LightProbes::GetBarycentricCoordinates(const Vector3f& position, int index, Vector4f& outWeights, float& outT) const
{
    const Tetrahedron& tetrahedron = m_Tetrahedra[size_t(index)];
    const ProbeMatrix3x4& m = tetrahedron.matrix;
    if (tetrahedron.indices[3] >= 0)
    {
        // The matrix maps the offset from the fourth corner to the first three weights; at that
        // corner the offset is zero and the weights are (0, 0, 0, 1).
        const Vector3f q = position - m_BakedPositions[size_t(tetrahedron.indices[3])];
        outWeights.x = m.Get(0, 0) * q.x + m.Get(0, 1) * q.y + m.Get(0, 2) * q.z;
        outWeights.y = m.Get(1, 0) * q.x + m.Get(1, 1) * q.y + m.Get(1, 2) * q.z;
        outWeights.z = m.Get(2, 0) * q.x + m.Get(2, 1) * q.y + m.Get(2, 2) * q.z;
        outWeights.w = 1.0f - outWeights.x - outWeights.y - outWeights.z;
        return;
    }
    const Vector3f& c0 = m_BakedPositions[size_t(tetrahedron.indices[0])];
    const Vector3f& c1 = m_BakedPositions[size_t(tetrahedron.indices[1])];
    const Vector3f& c2 = m_BakedPositions[size_t(tetrahedron.indices[2])];
    const float h = Dot(position - c0, Cross(c2 - c0, c1 - c0));
    outT = h;
    // The position is on the inner side of the hull triangle. The lone -1 makes w the smallest
    // weight, so FindTetrahedron goes on to neighbors[3].
    if (h < 0.0f)
    {
        outWeights = Vector4f(0, 0, 0, -1);
        return;
    }
    // The equation's coefficients depend linearly on the position. Its root t is how far the
    // triangle must slide along its hull rays until its plane contains the position.
    const float a = m.Get(0, 0) * position.x + m.Get(0, 1) * position.y + m.Get(0, 2) * position.z + m.Get(0, 3);
    const float b = m.Get(1, 0) * position.x + m.Get(1, 1) * position.y + m.Get(1, 2) * position.z + m.Get(1, 3);
    const float c = m.Get(2, 0) * position.x + m.Get(2, 1) * position.y + m.Get(2, 2) * position.z + m.Get(2, 3);
    const float t = tetrahedron.indices[3] == -1 ? float(SolveCubic(a, b, c)) : SolveQuadratic(a, b, c);
    outT = t;
    const Vector3f v0 = c0 + m_HullRays[size_t(tetrahedron.indices[0])] * t;
    const Vector3f v1 = c1 + m_HullRays[size_t(tetrahedron.indices[1])] * t;
    const Vector3f v2 = c2 + m_HullRays[size_t(tetrahedron.indices[2])] * t;
    const Vector3f normal = Cross(v1 - v0, v2 - v0);
    // Barycentric coordinates in the plane of the two axes other than the normal's largest.
    int u = 1, v = 2, dropped = 0;
    // Dropping the largest axis keeps the denominator as far from zero as the triangle allows. The
    // pairs u, v are in cyclic order, so normal[dropped] equals the projected triangle's doubled
    // signed area and the signs cancel in the division.
    if (!(std::fabs(normal.x) >= std::fabs(normal.y) && std::fabs(normal.x) >= std::fabs(normal.z)))
    {
        if (std::fabs(normal.y) >= std::fabs(normal.z))
        {
            u = 2; v = 0; dropped = 1;
        }
        else
        {
            u = 0; v = 1; dropped = 2;
        }
    }
    auto area = [&](const Vector3f& p, const Vector3f& q, const Vector3f& r) {
        return (q[u] - p[u]) * (r[v] - p[v]) - (r[u] - p[u]) * (q[v] - p[v]);
    };
    const float denominator = normal[dropped];
    outWeights.x = area(position, v1, v2) / denominator;
    outWeights.y = area(position, v2, v0) / denominator;
    outWeights.z = 1.0f - outWeights.x - outWeights.y;
    // Zero keeps w from being the smallest when another weight is negative, so the walk leaves
    // through one of the sides.
    outWeights.w = 0.0f;
}

// Needs at least one cell. A good starting index only shortens the walk; an invalid one starts at
// cell 0. Leaving the mesh sets the index to -1.
void LightProbes::FindTetrahedron(const Vector3f& position, int& inOutIndex, Vector4f& outWeights, float& outT) const
{
    const int count = GetCellCount();
    int index = inOutIndex >= 0 && inOutIndex < count ? inOutIndex : 0;
    int evaluated = index;
    // The step limit ends walks that would circle, for example when rounding makes two neighbours
    // each point to the other.
    for (int step = 0; step < count; ++step)
    {
        GetBarycentricCoordinates(position, index, outWeights, outT);
        // index moves on before its new cell is weighed. With two cells pointing at each other,
        // the loop ends with index = 0 while the weights belong to cell 1.
        evaluated = index;
        const Vector4f& w = outWeights;
        if (w.x >= 0.0f && w.y >= 0.0f && w.z >= 0.0f && w.w >= 0.0f)
        {
            inOutIndex = index;
            return;
        }
        const Tetrahedron& tetrahedron = m_Tetrahedra[size_t(index)];
        int next;
        if (w.x < w.y && w.x < w.z && w.x < w.w)
            next = tetrahedron.neighbors[0];
        else if (w.y < w.z && w.y < w.w)
            next = tetrahedron.neighbors[1];
        else if (w.z < w.w)
            next = tetrahedron.neighbors[2];
        else
            next = tetrahedron.neighbors[3];
        if (next < 0 || next >= count)
        {
            inOutIndex = -1;
            return;
        }
        index = next;
    }
    // Out of steps: the last cell evaluated, with its own weights.
    inOutIndex = evaluated;
}

void LightProbes::GetInterpolatedLightProbe(const Vector3f& position, BaseRenderer* renderer,
                                            float outSH[kSHCoefficientCount], int& inOutTetrahedron,
                                            Vector4f& outWeights, float& outT) const
{
    std::fill(outSH, outSH + kSHCoefficientCount, 0.0f);
    const int count = GetCellCount();
    if (count == 0)
    {
        inOutTetrahedron = -1;
        outWeights = Vector4f(0, 0, 0, 0);
        return;
    }
    // The caller's cell takes precedence, then the renderer's last one, since an object that moved
    // little is usually still in or near it.
    if ((inOutTetrahedron < 0 || inOutTetrahedron >= count) && renderer != nullptr)
        inOutTetrahedron = renderer->GetLastLightProbeTetrahedron();
    FindTetrahedron(position, inOutTetrahedron, outWeights, outT);
    if (inOutTetrahedron < 0 || inOutTetrahedron >= count)
        return;
    // Stored only after a successful lookup, so a failed walk does not overwrite the renderer's
    // last good cell.
    if (renderer != nullptr)
        renderer->SetLastLightProbeTetrahedron(inOutTetrahedron);
    const Tetrahedron& tetrahedron = m_Tetrahedra[size_t(inOutTetrahedron)];
    // An outer cell's fourth index is negative and must not be used to read coefficients.
    const int corners = tetrahedron.indices[3] >= 0 ? 4 : 3;
    const float weights[4] = {outWeights.x, outWeights.y, outWeights.z, outWeights.w};
    for (int i = 0; i < corners; ++i)
    {
        const float* sh = m_BakedCoefficients[size_t(tetrahedron.indices[i])].sh;
        for (int j = 0; j < kSHCoefficientCount; ++j)
            outSH[j] += weights[i] * sh[j];
    }
}

// count is the number of floats, not of sets. On a mismatch the old coefficients stay as they
// were; positions and cells are never touched.
void LightProbes::SetCoefficients(const float* values, int count)
{
    const int probes = GetProbeCount();
    if (values == nullptr || count != probes * kSHCoefficientCount)
    {
        ErrorStringObject(FormatString("Number of coefficient sets (%i) has to be equal to current light probe count (%i).",
                                 count / kSHCoefficientCount, probes),
                          GetInstanceID());
        return;
    }
    m_BakedCoefficients.resize(size_t(probes));
    for (int i = 0; i < probes; ++i)
        std::copy(values + i * kSHCoefficientCount, values + (i + 1) * kSHCoefficientCount, m_BakedCoefficients[size_t(i)].sh);
}
