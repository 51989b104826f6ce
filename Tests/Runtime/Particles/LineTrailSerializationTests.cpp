// The stored forms of the line renderer (class 120) and the trail renderer (class 96), from
// fixtures packed by Python's struct module, read and written back byte for byte.
#include <gtest/gtest.h>

#include <sstream>

#include "Runtime/Particles/LineRenderer.h"
#include "Runtime/Particles/TrailRenderer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"

namespace
{
// The Renderer's fields (enabled, shadows, lightmap index, tiling, one material, no subsets,
// static batch root, probes, anchor), then each class's own.
const char* const kFixtures = R"(import struct
P = lambda fmt, *v: struct.pack('<' + fmt, *v)
ref = lambda i=0: P('ii', i, 0)
base = ref(0) + P('4B', 1, 1, 1, 255) + P('4f', 1, 1, 0, 0) + P('i', 1) + ref(0) + P('i', 0) + ref(0) + P('B3x', 0) + ref(0)
rgba = lambda r, g, b, a: P('4B', r, g, b, a)
points = [(0, 1, 2), (3, 4, 5), (-1, 0.5, 8)]
line = base + P('i', len(points)) + b''.join(P('3f', *p) for p in points)
line += P('ff', 0.5, 0.25) + rgba(255, 0, 0, 255) + rgba(0, 0, 255, 128) + P('B', 0)
trail = base + P('3f', 2.5, 0.3, 0.1) + b''.join(rgba(10 * i, 20 * i, 30 * i, 255 - i) for i in range(5))
trail += P('f', 0.2) + P('B', 1)
print(line.hex())
print(trail.hex())
)";
}

TEST(LineTrailSerializationTest, LineAndTrailRecordsReadAndRewriteByteIdentical)
{
    std::istringstream lines(RunPython(kFixtures));
    std::string line, trail;
    std::getline(lines, line);
    std::getline(lines, trail);
    ASSERT_FALSE(trail.empty());

    Object* object = ReadAndRewrite("LineRenderer", HexBytes(line));
    ASSERT_NE(object, nullptr);
    LineRenderer& read = *static_cast<LineRenderer*>(object);
    ASSERT_EQ(read.GetPositions().size(), 3u);
    EXPECT_EQ(read.GetPositions()[2], Vector3f(-1, 0.5f, 8));
    EXPECT_FLOAT_EQ(read.GetParameters().startWidth, 0.5f);
    EXPECT_FLOAT_EQ(read.GetParameters().endWidth, 0.25f);
    EXPECT_EQ(read.GetParameters().m_StartColor, ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(read.GetParameters().m_EndColor, ColorRGBA32(0, 0, 255, 128));
    EXPECT_FALSE(read.GetUseWorldSpace());
    // A byte colour is a version 2 node of one hidden UInt32.
    TypeTree tree;
    GenerateTypeTree(*object, tree, 0);
    for (const char* path : {"m_Parameters.m_StartColor", "m_Parameters.m_EndColor"})
    {
        const TypeTree* colour = FindTypeTreeNode(tree, path);
        ASSERT_NE(colour, nullptr) << path;
        EXPECT_EQ(colour->m_Type, "ColorRGBA") << path;
        EXPECT_EQ(colour->m_Version, 2) << path;
        ASSERT_EQ(colour->m_Children.size(), 1u) << path;
        EXPECT_EQ(colour->m_Children.front().m_Name, "rgba") << path;
        EXPECT_EQ(colour->m_Children.front().m_Type, "UInt32") << path;
        EXPECT_EQ(colour->m_Children.front().m_MetaFlag, 1u) << path;
    }
    DeleteObject(object);

    object = ReadAndRewrite("TrailRenderer", HexBytes(trail));
    ASSERT_NE(object, nullptr);
    TrailRenderer& readTrail = *static_cast<TrailRenderer*>(object);
    EXPECT_FLOAT_EQ(readTrail.GetTime(), 2.5f);
    EXPECT_FLOAT_EQ(readTrail.GetStartWidth(), 0.3f);
    EXPECT_FLOAT_EQ(readTrail.GetEndWidth(), 0.1f);
    EXPECT_EQ(readTrail.GetColors()[4], ColorRGBA32(40, 80, 120, 251));
    EXPECT_TRUE(readTrail.GetAutodestruct());
    DeleteObject(object);
}
