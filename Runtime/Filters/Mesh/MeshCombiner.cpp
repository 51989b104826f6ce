/*
 * Joins several mesh instances into one target mesh. CombineMeshes checks the input, then
 * CombineMeshVertices clears the target and lays the instances' vertices end to end, and
 * CombineMeshIndices writes triangles shifted to each instance's first vertex. Vertices have to
 * come first, because that step empties the target. Both steps walk the instances in the same
 * order, which is what makes running offsets match the vertex runs. An instance contributes all
 * vertices of its mesh even when it names one submesh, so a mesh listed twice is copied twice.
 */
#include "Runtime/Filters/Mesh/MeshCombiner.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Decides which instances contribute vertices. With wholeMeshes the submesh index is ignored:
// index 3 on a mesh of 2 submeshes is accepted then and refused otherwise.
bool IsValidInstance(const CombineInstance& instance, bool wholeMeshes)
{
    if (instance.mesh == nullptr || !instance.mesh->HasVertexData())
        return false;
    return wholeMeshes || (instance.subMeshIndex >= 0 && instance.subMeshIndex < instance.mesh->GetSubMeshCount());
}

bool HasScaleOffset(const CombineInstance& instance)
{
    // x and y scale, z and w shift; (1, 1, 0, 0) leaves coordinates unchanged and so needs no
    // extra channel.
    const Vector4f& so = instance.lightmapScaleOffset;
    return so.x != 1.0f || so.y != 1.0f || so.z != 0.0f || so.w != 0.0f;
}

// The matrix that turns normals of an instance, and whether they need renormalising.
struct NormalMatrix
{
    Matrix4x4f matrix;
    // Set only for non-uniform scale, where the length changes with the direction and no single
    // factor can correct it.
    bool renormalize = false;
};

// Without non-uniform scale, the rotation part divided by the scale keeps lengths: at scale 2 each
// of its entries is halved. Otherwise the inverse transpose is used, which keeps normals
// perpendicular: scale (2, 1, 1) takes the direction (1, 1, 0) to (0.5, 1, 0), still to be
// renormalised.
NormalMatrix MakeNormalMatrix(const Matrix4x4f& transform)
{
    NormalMatrix result;
    float uniformScale = 1.0f;
    if (ClassifyMatrixScale(transform, uniformScale, 0.00001f) != kNonUniformScaleMatrix)
    {
        result.matrix = transform;
        // A scale of 0 would divide by zero, so the matrix is then left as it is.
        const float inverse = uniformScale != 0.0f ? 1.0f / uniformScale : 1.0f;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                result.matrix.Get(row, column) *= inverse;
    }
    else
    {
        Matrix4x4f inverse;
        InvertMatrix4x4Affine(transform, inverse);
        result.matrix = inverse;
        result.matrix.Transpose();
        result.renormalize = true;
    }
    return result;
}

Vector3f TurnDirection(const NormalMatrix& normal, const Vector3f& v)
{
    const Vector3f turned = normal.matrix.MultiplyVector3(v);
    if (!normal.renormalize)
        return turned;
    const float length = Magnitude(turned);
    // A zero vector has no direction and is returned unchanged rather than divided by 0.
    return length > 0.0f ? turned / length : turned;
}
}

// All input checks run before the target is touched, so a refused call leaves its old content in
// place. Null meshes only cause a warning and are skipped.
void CombineMeshes(const std::vector<CombineInstance>& instances, Mesh& target, bool mergeSubMeshes, bool useMatrices)
{
    if (!target.GetIsReadable())
    {
        ErrorStringObject(FormatString("Cannot combine into mesh that does not allow access: %s", target.GetName()),
                          target.GetInstanceID());
        return;
    }
    for (size_t i = 0; i < instances.size(); ++i)
    {
        const CombineInstance& instance = instances[i];
        if (instance.mesh == nullptr)
        {
            WarningString(FormatString("Combine mesh instance %zu is null.", i));
            continue;
        }
        if (instance.subMeshIndex < 0 || instance.subMeshIndex >= instance.mesh->GetSubMeshCount())
            WarningString(FormatString("Submesh index %d is invalid for mesh %s.", instance.subMeshIndex,
                                       instance.mesh->GetName()));
        if (!instance.mesh->GetIsReadable())
        {
            ErrorString(FormatString("Cannot combine mesh that does not allow access: %s", instance.mesh->GetName()));
            return;
        }
        // The vertex step clears the target before it reads the sources, so a target among them
        // would lose its data first.
        if (instance.mesh == &target)
        {
            ErrorString(FormatString("Cannot combine into a mesh that is also in the CombineInstances input: %s",
                                     target.GetName()));
            return;
        }
    }
    // On failure the target has not been cleared yet, so returning here keeps it intact.
    if (!CombineMeshVertices(instances, target.GetName(), target, useMatrices))
        return;
    CombineMeshIndices(instances, target, mergeSubMeshes, false);
    // Positions and triangles are both new at this point, so bounds and layout are worked out
    // last.
    target.RecalculateBounds();
    target.UpdateVertexFormat();
}

