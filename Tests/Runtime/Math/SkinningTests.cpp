/*
 * Compares the output of the skinning and strided transform routines bit for bit with stored
 * reference values or with results of the plain TransformPoints routines. A fixture builds the
 * bone matrices and five ten-float vertices, packs the leading floats of each for the layout under
 * test, and derives the expected output from the same data. The function tables and the float
 * counts share one index, so a loop over it runs each layout through the one-, two- and four-bone
 * variants.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Skinning.h"
#include "Runtime/Math/TransformVertices.h"
#include "Tests/Runtime/Math/MathTestUtilities.h"
#include "Tests/Runtime/Math/ReferenceValues.h"

using namespace MathReference;

namespace
{
const float kSentinel = -12345.0f;
const int kChannelFloats[3] = {3, 6, 10}; // positions; with normals; with normals and tangents

using SkinFunction1 = void (*)(const Matrix4x4f*, const void*, const void*, const std::int32_t*, void*);
using SkinFunction2 = void (*)(const Matrix4x4f*, const void*, const void*, const BoneInfluence2*, void*);
using SkinFunction4 = void (*)(const Matrix4x4f*, const void*, const void*, const BoneInfluence*, void*);
// The index means the same layout here as in kChannelFloats: 0 is positions, 1 adds normals, 2
// adds tangents. Reordering one array without the others would pair a routine with the wrong
// vertex size.
const SkinFunction1 kSkin1[3] = {SkinVertices1BoneP, SkinVertices1BonePN, SkinVertices1BonePNT};
const SkinFunction2 kSkin2[3] = {SkinVertices2BonesP, SkinVertices2BonesPN, SkinVertices2BonesPNT};
const SkinFunction4 kSkin4[3] = {SkinVertices4BonesP, SkinVertices4BonesPN, SkinVertices4BonesPNT};

class SkinningTest : public ::testing::Test
{
protected:
    static const int kVertexCount = 5;

    void SetUp() override
    {
        for (int i = 0; i < 4; ++i)
            bones[i] = MakeMatrix4x4(kBones + i * 16);
        // Values with few significant bits, so that blends of copies of this matrix are exact.
        const Quaternionf rotation = Normalize(Quaternionf(0.25f, -0.5f, 0.125f, 1.0f));
        Matrix4x4f m;
        m.SetTRS(Vector3f(1.5f, -2.25f, 0.75f), rotation, Vector3f(2.0f, 0.5f, 1.0f));
        // Rounds each element to a multiple of 1/64, so 0.7 becomes 45/64. Weighted by 0.5, 0.25,
        // 0.125 and 0.125 the parts are 22.5, 11.25, 5.625 and 5.625 sixty-fourths, all exact in a
        // float, and they add up to 45/64 again.
        for (float& value : m.m_Data)
            value = std::round(value * 64.0f) / 64.0f;
        shortBone = m;
        for (int v = 0; v < kVertexCount; ++v)
            for (int k = 0; k < 10; ++k)
                vertices[v * 10 + k] = kSkinVertex[k] * static_cast<float>(v + 1) + static_cast<float>(k) * 0.125f;
    }

    // Vertices with the first floatsPerVertex floats of each reference vertex, packed.
    std::vector<float> Packed(int floatsPerVertex) const
    {
        std::vector<float> packed;
        for (int v = 0; v < kVertexCount; ++v)
            packed.insert(packed.end(), vertices + v * 10, vertices + v * 10 + floatsPerVertex);
        return packed;
    }

    // What the plain point and vector transforms give for the packed vertices.
    std::vector<float> ThroughPlainRoutines(const Matrix4x4f& m, int floatsPerVertex) const
    {
        // Starts from a packed copy and transforms it in place. What is not transformed keeps its
        // source value, which is how tangent w, float 9 of a vertex, comes out as a plain copy.
        std::vector<float> expected = Packed(floatsPerVertex);
        for (int v = 0; v < kVertexCount; ++v)
        {
            float* vertex = expected.data() + v * floatsPerVertex;
            // One vertex per call, because with normals present the positions are no longer
            // contiguous Vector3f values. Positions take the 3x4 routine, while normals and
            // tangents take the 3x3 one with the same matrix, not an inverse transpose.
            TransformPoints3x4(m, reinterpret_cast<Vector3f*>(vertex), reinterpret_cast<Vector3f*>(vertex), 1);
            if (floatsPerVertex >= 6)
                TransformPoints3x3(m, reinterpret_cast<Vector3f*>(vertex + 3), reinterpret_cast<Vector3f*>(vertex + 3), 1);
            if (floatsPerVertex == 10)
                TransformPoints3x3(m, reinterpret_cast<Vector3f*>(vertex + 6), reinterpret_cast<Vector3f*>(vertex + 6), 1);
        }
        return expected;
    }

    Matrix4x4f bones[4];
    Matrix4x4f shortBone;
    float vertices[kVertexCount * 10];
};
}

TEST_F(SkinningTest, FourBonesMatchTheReferenceBitForBit)
{
    BoneInfluence influence;
    for (int i = 0; i < 4; ++i)
    {
        influence.weight[i] = kSkinWeights[i];
        influence.boneIndex[i] = kSkinIndices[i];
    }
    float out[10];
    SkinVertices4BonesPNT(bones, kSkinVertex, kSkinVertex + 10, &influence, out);
    ExpectBitsEqual(kSkinnedVertex, out, 10, "four-bone skinning");
    EXPECT_EQ(-1.0f, out[9]) << "tangent w is copied";
}

TEST_F(SkinningTest, OneTwoAndFourBonesEqualThePlainVectorRoutines)
{
    // With four equal matrices, any choice of bones gives shortBone again as long as the weights
    // add up to 1, as 0.5 + 0.5 and 0.5 + 0.25 + 0.125 + 0.125 do. That lets one expected array
    // serve all three bone counts.
    Matrix4x4f copies[4] = {shortBone, shortBone, shortBone, shortBone};
    std::vector<std::int32_t> indices(kVertexCount, 2);
    std::vector<BoneInfluence2> two(kVertexCount, BoneInfluence2{{0.5f, 0.5f}, {3, 1}});
    std::vector<BoneInfluence> four(kVertexCount, BoneInfluence{{0.5f, 0.25f, 0.125f, 0.125f}, {0, 3, 1, 2}});
    for (int channels = 0; channels < 3; ++channels)
    {
        const int floats = kChannelFloats[channels];
        const std::vector<float> source = Packed(floats);
        const std::vector<float> expected = ThroughPlainRoutines(shortBone, floats);
        const float* end = source.data() + source.size();
        std::vector<float> out(source.size(), kSentinel);

        kSkin1[channels](copies, source.data(), end, indices.data(), out.data());
        ExpectBitsEqual(expected.data(), out.data(), out.size(), "one bone");
        kSkin2[channels](copies, source.data(), end, two.data(), out.data());
        ExpectBitsEqual(expected.data(), out.data(), out.size(), "two bones");
        kSkin4[channels](copies, source.data(), end, four.data(), out.data());
        ExpectBitsEqual(expected.data(), out.data(), out.size(), "four bones");

        // Weights (1, 0, 0, 0) select the first bone of otherwise different matrices.
        const std::vector<float> first = ThroughPlainRoutines(bones[2], floats);
        // The first index is 2, which is why the expected values come from bones[2]. The other
        // bones have weight zero and must not change a bit.
        std::vector<BoneInfluence> single(kVertexCount, BoneInfluence{{1.0f, 0.0f, 0.0f, 0.0f}, {2, 0, 3, 1}});
        kSkin4[channels](bones, source.data(), end, single.data(), out.data());
        ExpectBitsEqual(first.data(), out.data(), out.size(), "four bones weighted (1, 0, 0, 0)");
    }
}

TEST_F(SkinningTest, WeightsAreNotRenormalised)
{
    Matrix4x4f identities[2];
    identities[0].SetIdentity();
    identities[1].SetIdentity();
    // The weights add up to 0.75, and each transformed channel has to shrink by that factor:
    // position (4, 8, -2) becomes (3, 6, -1.5), and the unit normal and tangent become 0.75 long.
    // Dividing by the weight sum would give the source back. Tangent w stays -1 because it is
    // copied.
    const BoneInfluence2 influence = {{0.5f, 0.25f}, {0, 1}};
    const float source[10] = {4, 8, -2, 1, 0, 0, 0, 1, 0, -1};
    float out[10];
    SkinVertices2BonesPNT(identities, source, source + 10, &influence, out);
    const float expected[10] = {3, 6, -1.5f, 0.75f, 0, 0, 0, 0.75f, 0, -1};
    ExpectBitsEqual(expected, out, 10, "two identity bones with weights (0.5, 0.25)");
}

TEST_F(SkinningTest, OneVertexWritesExactlyOneVertex)
{
    const std::int32_t index = 1;
    const BoneInfluence2 two = {{0.5f, 0.5f}, {0, 1}};
    const BoneInfluence four = {{0.25f, 0.25f, 0.25f, 0.25f}, {0, 1, 2, 3}};
    for (int channels = 0; channels < 3; ++channels)
    {
        const int floats = kChannelFloats[channels];
        for (int bonesPerVertex : {1, 2, 4})
        {
            float out[11];
            for (float& value : out)
                value = kSentinel;
            const float* end = vertices + floats;
            if (bonesPerVertex == 1)
                kSkin1[channels](bones, vertices, end, &index, out);
            else if (bonesPerVertex == 2)
                kSkin2[channels](bones, vertices, end, &two, out);
            else
                kSkin4[channels](bones, vertices, end, &four, out);
            // Checks both sides of the boundary: with 3 floats, out[2] must have been written and
            // out[3] must still hold the sentinel.
            EXPECT_NE(kSentinel, out[floats - 1]) << bonesPerVertex << " bones, " << floats << " floats";
            EXPECT_EQ(kSentinel, out[floats]) << bonesPerVertex << " bones, " << floats << " floats";

            // An empty range writes nothing.
            out[0] = kSentinel;
            kSkin4[channels](bones, vertices, vertices, &four, out);
            EXPECT_EQ(kSentinel, out[0]);
        }
    }
}

TEST(TransformVerticesStrided, TransformsAndCopiesEveryLayoutOfTheTable)
{
    const Matrix4x4f a = MakeMatrix4x4(kMatrixA);
    // Interleaved source: position, normal, five extra words (a colour and two texture-coordinate
    // pairs, NaN patterns included), tangent: 17 words.
    const int kWords = 17;
    // Stride in bytes: 68. Position, normal, extra words and tangent fill words 0 to 14; words 15
    // and 16 stay zero and the stride steps over them.
    const int kStride = kWords * 4;
    // Kept as integers and compared with memcmp, because a NaN never compares equal to itself as a
    // float, and passing one through float arithmetic may change its bits.
    const std::uint32_t extraBits[5] = {0xFF8000FFu, 0x7FC00001u, 0xFFFFFFFFu, 0x3F800000u, 0x7F800001u};
    const float tangent[4] = {kSkinVertex[6], kSkinVertex[7], kSkinVertex[8], -1.0f};
    std::vector<std::uint32_t> source(2 * kWords);
    for (int v = 0; v < 2; ++v)
    {
        std::uint32_t* vertex = source.data() + v * kWords;
        std::memcpy(vertex, kSkinVertex, 6 * sizeof(float));
        std::memcpy(vertex + 6, extraBits, sizeof(extraBits));
        std::memcpy(vertex + 11, tangent, sizeof(tangent));
    }
    Vector3f normal;
    TransformPoints3x3(a, reinterpret_cast<const Vector3f*>(kSkinVertex + 3), &normal, 1);
    Vector3f tangentXYZ;
    TransformPoints3x3(a, reinterpret_cast<const Vector3f*>(tangent), &tangentXYZ, 1);

    for (int row = 0; row < kTransformVerticesStridedRows; ++row)
    {
        const bool normals = row >= 1;
        const bool tangents = row == 2;
        // extraBits holds five words, so the table's maximum must not exceed 5, or the comparison
        // below would read past the array.
        for (int extra = 0; extra <= kTransformVerticesStridedMaxExtraWords; ++extra)
        {
            SCOPED_TRACE(::testing::Message() << "row " << row << ", " << extra << " extra words");
            // Output is packed in the order position, normal, extra words, tangent. Row 2 with 5
            // extra words gives 3 + 3 + 5 + 4 = 15 words per vertex, row 0 with none gives 3.
            const int outWords = 3 + (normals ? 3 : 0) + extra + (tangents ? 4 : 0);
            std::vector<std::uint32_t> out(2 * outWords + 1, 0xDEADBEEFu);
            TransformVerticesStridedTable[row][extra](source.data(), source.data() + 2 * kWords, source.data() + 6, &a,
                                                      out.data(), kStride, source.data() + 11);
            for (int v = 0; v < 2; ++v)
            {
                // Positions have a reference of their own, because float addition is rounded at
                // each step and a different order of additions can change the last bits.
                const float* vertex = reinterpret_cast<const float*>(out.data() + v * outWords);
                // The translation is added first here, unlike in TransformPoints3x4.
                ExpectBitsEqual(kStridedPositionThroughA, vertex, 3, "position");
                int word = 3;
                if (normals)
                {
                    ExpectBitsEqual(&normal.x, vertex + word, 3, "normal");
                    word += 3;
                }
                EXPECT_EQ(0, std::memcmp(extraBits, vertex + word, extra * 4)) << "extra words copied bit for bit";
                word += extra;
                if (tangents)
                {
                    ExpectBitsEqual(&tangentXYZ.x, vertex + word, 3, "tangent");
                    EXPECT_EQ(-1.0f, vertex[word + 3]);
                }
            }
            EXPECT_EQ(0xDEADBEEFu, out[2 * outWords]) << "nothing written past the last vertex";
        }
    }
}
