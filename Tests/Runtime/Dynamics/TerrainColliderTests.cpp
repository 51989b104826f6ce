// The terrain height map against a numpy port of its rules (heights, Sobel normals, patch errors
// and bounds of a random map), and the terrain collider: rays down meet the interpolated height,
// tree capsules and the material they share with the height field, terrain-change messages, loaded
// sizes that do not fit.
#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitHeightField.h"
#include "Platform/PhysicsKit/KitSDK.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Platform/PhysicsKit/KitShape.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Tests/Runtime/Dynamics/TerrainTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// A random 65 x 65 map of size (64, 10, 128): the values, then what the rules give for them.
const char* const kReference = R"(
rng = np.random.default_rng(46)
levels = 2
W = 16 * 2 ** levels + 1
sx, sy, sz = 1.0, 10.0, 2.0
v = rng.random((W, W), dtype=np.float32)
h = np.clip(np.floor(v * np.float32(32766) + np.float32(0.5)), 0, 32766).astype(np.int64)
def H(x, z):
    return sy / 32766.0 * h[min(max(x, 0), W - 1), min(max(z, 0), W - 1)]
def interp(u, v):
    fx, fz = np.float32(u) * np.float32(W - 1), np.float32(v) * np.float32(W - 1)
    i, j = int(fx), int(fz)
    dx, dz = fx - i, fz - j
    h00, h11 = H(i, j), H(i + 1, j + 1)
    if dx > dz:
        h10 = H(i + 1, j)
        return h00 + dx * (h10 - h00) + dz * (h11 - h10)
    h01 = H(i, j + 1)
    return h00 + dz * (h01 - h00) + dx * (h11 - h01)
def normal(x, z):
    gx = (H(x+1, z-1) + 2 * H(x+1, z) + H(x+1, z+1) - H(x-1, z-1) - 2 * H(x-1, z) - H(x-1, z+1)) / sx
    gz = (H(x-1, z+1) + 2 * H(x, z+1) + H(x+1, z+1) - H(x-1, z-1) - 2 * H(x, z-1) - H(x+1, z-1)) / sz
    n = np.array([-gx, 5.0, -gz])
    return n / np.linalg.norm(n)
def error(px, pz, L):
    if L == 0:
        return 0.0
    s = 2 ** L
    bx, bz = px * 16 * s, pz * 16 * s
    G = np.array([[H(bx + i * s, bz + j * s) for j in range(17)] for i in range(17)])
    worst = 0.0
    for a in range(16 * s + 1):
        i0 = min(a // s, 16); i1 = min(i0 + 1, 16); fx = a / s - i0
        for b in range(16 * s + 1):
            j0 = min(b // s, 16); j1 = min(j0 + 1, 16); fz = b / s - j0
            g = (G[i0, j0] * (1 - fx) + G[i1, j0] * fx) * (1 - fz) + (G[i0, j1] * (1 - fx) + G[i1, j1] * fx) * fz
            worst = max(worst, abs(H(bx + a, bz + b) - g))
    return worst
def minmax(px, pz, L):
    s = 2 ** L
    G = [h[min(px * 16 * s + i * s, W - 1), min(pz * 16 * s + j * s, W - 1)] for i in range(17) for j in range(17)]
    return min(G) / 32766.0, max(G) / 32766.0
print(' '.join('%.9g' % x for x in v.flatten()))
points = rng.random((40, 2))
for u, w in points:
    print(u, w, interp(u, w))
for x, z in [(0, 0), (64, 64), (10, 20), (33, 5), (0, 40)]:
    print(x, z, *normal(x, z))
for L in range(levels + 1):
    n = 2 ** (levels - L)
    for pz in range(n):
        for px in range(n):
            print(error(px, pz, L), *minmax(px, pz, L))
)";

}

// Adds one helper to TerrainDataTest. Tests that need uneven ground start from ReferenceData and
// check the engine against the numbers the script printed. The others build small flat maps or
// hand-made bytes, where the expected values can be worked out by hand.
class TerrainTest : public TerrainDataTest
{
protected:
    // The numpy reference's map set into a fresh terrain data.
    TerrainData& ReferenceData(std::vector<double>& rest)
    {
        // The script prints one flat stream: 4225 heights, then 40 points of three numbers, 5
        // normals of five and 21 patches of three. Positions alone tell them apart, so a change to
        // any print in the script must be matched in the tests that read the rest.
        const std::vector<double> numbers = RunNumpy(kReference);
        const size_t count = 65 * 65;
        // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a
        // function returning void and this one returns a reference.
        EXPECT_GT(numbers.size(), count);
        TerrainData& data = Data();
        Heightmap& map = data.GetHeightmap();
        map.SetResolution(65);
        // With 64 cells a side this size gives a scale of 64/64 = 1, 10 and 128/64 = 2, the sx, sy
        // and sz the script computes with. The unequal x and z scales make swapped axes show up.
        map.SetSize(Vector3f(64, 10, 128));
        // v[x, z] printed x-major; the values go in x fastest.
        std::vector<float> values(count);
        // Transposes the block. Sample (1, 0) is number 65 of the output and goes to values[1],
        // while sample (0, 1) is number 1 and goes to values[65].
        for (int x = 0; x < 65; ++x)
            for (int z = 0; z < 65; ++z)
                values[size_t(x) + 65 * size_t(z)] = float(numbers[size_t(x) * 65 + z]);
        // The last argument is the delay flag. With false the patch errors and bounds are computed
        // within the call, so the tests can read them straight away.
        EXPECT_TRUE(map.SetHeights(0, 0, 65, 65, values.data(), values.size(), false));
        // What stays keeps its order: 0 to 119 are the points as u, v, height; 120 to 144 the
        // normals as x, z and the vector; 145 to 207 the patches as error, minimum, maximum.
        rest.assign(numbers.begin() + count, numbers.end());
        return data;
    }
};

