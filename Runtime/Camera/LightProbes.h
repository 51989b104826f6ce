#pragma once
// Baked lighting sampled at points (light probes) with a tetrahedral partition of the space
// around them. A position is placed in its tetrahedron, or in the outer cell beyond the hull
// face it lies over, by a walk between neighbours; the corner probes' coefficients are blended
// by its barycentric weights. Everything is baked offline; the engine only reads it.
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Camera/SphericalHarmonics.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

class BaseRenderer;

// A 3 x 4 matrix stored column by column, written row by row.
struct ProbeMatrix3x4
{
    float m[12] = {};  // e00, e10, e20, e01, e11, e21, e02, e12, e22, e03, e13, e23

    float Get(int row, int column) const { return m[column * 3 + row]; }
    float& Get(int row, int column) { return m[column * 3 + row]; }

    static const char* GetTypeString() { return "Matrix3x4f"; }
    static constexpr bool kMightContainPPtr = false;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[12] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13", "e20", "e21", "e22", "e23"};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(Get(row, column), kNames[row * 4 + column]);
    }
};

struct Tetrahedron
{
    // indices[3] below 0: an outer cell over the hull face (0, 1, 2); -1 the cubic form of its
    // equation, other negative values the quadratic one.
    int indices[4] = {};
    int neighbors[4] = {};  // across the face opposite corner i
    ProbeMatrix3x4 matrix;

    static const char* GetTypeString() { return "Tetrahedron"; }
    static constexpr bool kMightContainPPtr = false;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kIndices[4] = {"indices[0]", "indices[1]", "indices[2]", "indices[3]"};
        static const char* const kNeighbors[4] = {"neighbors[0]", "neighbors[1]", "neighbors[2]", "neighbors[3]"};
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(indices[i], kIndices[i]);
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(neighbors[i], kNeighbors[i]);
        transfer.Transfer(matrix, "matrix");
    }
};
static_assert(sizeof(Tetrahedron) == 80, "the layout resource images hold");

// One probe's 27 coefficients, under the element name the stored form gives them.
struct ProbeCoefficients
{
    float sh[kSHCoefficientCount] = {};

    static const char* GetTypeString() { return "LightmapData"; }
    static constexpr bool kMightContainPPtr = false;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[kSHCoefficientCount] = {
            "sh[0]",  "sh[1]",  "sh[2]",  "sh[3]",  "sh[4]",  "sh[5]",  "sh[6]",  "sh[7]",  "sh[8]",
            "sh[9]",  "sh[10]", "sh[11]", "sh[12]", "sh[13]", "sh[14]", "sh[15]", "sh[16]", "sh[17]",
            "sh[18]", "sh[19]", "sh[20]", "sh[21]", "sh[22]", "sh[23]", "sh[24]", "sh[25]", "sh[26]"};
        for (int i = 0; i < kSHCoefficientCount; ++i)
            transfer.Transfer(sh[i], kNames[i]);
    }
};

class LightProbes : public NamedObject
{
    REGISTER_DERIVED_CLASS(LightProbes, NamedObject, 197)
    DECLARE_OBJECT_SERIALIZE()

public:
    LightProbes(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    // A loaded asset whose corners, neighbours or coefficient count do not fit its probes is
    // refused with an error and left empty.
    void AwakeFromLoad(int awakeMode) override;

    // The coefficients blended at the position (zeros when it is placed nowhere). The renderer's
    // remembered tetrahedron seeds the walk when the given index is out of range and receives
    // the answer.
    void GetInterpolatedLightProbe(const Vector3f& position, BaseRenderer* renderer, float outSH[kSHCoefficientCount],
                                   int& inOutTetrahedron, Vector4f& outWeights, float& outT) const;
    // The walk from inOutIndex; -1 when it leaves the table.
    void FindTetrahedron(const Vector3f& position, int& inOutIndex, Vector4f& outWeights, float& outT) const;
    void GetBarycentricCoordinates(const Vector3f& position, int tetrahedron, Vector4f& outWeights, float& outT) const;
    // Replaces the coefficients from count floats, 27 per probe; another count is refused.
    void SetCoefficients(const float* values, int count);

    const std::vector<Vector3f>& GetPositions() const { return m_BakedPositions; }
    const std::vector<ProbeCoefficients>& GetCoefficients() const { return m_BakedCoefficients; }
    int GetProbeCount() const { return int(m_BakedPositions.size()); }
    int GetCellCount() const { return int(m_Tetrahedra.size()); }

    // For building an asset in memory.
    void SetData(std::vector<Vector3f> positions, std::vector<ProbeCoefficients> coefficients,
                 std::vector<Tetrahedron> tetrahedra, std::vector<Vector3f> hullRays);
    // Whether the tables agree with each other (every index in range, a coefficient set per probe).
    bool IsConsistent() const;

private:
    std::vector<Vector3f> m_BakedPositions;
    std::vector<ProbeCoefficients> m_BakedCoefficients;
    std::vector<Tetrahedron> m_Tetrahedra;
    std::vector<Vector3f> m_HullRays;
};

// The light probes the lightmap settings refer to, or null.
LightProbes* GetLightProbes();

template <class TransferFunction>
void LightProbes::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_BakedPositions, "bakedPositions", kHideInEditorMask);
    transfer.Transfer(m_BakedCoefficients, "bakedCoefficients");
    transfer.Transfer(m_Tetrahedra, "tetrahedra", kHideInEditorMask);
    transfer.Transfer(m_HullRays, "hullRays", kHideInEditorMask);
}