// A first pass totals vertices, bind poses and channels, the target is sized once, and then each
// channel is filled separately. Returns false, with the target unchanged, when the total is too
// large: two meshes of 40000 vertices make 80000, above 65535.
bool CombineMeshVertices(const std::vector<CombineInstance>& instances, const char* name, Mesh& target, bool useMatrices,
                         bool wholeMeshes)
{
    auto uses = [wholeMeshes](const CombineInstance& instance) { return IsValidInstance(instance, wholeMeshes); };
    int vertexTotal = 0;
    int bindposeTotal = 0;
    // Positions are always present; another channel is added as soon as one used instance has it,
    // and instances without it get a default value.
    uint32_t channels = kShaderChannelsVertex;
    bool skinned = false;
    for (const CombineInstance& instance : instances)
    {
        if (!uses(instance))
            continue;
        const Mesh& mesh = *instance.mesh;
        vertexTotal += mesh.GetVertexCount();
        const uint32_t available = mesh.GetAvailableChannels();
        channels |= available & (kShaderChannelsNormal | kShaderChannelsColor | kShaderChannelsTexCoord0 |
                                 kShaderChannelsTangent | kShaderChannelsTexCoord1);
        // A scale and offset needs second texture coordinates to be stored in, even if no source
        // mesh has them.
        if (HasScaleOffset(instance))
            channels |= kShaderChannelsTexCoord1;
        // Counts the poses of each used mesh, weighted or not, to match the offset advanced in the
        // skin pass below.
        bindposeTotal += int(mesh.GetBindposes().size());
        skinned = skinned || (!mesh.GetBindposes().empty() && !mesh.GetBoneWeights().empty());
    }
    // Indices are 16 bits wide: a larger combined mesh could not address its vertices.
    if (vertexTotal > Mesh::kMaxVertexCount)
    {
        ErrorStringObject(FormatString("Cannot combine meshes: the result would have %d vertices, more than %d",
                                       vertexTotal, Mesh::kMaxVertexCount),
                          target.GetInstanceID());
        return false;
    }

    target.Clear(false);
    target.SetName(name);
    std::vector<BoneInfluence>& skin = target.GetBoneWeightsForWriting();
    std::vector<Matrix4x4f>& bindposes = target.GetBindposesForWriting();
    skin.clear();
    bindposes.clear();
    if (skinned)
    {
        // Vertices of instances without weights keep this zeroed influence, so the array still has
        // one entry per vertex.
        skin.assign(size_t(vertexTotal), BoneInfluence{});
        bindposes.resize(size_t(bindposeTotal));
    }
    // The size and channels must be final before the iterators below are made, since they point
    // into this data.
    target.ResizeVerticesForCurrentLayout(vertexTotal, channels);
    const VertexData& out = target.GetVertexData();

    // Indexed like instances; entries of unused instances stay unset and are not read.
    std::vector<NormalMatrix> normalMatrices(instances.size());
    if (useMatrices && (channels & (kShaderChannelsNormal | kShaderChannelsTangent)))
        for (size_t i = 0; i < instances.size(); ++i)
            if (uses(instances[i]))
                normalMatrices[i] = MakeNormalMatrix(instances[i].transform);

    // Each channel in one pass over the instances, each instance writing its run after the last.
    auto forEachInstance = [&](auto&& fill) {
        // Meshes of 4, 6 and 3 vertices start at 0, 4 and 10. A skipped instance does not move the
        // base.
        int base = 0;
        for (size_t i = 0; i < instances.size(); ++i)
        {
            if (!uses(instances[i]))
                continue;
            fill(i, *instances[i].mesh, base);
            base += instances[i].mesh->GetVertexCount();
        }
    };
    StrideIterator<Vector3f> positions = out.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    forEachInstance([&](size_t i, const Mesh& mesh, int base) {
        StrideIterator<Vector3f> source = mesh.GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        for (int v = 0; v < mesh.GetVertexCount(); ++v)
            positions[base + v] = useMatrices ? instances[i].transform.MultiplyPoint3(source[v]) : source[v];
    });
    if (channels & kShaderChannelsNormal)
    {
        StrideIterator<Vector3f> normals = out.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
        forEachInstance([&](size_t i, const Mesh& mesh, int base) {
            StrideIterator<Vector3f> source = mesh.GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelNormal);
            for (int v = 0; v < mesh.GetVertexCount(); ++v)
            {
                // The channel exists because some other instance has normals; this one gets a
                // constant up vector.
                if (source.IsNull())
                    normals[base + v] = Vector3f(0, 1, 0);
                else
                    normals[base + v] = useMatrices ? TurnDirection(normalMatrices[i], source[v]) : source[v];
            }
        });
    }
    if (channels & kShaderChannelsTangent)
    {
        StrideIterator<Vector4f> tangents = out.MakeStrideIterator<Vector4f>(kShaderChannelTangent);
        forEachInstance([&](size_t i, const Mesh& mesh, int base) {
            StrideIterator<Vector4f> source = mesh.GetVertexData().MakeStrideIterator<Vector4f>(kShaderChannelTangent);
            for (int v = 0; v < mesh.GetVertexCount(); ++v)
            {
                if (source.IsNull())
                    tangents[base + v] = Vector4f(1, 0, 0, 1);
                else if (!useMatrices)
                    tangents[base + v] = source[v];
                else
                {
                    const Vector4f t = source[v];
                    const Vector3f turned = TurnDirection(normalMatrices[i], Vector3f(t.x, t.y, t.z));
                    // Only x, y and z are a direction; w, the sign used to build the bitangent, is
                    // passed through.
                    tangents[base + v] = Vector4f(turned.x, turned.y, turned.z, t.w);
                }
            }
        });
    }
    if (channels & kShaderChannelsTexCoord0)
    {
        StrideIterator<Vector2f> uvs = out.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
        forEachInstance([&](size_t, const Mesh& mesh, int base) {
            StrideIterator<Vector2f> source = mesh.GetVertexData().MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
            for (int v = 0; v < mesh.GetVertexCount(); ++v)
                uvs[base + v] = source.IsNull() ? Vector2f(0, 0) : source[v];
        });
    }
    if (channels & kShaderChannelsTexCoord1)
    {
        StrideIterator<Vector2f> uvs = out.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord1);
        forEachInstance([&](size_t i, const Mesh& mesh, int base) {
            StrideIterator<Vector2f> source = mesh.GetVertexData().MakeStrideIterator<Vector2f>(kShaderChannelTexCoord1);
            // A mesh without second coordinates supplies its first ones, so the scale and offset
            // still has a layout to work on.
            if (source.IsNull())
                source = mesh.GetVertexData().MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
            const Vector4f& so = instances[i].lightmapScaleOffset;
            const bool scaled = HasScaleOffset(instances[i]);
            for (int v = 0; v < mesh.GetVertexCount(); ++v)
            {
                const Vector2f uv = source.IsNull() ? Vector2f(0, 0) : source[v];
                // With (0.5, 0.5, 0.25, 0), the coordinate (0.5, 0.5) becomes (0.5, 0.25).
                uvs[base + v] = scaled ? Vector2f(uv.x * so.x + so.z, uv.y * so.y + so.w) : uv;
            }
        });
    }
    if (channels & kShaderChannelsColor)
    {
        StrideIterator<ColorRGBA32> colors = out.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
        forEachInstance([&](size_t, const Mesh& mesh, int base) {
            StrideIterator<ColorRGBA32> source = mesh.GetVertexData().MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
            // White stands in for missing colours, as in Mesh::AddWhiteColorsIfRequested.
            for (int v = 0; v < mesh.GetVertexCount(); ++v)
                colors[base + v] = source.IsNull() ? ColorRGBA32(255, 255, 255, 255) : source[v];
        });
    }
    if (skinned)
    {
        // Bind poses are appended without merging equal ones, and bone indices move along: after a
        // first mesh with 20 poses, bone 3 of the second becomes 23.
        int bindposeOffset = 0;
        forEachInstance([&](size_t, const Mesh& mesh, int base) {
            const std::vector<BoneInfluence>& from = mesh.GetBoneWeights();
            // Both limits matter: a short weight array leaves the remaining vertices at zero, and
            // a long one must not run into the next instance.
            for (size_t v = 0; v < from.size() && v < size_t(mesh.GetVertexCount()); ++v)
            {
                BoneInfluence influence = from[v];
                for (int k = 0; k < 4; ++k)
                    influence.boneIndex[k] += bindposeOffset;
                skin[size_t(base) + v] = influence;
            }
            std::copy(mesh.GetBindposes().begin(), mesh.GetBindposes().end(), bindposes.begin() + bindposeOffset);
            bindposeOffset += int(mesh.GetBindposes().size());
        });
    }
    // Sent once every channel is written, so users do not see a half-filled mesh.
    target.SetChannelsDirty(channels, true);
    return true;
}