TEST_F(TerrainTest, AdjustedSizesAndResolution)
{
    // A valid side is a power of two plus one, from 33 to 4097. Other requests go up to the next
    // one, so 600 gives 1025 and not the nearer 513. Zero and negative requests end at 33, and the
    // largest int must come out as 4097 without overflowing on the way.
    const int cases[][2] = {{513, 513}, {600, 1025}, {100, 129}, {20, 33}, {0, 33}, {-7, 33}, {100000, 4097}, {0x7FFFFFFF, 4097}};
    for (const auto& c : cases)
        EXPECT_EQ(Heightmap::GetAdjustedSize(c[0]), c[1]) << c[0];
    Heightmap& map = Data().GetHeightmap();
    map.SetResolution(513);
    EXPECT_EQ(map.GetWidth(), 513);
    // A level 0 patch is 16 cells wide and each level doubles that, so 512 cells make 32 patches a
    // side and take 5 doublings to reach a single patch.
    EXPECT_EQ(map.GetLevels(), 5);
    map.SetResolution(0);
    EXPECT_EQ(map.GetWidth(), 33);
    EXPECT_EQ(map.GetLevels(), 1);
    // 32 cells give 2 x 2 patches at level 0 and one at level 1, 5 in all. Each has one error and
    // a minimum and maximum height, hence 5 and 10 entries.
    EXPECT_EQ(map.GetPatchCount(), 5);
    EXPECT_EQ(map.GetPrecomputedErrors().size(), 5u);
    EXPECT_EQ(map.GetMinMaxPatchHeights().size(), 10u);
}

TEST_F(TerrainTest, HeightsAreQuantizedClampedAndBlocksChecked)
{
    Heightmap& map = Data().GetHeightmap();
    const float values[] = {1.0f, 0.99999f, -0.5f, 0.5f, 2.0f, std::numeric_limits<float>::quiet_NaN()};
    ASSERT_TRUE(map.SetHeights(3, 4, 6, 1, values, 6, false));
    // A height is stored as floor(v * 32766 + 0.5), held to 0..32766. 0.99999 gives 32766.17 and
    // so the full 32766, 0.5 gives 16383.5 and so 16383, and not a number must become 0.
    const int expected[] = {32766, 32766, 0, 16383, 32766, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(map.GetRawHeight(3 + i, 4), expected[i]) << i;
    float out[6];
    ASSERT_TRUE(map.GetHeights(3, 4, 6, 1, out));
    // GetHeights gives back fractions of the full height, not world units: raw 32766 times the
    // step of about 1/32766 is 1 again.
    EXPECT_FLOAT_EQ(out[0], 32766 * 0.00003051944f);
    // Blocks outside the map, or too few values, are refused and change nothing.
    TestLogCapture log;
    // The map is 33 samples wide here, so a block from 30 with 6 samples would end at 35. The next
    // calls start below zero and ask for 9 values where 6 are given.
    EXPECT_FALSE(map.SetHeights(30, 0, 6, 1, values, 6, false));
    EXPECT_FALSE(map.SetHeights(-1, 0, 1, 1, values, 6, false));
    EXPECT_FALSE(map.SetHeights(0, 0, 3, 3, values, 6, false));
    EXPECT_FALSE(map.GetHeights(0, 30, 1, 6, out));
    // Three refused writes and one refused read, with one line logged for each.
    EXPECT_EQ(log.Count("out-of-bounds terrain height"), 4);
    // The 3 x 3 block began at this sample with a value of 1.0, so a partial write before the size
    // check would have left 32766 here.
    EXPECT_EQ(map.GetRawHeight(0, 0), 0);
    // A flat map: normals up, no steepness.
    Heightmap& flat = Data().GetHeightmap();
    EXPECT_FLOAT_EQ(flat.GetInterpolatedNormal(0.3f, 0.7f).y, 1.0f);
    EXPECT_FLOAT_EQ(flat.GetSteepness(0.3f, 0.7f), 0.0f);
}

TEST_F(TerrainTest, RandomMapMatchesTheNumpyPort)
{
    std::vector<double> rest;
    Heightmap& map = ReferenceData(rest).GetHeightmap();
    // 120 numbers for the points, 25 for the normals and 63 for the 16 + 4 + 1 patches. This is
    // fatal because the loops below index rest without further checks.
    ASSERT_EQ(rest.size(), 40 * 3 + 5 * 5 + 21 * 3u);
    // One cursor runs through all three loops. Each must step by exactly the count the script
    // prints per line, or every later comparison reads the wrong numbers.
    size_t at = 0;
    // One raw height step is 10/32766, about 3e-4 units, so the tolerance of 2e-5 leaves room for
    // float rounding but not for a height one step off.
    for (int i = 0; i < 40; ++i, at += 3)
        EXPECT_NEAR(map.GetInterpolatedHeight(float(rest[at]), float(rest[at + 1])), rest[at + 2], 2e-5) << rest[at] << " " << rest[at + 1];
    for (int i = 0; i < 5; ++i, at += 5)
    {
        // The sample coordinates were printed along with the normal. Three of the five lie on the
        // map's border, where the Sobel neighbours outside the map are clamped to the edge sample.
        const Vector3f n = map.GetSampleNormal(int(rest[at]), int(rest[at + 1]));
        EXPECT_NEAR(n.x, rest[at + 2], 1e-5);
        EXPECT_NEAR(n.y, rest[at + 3], 1e-5);
        EXPECT_NEAR(n.z, rest[at + 4], 1e-5);
    }
    // Patches are numbered level by level from the finest, x fastest within a level: level 0 takes
    // 0 to 15, level 1 takes 16 to 19 and level 2 is 20. The script's loops print in the same
    // order.
    for (int index = 0; index < 21; ++index, at += 3)
    {
        EXPECT_NEAR(map.GetPrecomputedErrors()[index], rest[at], 2e-5) << index;
        // Bounds are stored as pairs of fractions, minimum at 2 * index and maximum right after
        // it, unlike the errors, which are in world units.
        EXPECT_NEAR(map.GetMinMaxPatchHeights()[2 * index], rest[at + 1], 1e-6) << index;
        EXPECT_NEAR(map.GetMinMaxPatchHeights()[2 * index + 1], rest[at + 2], 1e-6) << index;
    }
    // Bounds of patch (1, 0) at level 1: x 32..64, z 0..64 (scale 2), y from the fractions.
    Vector3f center, extents;
    map.GetPatchBounds(1, 0, 1, center, extents);
    // Patch (1, 0) of level 1 has index 16 + 1 = 17, so its three numbers start at 145 + 51 = 196.
    // The error comes first, which puts the minimum at pair + 1 and the maximum at pair + 2.
    const size_t pair = (40 * 3 + 5 * 5) + size_t(16 + 1) * 3;
    EXPECT_NEAR(center.x, 48.0f, 1e-4f);
    EXPECT_NEAR(extents.z, 32.0f, 1e-4f);
    // The stored fractions have to be multiplied by the terrain height of 10 to give the centre in
    // world units.
    EXPECT_NEAR(center.y, 10.0 * (rest[pair + 1] + rest[pair + 2]) / 2.0, 1e-4);
}

// The expected values come from the map's own edge samples, not from the script. The random map
// matters here: on flat ground a query that read the wrong corner would still pass.
TEST_F(TerrainTest, QueriesOffTheMapReadItsEdge)
{
    std::vector<double> rest;
    Heightmap& map = ReferenceData(rest).GetHeightmap();
    const int last = map.GetWidth() - 1;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float u, v;
        int x, z;  // the sample the query must read
    };
    // The huge and infinite values cannot be converted to int, which is undefined in C++ for a
    // float out of range, so they must be clamped while still floats. Not a number counts as 0 on
    // its own axis only. {1, 1} is on the map but has no cell beyond it to interpolate towards.
    const Case cases[] = {
        {nan, nan, 0, 0}, {1e30f, 1e30f, last, last}, {-1e30f, 1e30f, 0, last}, {inf, -inf, last, 0},
        {3e9f, 0.0f, last, 0}, {-3e9f, nan, 0, 0}, {1.0f, 1.0f, last, last},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.u << " " << c.v);
        EXPECT_FLOAT_EQ(map.GetInterpolatedHeight(c.u, c.v), map.GetHeight(c.x, c.z));
        const Vector3f normal = map.GetInterpolatedNormal(c.u, c.v);
        const Vector3f sample = map.GetSampleNormal(c.x, c.z);
        EXPECT_NEAR(normal.x, sample.x, 1e-5f);
        EXPECT_NEAR(normal.y, sample.y, 1e-5f);
        EXPECT_NEAR(normal.z, sample.z, 1e-5f);
        // There is no reference for the steepness, so this only asks that nothing infinite or not
        // a number leaks through.
        EXPECT_TRUE(std::isfinite(map.GetSteepness(c.u, c.v)));
    }
}