// Writes the triangles of each instance's submesh into the target, whose vertices must already be
// in place. With ownOffsets the first vertex comes from the instance's vertexOffset; otherwise it
// is the sum of the vertex counts before it.
void CombineMeshIndices(const std::vector<CombineInstance>& instances, Mesh& target, bool mergeSubMeshes, bool ownOffsets)
{
    int runningBase = 0;
    auto instanceTriangles = [&](const CombineInstance& instance, std::vector<UInt32>& out) {
        out.clear();
        // An unusable instance yields no triangles and leaves the running base alone.
        if (instance.mesh == nullptr || instance.subMeshIndex < 0 || instance.subMeshIndex >= instance.mesh->GetSubMeshCount())
            return;
        int base = runningBase;
        if (ownOffsets)
            base = instance.vertexOffset;
        else
            runningBase += instance.mesh->GetVertexCount();
        instance.mesh->GetSubMeshTriangles(instance.subMeshIndex, out);
        for (UInt32& index : out)
            index += UInt32(base);
        // A mirroring transform turns the winding around: reversing the indices turns it back.
        const Matrix4x4f& m = instance.transform;
        // Determinant of the upper 3x3 part; it is negative for an odd number of mirrored axes,
        // for example -1 for scale (-1, 1, 1).
        const float determinant = m.Get(0, 0) * (m.Get(1, 1) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 1)) -
                                  m.Get(0, 1) * (m.Get(1, 0) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 0)) +
                                  m.Get(0, 2) * (m.Get(1, 0) * m.Get(2, 1) - m.Get(1, 1) * m.Get(2, 0));
        if (determinant < 0.0f)
            std::reverse(out.begin(), out.end());
    };
    std::vector<UInt32> triangles;
    if (mergeSubMeshes)
    {
        std::vector<UInt32> all;
        for (const CombineInstance& instance : instances)
        {
            instanceTriangles(instance, triangles);
            all.insert(all.end(), triangles.begin(), triangles.end());
        }
        // The submesh has to exist before SetTriangles fills it.
        target.SetSubMeshCount(1);
        // Flags of 0 announce 32-bit indices, matching the UInt32 array.
        target.SetTriangles(all.data(), int(all.size()), 0, kPrimitiveTriangles, 0);
    }
    else
    {
        // One submesh per instance, skipped ones included, so submesh i always belongs to instance
        // i; a skipped one is set with zero indices.
        target.SetSubMeshCount(int(instances.size()));
        for (size_t i = 0; i < instances.size(); ++i)
        {
            instanceTriangles(instances[i], triangles);
            target.SetTriangles(triangles.data(), int(triangles.size()), int(i), kPrimitiveTriangles, 0);
        }
    }
}