TEST_F(TerrainTest, DelayedEditsStayPendingUntilRecomputed)
{
    std::vector<double> rest;
    Heightmap& map = ReferenceData(rest).GetHeightmap();
    const std::vector<float> before = map.GetPrecomputedErrors();
    // A block inside patch (3, 0) of level 0 and on the last sample of (2, 0): both, patch
    // (1, 0) of level 1 and the one patch of level 2.
    float values[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    // The block covers x 48 to 49 and z 2 to 3. Neighbouring patches share their border samples:
    // (2, 0) spans x 32 to 48 and (3, 0) spans 48 to 64, so an edit at 48 makes both out of date.
    ASSERT_TRUE(map.SetHeights(48, 2, 2, 2, values, 4, true));
    std::vector<int> pending;
    // An infinite error is the mark of a patch that waits to be recomputed.
    for (int index = 0; index < map.GetPatchCount(); ++index)
        if (map.GetPrecomputedErrors()[index] == std::numeric_limits<float>::infinity())
            pending.push_back(index);
    // Level 0 patches 2 and 3, then 16 + 1 for patch (1, 0) of level 1, then 20 for the top patch.
    const std::vector<int> expected = {2, 3, 17, 20};
    EXPECT_EQ(pending, expected);
    EXPECT_EQ(map.RecomputeInvalidPatches(), expected);
    // The first call cleared the marks, so a second one finds nothing to do.
    EXPECT_TRUE(map.RecomputeInvalidPatches().empty());
    // The same as computing them at once.
    std::vector<float> direct = map.GetPrecomputedErrors();
    // Writes the same heights again without delay. The errors are compared exactly, as both ways
    // must run the same computation on the same samples.
    ASSERT_TRUE(map.SetHeights(48, 2, 2, 2, values, 4, false));
    EXPECT_EQ(map.GetPrecomputedErrors(), direct);
    for (int index : expected)
        EXPECT_TRUE(std::isfinite(direct[index])) << index;
    (void)before;
}

TEST_F(TerrainTest, RaysDownMeetTheInterpolatedHeight)
{
    std::vector<double> rest;
    TerrainData& data = ReferenceData(rest);
    const Vector3f origin(10, -3, 5);
    GameObject& terrain = Make("Terrain", {}, origin);
    // 45 degrees about the y axis, set before the collider is made. The rays below aim at
    // unrotated positions, so a height field that followed this rotation would be hit at other
    // heights or missed.
    terrain.GetTransformPtr()->SetRotation(Quaternionf(0.0f, 0.3826834f, 0.0f, 0.9238795f));
    AddComponentsByName(terrain, {"TerrainCollider"});
    TerrainCollider& collider = Get<TerrainCollider>(terrain);
    collider.SetTerrainData(PPtr<TerrainData>::FromInstanceID(data.GetInstanceID()));
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_NEAR(collider.GetInverseSize().z, 1.0f / 128.0f, 1e-9f);
    const Heightmap& map = data.GetHeightmap();
    kit::KitScene& scene = *GetDynamicsScene();
    for (size_t i = 0; i < 40; ++i)
    {
        const float u = float(rest[3 * i]), v = float(rest[3 * i + 1]);
        // Starts above the highest possible ground, which is -3 + 10 = 7, and the ray is long
        // enough to reach the lowest at -3. The points are the 40 random ones of the reference.
        const kit::Vec3 from{origin.x + u * 64.0f, 20.0f, origin.z + v * 128.0f};
        kit::KitRaycastHit hit;
        EXPECT_TRUE(scene.raycastClosestShape(from, kit::Vec3{0, -1, 0}, 100.0f, 0xFFFFFFFFu, hit)) << u << " " << v;
        EXPECT_EQ(hit.shape, collider.GetShape());
        // Unturned by the Transform's rotation; the quads split as the interpolation does.
        EXPECT_NEAR(hit.worldImpact.y, origin.y + map.GetInterpolatedHeight(u, v), 2e-3f) << u << " " << v;
    }
    // Moving the terrain moves the height field.
    terrain.GetTransformPtr()->SetPosition(Vector3f(10, 1, 5));
    kit::KitRaycastHit hit;
    // Cast right after the move with no simulation step between, so the new pose must already be
    // visible to scene queries. (0.5, 0.5) of the map is 32 along x and 64 along z from the
    // terrain's corner.
    ASSERT_TRUE(scene.raycastClosestShape(kit::Vec3{10.0f + 32.0f, 20.0f, 5.0f + 64.0f}, kit::Vec3{0, -1, 0}, 100.0f, 0xFFFFFFFFu, hit));
    EXPECT_NEAR(hit.worldImpact.y, 1.0f + map.GetInterpolatedHeight(0.5f, 0.5f), 2e-3f);
}

TEST_F(TerrainTest, TreesBecomeStaticCapsulesOfTheirPrototype)
{
    TerrainData& data = Data();
    data.GetHeightmap().SetSize(Vector3f(100, 20, 50));
    GameObject& tree = Make("Tree", {"CapsuleCollider"});
    CapsuleCollider& capsule = Get<CapsuleCollider>(tree);
    capsule.SetRadius(0.5f);
    // The total height of 0.8 is less than two radii, which leaves no straight part. That case is
    // checked for the first tree; the scaled one below does have a straight part.
    capsule.SetHeight(0.8f);
    capsule.SetCenter(Vector3f(1, 2, 3));
    tree.SetLayer(4);
    data.GetTreePrototypes().push_back(TreePrototype{PPtr<GameObject>::FromInstanceID(tree.GetInstanceID()), 0.0f});
    TreeInstance plain;
    plain.position = Vector3f(0.5f, 0.0f, 0.5f);
    plain.widthScale = plain.heightScale = 1.0f;
    TreeInstance flipped = plain;
    flipped.widthScale = -2.0f;
    flipped.heightScale = 3.0f;
    TreeInstance missing = plain;
    // There is a single prototype, at index 0, so index 1 points past the list.
    missing.index = 1;
    TreeInstance notANumber = plain;
    notANumber.position.x = std::numeric_limits<float>::quiet_NaN();
    TreeInstance endless = plain;
    endless.widthScale = std::numeric_limits<float>::infinity();
    // The bad instances are mixed in with the good ones, so skipping one must not stop those after
    // it. The shapes come out as plain, then flipped.
    data.GetTreeInstances() = {plain, missing, flipped, notANumber, endless};

    // The capsules take the terrain collider's material, not the prototype capsule's.
    PhysicMaterial* materials[2];
    for (PhysicMaterial*& material : materials)
    {
        material = static_cast<PhysicMaterial*>(
            Object::CreateInstanceOfClass(PhysicMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        material->ResetToDefaults();
        material->AwakeFromLoad(0);
    }
    // With equal indices the material check further down could not tell the terrain's material
    // from the prototype's.
    ASSERT_NE(materials[0]->GetMaterialIndex(), materials[1]->GetMaterialIndex());
    capsule.SetMaterial(materials[0]);

    // Capturing starts before the collider gets its data, because the tree messages are logged
    // while the shapes are built.
    TestLogCapture log;
    GameObject& terrain = Make("Terrain", {}, Vector3f(0, 1, 0));
    AddComponentsByName(terrain, {"TerrainCollider"});
    TerrainCollider& collider = Get<TerrainCollider>(terrain);
    collider.SetMaterial(materials[1]);
    collider.SetTerrainData(PPtr<TerrainData>::FromInstanceID(data.GetInstanceID()));
    EXPECT_EQ(log.Count("Prototype for tree missing."), 1);
    EXPECT_EQ(log.Count("A tree of the terrain has no finite position or size; it gets no collider."), 2);
    ASSERT_EQ(collider.GetTreeShapes().size(), 2u);
    const kit::KitShape& first = *collider.GetTreeShapes()[0];
    EXPECT_FLOAT_EQ(first.getRadius(), 0.5f);
    // The kit's height is the part between the two end spheres: 0.8 - 2 * 0.5 is negative, so it
    // is held to a tiny positive length.
    EXPECT_FLOAT_EQ(first.getHeight(), 1e-5f);
    // The group is the layer of the prototype object, not that of the terrain.
    EXPECT_EQ(first.getGroup(), 4u);
    for (const kit::KitShape* treeShape : collider.GetTreeShapes())
        EXPECT_EQ(treeShape->getMaterial(), materials[1]->GetMaterialIndex());
    EXPECT_FALSE(first.getActor().isDynamic());
    const kit::Vec3 p = first.getActor().getGlobalPose().position;
    // Tree positions are fractions of the terrain size: 0.5 * 100 plus the capsule centre's 1 is
    // 51. Likewise y is the terrain's 1 plus 2, and z is 25 plus 3.
    EXPECT_NEAR(p.x, 51.0f, 1e-4f);
    EXPECT_NEAR(p.y, 3.0f, 1e-4f);
    EXPECT_NEAR(p.z, 28.0f, 1e-4f);
    // |width scale| for the radius, the signed one for the centre offset.
    const kit::KitShape& second = *collider.GetTreeShapes()[1];
    EXPECT_FLOAT_EQ(second.getRadius(), 1.0f);
    // 0.8 * 3 is the scaled total height, less twice the scaled radius of 0.5 * 2.
    EXPECT_FLOAT_EQ(second.getHeight(), 2.4f - 2.0f);
    const kit::Vec3 q = second.getActor().getGlobalPose().position;
    EXPECT_NEAR(q.x, 50.0f - 2.0f, 1e-4f);
    EXPECT_NEAR(q.y, 1.0f + 6.0f, 1e-4f);
    EXPECT_NEAR(q.z, 25.0f - 6.0f, 1e-4f);

    // Moving the terrain moves its height field only: the trees stay until the next shape.
    terrain.GetTransformPtr()->SetPosition(Vector3f(7, 1, 0));
    EXPECT_NEAR(collider.GetShape()->getGlobalPose().position.x, 7.0f, 1e-4f);
    const kit::Vec3 stayed = first.getActor().getGlobalPose().position;
    // Had the tree followed the terrain it would be at 58.
    EXPECT_NEAR(stayed.x, 51.0f, 1e-4f);
    EXPECT_NEAR(stayed.z, 28.0f, 1e-4f);

    // Setting the same data again rebuilds nothing; OnTerrainChanged 256 releases, 257 not.
    const kit::KitShape* shape = collider.GetShape();
    collider.SetTerrainData(collider.GetTerrainData());
    // Comparing the pointer shows that the shape was kept and not just replaced by an equal one.
    EXPECT_EQ(collider.GetShape(), shape);
    MessageData notRelease = MessageData::FromInt(257);
    terrain.SendMessageToComponents(kOnTerrainChanged, notRelease);
    EXPECT_EQ(collider.GetShape(), shape);
    MessageData release = MessageData::FromInt(256);
    // The collider gives up its shapes here, so first, second and shape must not be used after
    // this call.
    terrain.SendMessageToComponents(kOnTerrainChanged, release);
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_TRUE(collider.GetTreeShapes().empty());
    for (PhysicMaterial* material : materials)
        DestroyObjectImmediate(material);
}

TEST_F(TerrainTest, AMaterialChangeReachesTheHeightFieldAndItsTrees)
{
    TerrainData& data = Data();
    data.GetHeightmap().SetSize(Vector3f(100, 20, 50));
    GameObject& tree = Make("Tree", {"CapsuleCollider"});
    data.GetTreePrototypes().push_back(TreePrototype{PPtr<GameObject>::FromInstanceID(tree.GetInstanceID()), 0.0f});
    TreeInstance one;
    one.position = Vector3f(0.25f, 0.0f, 0.5f);
    one.widthScale = one.heightScale = 1.0f;
    TreeInstance two = one;
    two.position.x = 0.75f;
    data.GetTreeInstances() = {one, two};
    // Each material goes into the fixture's objects list as it is made, unlike the two of the test
    // above, which are destroyed by hand.
    const auto newMaterial = [&](const char* name) {
        auto* material = static_cast<PhysicMaterial*>(
            Object::CreateInstanceOfClass(PhysicMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        material->ResetToDefaults();
        material->SetName(name);
        material->AwakeFromLoad(0);
        objects.push_back(material);
        return material;
    };

    // sharedMaterial's setter (and material's) hands the new material to the collider; material's
    // getter hands it a copy of its own, which has a kit material of its own.
    struct Case
    {
        const char* property;
        // A plain function pointer is enough because the lambdas capture nothing. The returned
        // material is the one the shapes are expected to carry afterwards.
        PhysicMaterial* (*change)(TerrainCollider&, PhysicMaterial* replacement);
    };
    const Case cases[] = {
        {"sharedMaterial",
         [](TerrainCollider& collider, PhysicMaterial* replacement) {
             collider.SetMaterial(replacement);
             return replacement;
         }},
        {"material",
         [](TerrainCollider& collider, PhysicMaterial*) {
             // The copy is made for this collider, named by its instance ID. It only reaches the
             // shapes through the SetMaterial call that follows.
             PhysicMaterial* owned = PhysicMaterial::GetInstantiatedMaterial(collider.GetMaterial().Get(), collider.GetInstanceID());
             collider.SetMaterial(owned);
             return owned;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.property);
        PhysicMaterial* old = newMaterial("Old");
        GameObject& terrain = Make("Terrain", {"TerrainCollider"});
        TerrainCollider& collider = Get<TerrainCollider>(terrain);
        collider.SetMaterial(old);
        collider.SetTerrainData(PPtr<TerrainData>::FromInstanceID(data.GetInstanceID()));
        ASSERT_NE(collider.GetShape(), nullptr);
        ASSERT_EQ(collider.GetTreeShapes().size(), 2u);
        // Confirms the starting state, so that the later match is known to come from the change.
        EXPECT_EQ(collider.GetTreeShapes()[0]->getMaterial(), old->GetMaterialIndex());

        PhysicMaterial* now = c.change(collider, newMaterial("New"));
        // The replacement from newMaterial is already in the list, but the getter's copy is not.
        // The search keeps a material from being listed twice.
        if (now != old && std::find(objects.begin(), objects.end(), now) == objects.end())
            objects.push_back(now);
        ASSERT_NE(now->GetMaterialIndex(), old->GetMaterialIndex());
        // These pointers are read again after SetMaterial(nullptr), so that call has to change the
        // material on the existing shapes. If it rebuilt them, the second loop would read released
        // ones.
        const struct
        {
            const char* shape;
            const kit::KitShape* kitShape;
        } shapes[] = {{"height field", collider.GetShape()},
                      {"first tree capsule", collider.GetTreeShapes()[0]},
                      {"second tree capsule", collider.GetTreeShapes()[1]}};
        for (const auto& shape : shapes)
            EXPECT_EQ(shape.kitShape->getMaterial(), now->GetMaterialIndex()) << shape.shape;
        // None falls back to the kit's default material everywhere.
        collider.SetMaterial(nullptr);
        for (const auto& shape : shapes)
            EXPECT_EQ(shape.kitShape->getMaterial(), 0u) << shape.shape;
    }
}

TEST_F(TerrainTest, LoadedSizesThatDoNotFitAreRefused)
{
    TerrainData& data = Data();
    data.GetHeightmap().SetResolution(65);
    DynamicArray<UInt8> bytes(kMemDefault);
    WriteObjectToVector(data, bytes, 0);
    // The map ends with width, height, levels and the scale: claim a width of 40.
    ASSERT_GE(bytes.size(), 24u);
    // 40 is not a valid side and does not match the 65 x 65 heights stored before it.
    const int width = 40;
    std::memcpy(&bytes[bytes.size() - 24], &width, 4);
    TerrainData& loaded = *static_cast<TerrainData*>(Object::CreateInstanceOfClass(TerrainData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    datas.push_back(&loaded);
    ReadObjectFromVector(loaded, bytes, 0);
    // Capturing begins after the read, so the message must come from AwakeFromLoad, which is where
    // the loaded numbers are checked.
    TestLogCapture log;
    loaded.AwakeFromLoad(0);
    EXPECT_TRUE(log.Contains("does not fit together"));
    // The refused map falls back to the smallest one, 33 samples with its 5 patches, so width and
    // patch arrays agree again.
    EXPECT_EQ(loaded.GetHeightmap().GetWidth(), 33);
    EXPECT_EQ(loaded.GetHeightmap().GetPrecomputedErrors().size(), 5u);
    // The untouched bytes load as written.
    std::memcpy(&bytes[bytes.size() - 24], &data.GetHeightmap(), 0);
    // Puts the true width back and reads into the same object, which shows that a refused load
    // does not spoil a later one.
    const int good = 65;
    std::memcpy(&bytes[bytes.size() - 24], &good, 4);
    ReadObjectFromVector(loaded, bytes, 0);
    loaded.AwakeFromLoad(0);
    EXPECT_EQ(loaded.GetHeightmap().GetWidth(), 65);
}

// A loaded scale without cells a ray can walk (too thin, none, mirrored, not a number) is refused
// and the flat map gets the unit scale: a script's ray of 1000 units across a terrain whose cells
// were 3e-15 deep stepped through them for good.
TEST_F(TerrainTest, LoadedScalesWithoutUsableCellsAreRefused)
{
    TerrainData& data = Data();
    data.GetHeightmap().SetResolution(65);
    data.GetHeightmap().SetSize(Vector3f(128, 10, 128));
    DynamicArray<UInt8> bytes(kMemDefault);
    WriteObjectToVector(data, bytes, 0);
    // The map ends with its scale.
    ASSERT_GE(bytes.size(), 12u);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row breaks one axis and leaves the others valid. 1e-4 is positive but still too thin
    // for a cell, and the height must not be negative or not a number either.
    const Vector3f scales[] = {{2, 10, -3e-15f}, {2, 10, 3e-15f}, {0, 10, 2}, {1e-4f, 10, 2}, {2, -1, 2}, {2, nan, 2}};
    for (const Vector3f& scale : scales)
    {
        // Only the scale's bytes change from pass to pass; the heights and sizes before them stay
        // valid, so the scale is the only reason to refuse.
        std::memcpy(&bytes[bytes.size() - 12], &scale, 12);
        TerrainData& loaded = *static_cast<TerrainData*>(Object::CreateInstanceOfClass(TerrainData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        datas.push_back(&loaded);
        ReadObjectFromVector(loaded, bytes, 0);
        TestLogCapture log;
        loaded.AwakeFromLoad(0);
        EXPECT_TRUE(log.Contains("does not fit together (its scale (")) << scale.x << " " << scale.y << " " << scale.z;
        const Vector3f& now = loaded.GetHeightmap().GetScale();
        // An exact comparison also fails if a not-a-number component was kept, since that equals
        // nothing.
        EXPECT_TRUE(now.x == 1.0f && now.y == 1.0f && now.z == 1.0f) << now.x << " " << now.y << " " << now.z;
    }
    // The written scale loads as it was.
    const Vector3f good(2, 10, 2);
    std::memcpy(&bytes[bytes.size() - 12], &good, 12);
    TerrainData& loaded = *static_cast<TerrainData*>(Object::CreateInstanceOfClass(TerrainData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    datas.push_back(&loaded);
    ReadObjectFromVector(loaded, bytes, 0);
    TestLogCapture log;
    loaded.AwakeFromLoad(0);
    EXPECT_FALSE(log.Contains("does not fit together"));
    EXPECT_EQ(loaded.GetHeightmap().GetScale().z, 2.0f);
}

// A script's size is held to the loaded scale's terms: cells of none, under a millimetre,
// mirrored or not a number are refused with a line and the terrain keeps its size.
TEST_F(TerrainTest, SizesWithoutUsableCellsAreRefused)
{
    Heightmap& map = Data().GetHeightmap();
    map.SetResolution(65);  // 64 cells a side
    map.SetSize(Vector3f(128, 10, 128));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // What counts is the size of a cell: 0.032 / 64 is 0.0005, half the smallest allowed, though
    // the terrain itself is larger than a millimetre.
    const Vector3f refused[] = {{0, 10, 128}, {128, 10, 0}, {0.032f, 10, 128}, {128, 10, 3e-13f}, {-128, 10, 128},
                                {128, -1, 128}, {128, nan, 128}, {infinity, 10, 128}};
    for (const Vector3f& size : refused)
    {
        TestLogCapture log;
        map.SetSize(size);
        EXPECT_TRUE(log.Contains("The terrain size (") && log.Contains("is refused")) << size.x << " " << size.y << " " << size.z;
        EXPECT_TRUE(log.Contains("the size stays (128, 10, 128)")) << size.x << " " << size.y << " " << size.z;
        // The size is not set again between passes, so a refused size that slipped through would
        // also show in the passes after it.
        const Vector3f kept = map.GetSize();
        EXPECT_TRUE(kept.x == 128 && kept.y == 10 && kept.z == 128) << kept.x << " " << kept.y << " " << kept.z;
    }
    // Millimetre cells and a flat terrain are sizes a script may give.
    TestLogCapture log;
    // 0.064 / 64 is exactly the smallest cell allowed, so the limit itself is included. A height
    // of 0 is accepted where -1 was refused.
    map.SetSize(Vector3f(0.064f, 0, 32));
    EXPECT_FALSE(log.Contains("is refused"));
    EXPECT_FLOAT_EQ(map.GetScale().x, 0.001f);
    EXPECT_EQ(map.GetScale().y, 0.0f);
    EXPECT_EQ(map.GetScale().z, 0.5f);
}

TEST_F(TerrainTest, HoleMaterialTrianglesAreNotThere)
{
    // A flat 3 x 3 field at height 100 whose quad (1, 0) has low material bits 1 on both
    // triangles: material 1, the hole, without high bits; material 129 with high bits 1.
    std::vector<kit::KitHeightFieldSample> samples(9);
    for (kit::KitHeightFieldSample& sample : samples)
        sample = kit::KitHeightFieldSample{100, 0x80, 0};
    // Samples are stored by row, and rows run along x: index 1 * 3 + 0 is row 1, column 0, the
    // corner of the quad from x 1 to 2 and z 0 to 1. 0x81 is the 0x80 of the others with a low
    // material of 1.
    samples[1 * 3 + 0] = kit::KitHeightFieldSample{100, 0x81, 1};
    kit::KitHeightFieldDesc desc;
    desc.nbRows = 3;
    desc.nbColumns = 3;
    desc.samples = samples.data();
    kit::KitHeightField* field = kit::KitSDK::get()->createHeightField(desc);
    ASSERT_NE(field, nullptr);
    kit::KitScene& scene = *GetDynamicsScene();
    const auto hits = [&](float x, float z) {
        kit::KitRaycastHit hit;
        const bool found = scene.raycastClosestShape(kit::Vec3{x, 5.0f, z}, kit::Vec3{0, -1, 0}, 10.0f, 0xFFFFFFFFu, hit);
        // The height is checked only when something was hit. Raw height 100 times the height scale
        // of 0.01 puts the surface at y = 1.
        EXPECT_TRUE(!found || std::fabs(hit.worldImpact.y - 1.0f) < 1e-4f);
        return found;
    };
    for (const unsigned highBits : {0u, 1u})
    {
        SCOPED_TRACE(highBits);
        kit::KitActor* actor = scene.createActor(kit::KitActorDesc());
        kit::KitShapeDesc shapeDesc;
        shapeDesc.type = kit::kShapeHeightField;
        shapeDesc.heightField = field;
        shapeDesc.heightScale = 0.01f;
        shapeDesc.materialIndexHighBits = highBits;
        shapeDesc.holeMaterial = 1;
        ASSERT_NE(actor->createShape(shapeDesc), nullptr);
        // The full material is the high bits times 128 plus the low bits. It equals the hole
        // material 1 only when the high bits are 0; with 1 it is 129 and the quad is solid.
        const bool holed = highBits == 0;
        EXPECT_TRUE(hits(0.5f, 0.5f));
        // This ray and the next fall on opposite sides of the quad's diagonal, so both triangles
        // are tested. The rays around them hit neighbouring quads, which must stay solid.
        EXPECT_EQ(hits(1.7f, 0.2f), !holed);
        EXPECT_EQ(hits(1.2f, 0.7f), !holed);
        EXPECT_TRUE(hits(1.5f, 1.5f));
        // The actor has to go before the next pass, or its field would still be there for the rays
        // to hit.
        scene.releaseActor(*actor);
    }
    // Released only after both actors, because their shapes use the field.
    kit::KitSDK::get()->releaseHeightField(*field);
    // Counts the fields of the whole kit, so one left behind by another terrain in the same
    // process would fail here too.
    EXPECT_EQ(kit::KitSDK::get()->getNbHeightFields(), 0);
}
