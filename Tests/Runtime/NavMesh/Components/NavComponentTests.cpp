// The navigation components on a scene mesh (the jump mesh: two 2 x 2 squares joined by a jump
// link from (1.5, 1) to (4.5, 1)), wired as the player wires them: the layers and the scene's
// settings installed as managers, the NavMesh asset awakened from its baked bytes, and game
// objects whose components join the navigation manager when they are added.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshClasses.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshObstacle.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/NavMesh/OffMeshLink.h"
#include "Runtime/NavMeshCore/NavCrowd.h"
#include "Runtime/NavMeshCore/TiledNavMesh.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Terrain/TerrainClasses.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/WindZone.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"
#include "Tests/Runtime/NavMesh/NavTestSupport.h"
#include "Tests/Support/ProcessRun.h"
#include "Tests/Support/TemporaryResourceImage.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Support/TypeTreeLines.h"

namespace
{
constexpr float kPi = 3.14159265358979f;

struct Scene
{
    NavMeshSettings* settings = nullptr;
    NavMesh* navMesh = nullptr;
};

NavMesh* NewNavMesh(const std::vector<uint8_t>& bytes)
{
    NavMesh* navMesh = NewResetObject<NavMesh>();
    navMesh->SetMeshData(bytes.data(), bytes.size());
    navMesh->AwakeFromLoad(kDefaultAwakeFromLoad);
    return navMesh;
}

// The terrain under the second square: 2 x 2 from (4, 0, 0), rising along x from 0 to 0.2.
constexpr float kTerrainX = 4, kTerrainSize = 2, kTerrainRise = 0.2f;

TerrainData* NewSlopedTerrain()
{
    TerrainData* terrain = NewResetObject<TerrainData>();
    terrain->AwakeFromLoad(kDefaultAwakeFromLoad);
    Heightmap& heightmap = terrain->GetHeightmap();
    heightmap.SetResolution(33);
    heightmap.SetSize(Vector3f(kTerrainSize, kTerrainRise, kTerrainSize));
    const int width = heightmap.GetWidth(), height = heightmap.GetHeight();
    std::vector<float> values(static_cast<size_t>(width * height));
    for (int z = 0; z < height; ++z)
        for (int x = 0; x < width; ++x)
            values[static_cast<size_t>(z * width + x)] = static_cast<float>(x) / static_cast<float>(width - 1);
    EXPECT_TRUE(heightmap.SetHeights(0, 0, width, height, values.data(), values.size(), false));
    return terrain;
}

// Once per program: the classes (the terrain's among them, which fill the terrain slot), the
// layers with their defaults and the scene's settings on the jump mesh, with the sloped terrain
// listed, which builds the manager's crowd.
Scene& TheScene()
{
    static Scene scene;
    if (scene.settings == nullptr)
    {
        RegisterNavMeshClasses();
        RegisterTerrainClasses();
        RegisterAllClasses();
        InitializeRegisteredClasses();
        InstallNewManager<NavMeshLayers>(kNavMeshLayersSlot);
        scene.settings = InstallNewManager<NavMeshSettings>(kNavMeshSettingsSlot);
        scene.navMesh = NewNavMesh(navtest::BakeMeshFile("jump.json"));
        HeightmapData listed;
        listed.position = Vector3f(kTerrainX, 0, 0);
        listed.terrainData = PPtr<Object>(NewSlopedTerrain());
        scene.navMesh->SetHeightmaps({listed});
        scene.settings->SetNavMesh(scene.navMesh);
        scene.settings->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    return scene;
}

NavCrowd& Crowd()
{
    TheScene();
    return *GetNavMeshManagerIfExists()->GetCrowd();
}

// A game object at the position with the given components; its agent joins the crowd as it is added.
GameObject* NewPlaced(const char* name, const Vector3f& position, std::initializer_list<int> components,
                      const Vector3f& scale = Vector3f(1, 1, 1))
{
    TheScene();
    GameObject* object = NewGameObjectWithTransform(name, true);
    object->GetTransformPtr()->SetPosition(position);
    object->GetTransformPtr()->SetLocalScale(scale);
    for (int classID : components)
        AddComponentUnchecked(*object, classID, nullptr);
    return object;
}

// The crowd slot standing at the (x, z) point, or null.
const NavCrowdAgent* CrowdAgentAt(float x, float z)
{
    NavCrowd& crowd = Crowd();
    for (int i = 0; i < crowd.GetAgentCount(); ++i)
    {
        const NavCrowdAgent* agent = crowd.GetAgent(i);
        if (agent != nullptr && agent->active && std::fabs(agent->npos[0] - x) < 1e-4f && std::fabs(agent->npos[2] - z) < 1e-4f)
            return agent;
    }
    return nullptr;
}

// The obstacle slots in use, as their (x, z) positions.
std::vector<std::pair<float, float>> ObstaclePositions()
{
    NavCrowd& crowd = Crowd();
    std::vector<std::pair<float, float>> positions;
    for (int i = 0; i < crowd.GetObstacleCapacity(); ++i)
    {
        if (const NavCrowdObstacle* obstacle = crowd.GetObstacle(i))
            positions.push_back({obstacle->pos[0], obstacle->pos[2]});
    }
    std::sort(positions.begin(), positions.end());
    return positions;
}

float Yaw(const GameObject& object)
{
    const Quaternionf q = object.GetTransformPtr()->GetRotation();
    return 2.0f * std::atan2(q.y, q.w);
}
}

TEST(NavMeshAgentComponent, SettingsAreClampedAndTheCrowdRadiusFollowsTheScale)
{
    GameObject* object = NewPlaced("agent", Vector3f(1, 0, 1), {NavMeshAgent::kClassID});
    NavMeshAgent* agent = object->QueryComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->InCrowd());
    const NavCrowdAgent* slot = CrowdAgentAt(1, 1);
    ASSERT_NE(slot, nullptr);
    EXPECT_FLOAT_EQ(slot->params.radius, 0.5f);

    // Scaled by (2, 1, 3): the larger of |x| and |z| scales the radius, |y| the height.
    object->GetTransformPtr()->SetLocalScale(Vector3f(2, 1, 3));
    EXPECT_FLOAT_EQ(agent->GetRadius(), 0.5f);
    EXPECT_FLOAT_EQ(slot->params.radius, 1.5f) << "the scale change reaches the crowd";
    EXPECT_FLOAT_EQ(slot->params.height, 2.0f);

    struct Case
    {
        float set, stored;
    };
    for (const Case& c : {Case{-3, 0}, Case{1e20f, 1e15f}, Case{4, 4}})
    {
        agent->SetSpeed(c.set);
        EXPECT_EQ(agent->GetSpeed(), c.stored) << c.set;
        EXPECT_EQ(slot->params.maxSpeed, c.stored) << c.set;
    }
    agent->SetAvoidancePriority(150);
    EXPECT_EQ(agent->GetAvoidancePriority(), 99);
    EXPECT_EQ(slot->params.avoidancePriority, 0) << "the crowd's priority is 99 less the agent's";
    agent->SetRadius(0);
    EXPECT_FLOAT_EQ(agent->GetRadius(), 1e-5f);
    DestroyGameObjectAndComponents(object);
    EXPECT_EQ(CrowdAgentAt(1, 1), nullptr) << "a destroyed agent leaves the crowd";
}

TEST(NavMeshAgentComponent, TurnsAtItsAngularSpeedWithoutPassingTheWay)
{
    GameObject* object = NewPlaced("turner", Vector3f(1, 0, 1), {NavMeshAgent::kClassID});
    NavMeshAgent* agent = object->QueryComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->InCrowd());
    agent->SetAutoRepath(false);
    agent->SetAngularSpeed(120);
    // Facing +z (yaw 0), moving 170 degrees away: 120 degrees a second turn it by 12 in 0.1 s.
    const float way = 170.0f * kPi / 180.0f;
    agent->SetVelocity(Vector3f(2 * std::sin(way), 0, 2 * std::cos(way)));
    agent->UpdateState(0.1f);
    EXPECT_NEAR(Yaw(*object), 12.0f * kPi / 180.0f, 1e-5f);
    agent->UpdateState(0.1f);
    EXPECT_NEAR(Yaw(*object), 24.0f * kPi / 180.0f, 1e-5f);
    // Near the way the rate falls to the remaining angle times (speed + 1) a second: at speed 2
    // and dt 0.1 each step turns 0.3 of what is left, so the heading never passes the way.
    const float near = 26.0f * kPi / 180.0f;
    agent->SetVelocity(Vector3f(2 * std::sin(near), 0, 2 * std::cos(near)));
    for (float expected : {24.6f, 25.02f, 25.314f})
    {
        agent->UpdateState(0.1f);
        EXPECT_NEAR(Yaw(*object), expected * kPi / 180.0f, 1e-5f);
    }
    DestroyGameObjectAndComponents(object);
}

TEST(NavMeshAgentComponent, AnAgentOffTheMeshStaysOutOfTheCrowdAndRefusesMoves)
{
    TestLogCapture log;
    GameObject* object = NewPlaced("stray", Vector3f(50, 0, 50), {NavMeshAgent::kClassID});
    NavMeshAgent* agent = object->QueryComponent<NavMeshAgent>();
    EXPECT_FALSE(agent->InCrowd());
    EXPECT_TRUE(log.Contains("Failed to create agent because it is not close enough to the NavMesh"));
    agent->Move(Vector3f(1, 0, 0));
    EXPECT_TRUE(log.Contains("\"Move\" can only be called on an active agent that has been placed on a NavMesh."));
    EXPECT_EQ(object->GetTransformPtr()->GetPosition(), Vector3f(50, 0, 50));
    DestroyGameObjectAndComponents(object);
}

TEST(OffMeshLinkComponent, CostOverridesReachTheMeshOnceAndNegativeOnesRemoveIt)
{
    TiledNavMesh* mesh = TheScene().navMesh->GetNavMesh();
    ASSERT_NE(mesh, nullptr);
    const NavPolyRef link = mesh->GetPolyRefBase(mesh->GetTile(0)) | 2;  // after the two squares
    GameObject* object = NewPlaced("link", Vector3f(0, 0, 0), {OffMeshLink::kClassID});
    OffMeshLink* component = object->QueryComponent<OffMeshLink>();
    component->SetNavPolyRef(link);
    const uint32_t stamp = mesh->GetChangeStamp();
    component->SetCostOverride(4);
    component->SetCostOverride(4);
    EXPECT_EQ(mesh->GetOffMeshConnectionByRef(link)->costOverride, 4.0f);
    EXPECT_EQ(mesh->GetChangeStamp(), stamp + 1) << "the same override twice reaches the mesh once";
    component->SetCostOverride(-5);
    EXPECT_EQ(component->GetCostOverride(), -5.0f);
    EXPECT_EQ(mesh->GetOffMeshConnectionByRef(link)->costOverride, -1.0f) << "no override in the mesh";
    component->SetActivated(false);
    EXPECT_FALSE(mesh->IsOffMeshConnectionUsable(link));
    component->SetActivated(true);
    EXPECT_TRUE(mesh->IsOffMeshConnectionUsable(link));
    DestroyGameObjectAndComponents(object);
}

// The manager rebuilds the crowd when the scene's settings awake again: agents and obstacles are
// added again, and each obstacle's handle names its own slot (moving one moves only it).
TEST(NavMeshObstacleComponent, ObstaclesAreAddedAgainWhenTheCrowdIsRebuilt)
{
    GameObject* first = NewPlaced("first", Vector3f(1, 0, 1), {NavMeshObstacle::kClassID}, Vector3f(1, 3, 2));
    GameObject* second = NewPlaced("second", Vector3f(5, 0, 1), {NavMeshObstacle::kClassID});
    GameObject* walker = NewPlaced("walker", Vector3f(0.5f, 0, 0.5f), {NavMeshAgent::kClassID});
    EXPECT_EQ(first->QueryComponent<NavMeshObstacle>()->GetScaledExtents(), Vector3f(1, 6, 1));
    using Positions = std::vector<std::pair<float, float>>;
    EXPECT_EQ(ObstaclePositions(), (Positions{{1, 1}, {5, 1}}));

    // Leaving and joining again in the other order, then a rebuild.
    first->QueryComponent<NavMeshObstacle>()->SetEnabled(false);
    first->QueryComponent<NavMeshObstacle>()->SetEnabled(true);
    TheScene().settings->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(ObstaclePositions(), (Positions{{1, 1}, {5, 1}}));
    EXPECT_TRUE(walker->QueryComponent<NavMeshAgent>()->InCrowd());
    first->GetTransformPtr()->SetPosition(Vector3f(1.5f, 0, 0.5f));
    EXPECT_EQ(ObstaclePositions(), (Positions{{1.5f, 0.5f}, {5, 1}}));
    second->GetTransformPtr()->SetPosition(Vector3f(5.5f, 0, 1.5f));
    EXPECT_EQ(ObstaclePositions(), (Positions{{1.5f, 0.5f}, {5.5f, 1.5f}}));
    float radii = 0;
    for (int i = 0; i < Crowd().GetObstacleCapacity(); ++i)
        radii += Crowd().GetObstacle(i) != nullptr ? Crowd().GetObstacle(i)->radius : 0.0f;
    EXPECT_FLOAT_EQ(radii, 1.0f + 0.5f) << "the scaled radius 1 and the plain 0.5";

    DestroyGameObjectAndComponents(first);
    DestroyGameObjectAndComponents(second);
    DestroyGameObjectAndComponents(walker);
    EXPECT_TRUE(ObstaclePositions().empty());
}

// A NavMesh asset whose data does not build logs it and is left without a mesh; awakening it does
// not touch the scene's crowd, whose agents keep their slots.
TEST(NavMeshAsset, DataThatDoesNotBuildIsAnErrorAndLeavesTheCrowdAlone)
{
    GameObject* walker = NewPlaced("walker", Vector3f(1, 0, 1), {NavMeshAgent::kClassID});
    ASSERT_TRUE(walker->QueryComponent<NavMeshAgent>()->InCrowd());
    const char* broken[] = {
        R"({"tiles": [{"x": 0, "y": 0, "verts": [[0,0,0], [0,0,1], [1,0,1], [1,0,0]], "polys": [{"verts": [0,1,2,3]}], "raw": {"version": 12}}]})",
        R"({"setVersion": 2, "tiles": [{"x": 0, "y": 0, "verts": [[0,0,0], [0,0,1], [1,0,1], [1,0,0]], "polys": [{"verts": [0,1,2,3]}]}]})",
    };
    for (const char* json : broken)
    {
        TestLogCapture log;
        NavMesh* navMesh = NewNavMesh(navtest::BakeMeshJson(std::string(R"({"origin": [0, 0, 0], "tileWidth": 1, "tileHeight": 1, )") + (json + 1)));
        EXPECT_EQ(log.Count("Creating NavMesh failed"), 1) << json;
        EXPECT_EQ(navMesh->GetNavMesh(), nullptr);
        EXPECT_EQ(navMesh->GetQuery(), nullptr);
        // Without a query every operation answers at once and leaves what it was given.
        std::vector<Vector3f> vertices(1, Vector3f(1, 2, 3));
        std::vector<int> indices(1, 7);
        navMesh->Triangulate(vertices, indices);
        EXPECT_EQ(vertices, std::vector<Vector3f>(1, Vector3f(1, 2, 3))) << json;
        EXPECT_EQ(indices, std::vector<int>(1, 7)) << json;
        NavMeshPath path;
        path.m_PolygonCount = 3;
        EXPECT_EQ(navMesh->CalculatePolygonPath(Vector3f(0, 0, 0), Vector3f(1, 0, 1), NavQueryFilter(), path), 0);
        EXPECT_EQ(path.m_PolygonCount, 3);
        NavMeshHit hit{Vector3f(4, 5, 6), Vector3f(0, 1, 0), 2.0f, 9, 1};
        EXPECT_FALSE(navMesh->Raycast(Vector3f(0, 0, 0), Vector3f(1, 0, 1), hit, NavQueryFilter()));
        EXPECT_FALSE(navMesh->SamplePosition(Vector3f(0, 0, 0), hit, NavQueryFilter(), 5));
        EXPECT_FALSE(navMesh->FindClosestEdge(Vector3f(0, 0, 0), hit, NavQueryFilter()));
        EXPECT_EQ(hit.position, Vector3f(4, 5, 6));
        EXPECT_EQ(hit.mask, 9);
        DeleteObject(navMesh);
        EXPECT_TRUE(walker->QueryComponent<NavMeshAgent>()->InCrowd()) << json;
        EXPECT_NE(CrowdAgentAt(1, 1), nullptr) << json;
    }
    DestroyGameObjectAndComponents(walker);
}

// The asset's nearest-point query: a point 0.5 beyond the first square's edge z = 2.
TEST(NavMeshAsset, SamplePositionReachesExactlyItsDistance)
{
    const NavMesh& navMesh = *TheScene().navMesh;
    const NavQueryFilter filter;
    struct Case
    {
        float maxDistance;
        bool found;
    };
    for (const Case& c : {Case{0.5f, true}, Case{0.75f, true}, Case{0.49f, false}})
    {
        NavMeshHit hit;
        hit.normal = Vector3f(9, 9, 9);
        EXPECT_EQ(navMesh.SamplePosition(Vector3f(1, 0, 2.5f), hit, filter, c.maxDistance), c.found) << c.maxDistance;
        EXPECT_EQ(hit.hit != 0, c.found);
        EXPECT_EQ(hit.normal, Vector3f(0, 0, 0));
        if (c.found)
        {
            EXPECT_EQ(hit.position, Vector3f(1, 0, 2));
            EXPECT_EQ(hit.distance, 0.5f);
            EXPECT_EQ(hit.mask, 1);
        }
        else
        {
            EXPECT_TRUE(std::isinf(hit.position.x) && std::isinf(hit.distance)) << c.maxDistance;
            EXPECT_EQ(hit.mask, 0);
        }
    }
}

// An agent walking over the listed terrain stands on it: the height query asks the terrain
// module's manager through its slot.
TEST(NavMeshAgentComponent, WalksOnTheTerrainListedByTheMesh)
{
    GameObject* object = NewPlaced("hiker", Vector3f(4.5f, 0, 0.5f), {NavMeshAgent::kClassID});
    NavMeshAgent* agent = object->QueryComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->InCrowd());
    ASSERT_TRUE(agent->SetDestination(Vector3f(5.5f, 0, 1.5f)));
    NavBuildContext profiler;
    int onTerrain = 0;
    for (int step = 0; step < 20; ++step)
    {
        Crowd().Update(0.1f, nullptr, profiler);
        agent->UpdateState(0.1f);
        const Vector3f p = object->GetTransformPtr()->GetPosition();
        if (p.x == 4.5f && p.z == 0.5f)
            continue;  // not moved yet: no height asked
        ++onTerrain;
        EXPECT_NEAR(p.y, kTerrainRise * (p.x - kTerrainX) / kTerrainSize, 1e-4f) << step << " at " << p.x << ", " << p.z;
    }
    EXPECT_GT(onTerrain, 5);
    const Vector3f end = object->GetTransformPtr()->GetPosition();
    EXPECT_NEAR(end.x, 5.5f, 1e-3f);
    EXPECT_NEAR(end.y, 0.15f, 1e-4f);
    DestroyGameObjectAndComponents(object);
}

// The saved forms of the navigation classes and the wind zone: each class's fields after its base
// part, by name, type, order, version, meta flags and alignment; the agent's bytes also against a
// record packed by Python's struct.
namespace
{
using Lines = std::vector<std::string>;

template <class T>
Lines OwnFields(const char* firstField, TypeTree& tree)
{
    TheScene();
    T* object = NewResetObject<T>();
    GenerateTypeTree(*object, tree, 0);
    DeleteObject(object);
    return TypeTreeLinesFrom(tree, firstField);
}

const Lines kReference = {"  m_FileID SInt32 0x1", "  m_PathID SInt32 0x1"};

Lines Join(std::initializer_list<Lines> parts)
{
    Lines all;
    for (const Lines& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
}

TEST(NavSavedForm, AgentObstacleAndLinkFieldsInTheirOrder)
{
    TypeTree tree;
    EXPECT_EQ(OwnFields<NavMeshAgent>("m_Radius", tree),
              (Lines{"m_Radius float", "m_Speed float", "m_Acceleration float", "avoidancePriority int", "m_AngularSpeed float",
                     "m_StoppingDistance float", "m_AutoTraverseOffMeshLink bool", "m_AutoBraking bool", "m_AutoRepath bool 0x4000",
                     "m_Height float", "m_BaseOffset float", "m_WalkableMask UInt32", "m_ObstacleAvoidanceType int"}));
    EXPECT_EQ(tree.m_Type, "NavMeshAgent");

    EXPECT_EQ(OwnFields<NavMeshObstacle>("m_Radius", tree), (Lines{"m_Radius float", "m_Height float"}));
    EXPECT_EQ(tree.m_Type, "NavMeshObstacle");

    EXPECT_EQ(OwnFields<OffMeshLink>("m_NavMeshLayer", tree),
              Join({{"m_NavMeshLayer UInt32", "m_Start PPtr<Transform>"}, kReference, {"m_End PPtr<Transform>"}, kReference,
                    {"m_NavPolyRef unsigned int 0x1", "m_CostOverride float 0x4000", "m_BiDirectional bool", "m_Activated bool"}}));
    EXPECT_EQ(tree.m_Type, "OffMeshLink");
    EXPECT_EQ(tree.m_Version, 2);
}

TEST(NavSavedForm, MeshSettingsAndLayers)
{
    TypeTree tree;
    EXPECT_EQ(OwnFields<NavMesh>("m_MeshData", tree),
              (Lines{"m_MeshData vector 0x4000", "  Array Array", "    size SInt32", "    data UInt8",
                     "m_Heightmaps vector", "  Array Array", "    size SInt32", "    data HeightmapData",
                     "      position Vector3f 0x200000", "        x float 0x200000", "        y float 0x200000",
                     "        z float 0x200000", "      terrainData PPtr<Object>", "        m_FileID SInt32 0x1",
                     "        m_PathID SInt32 0x1"}));

    EXPECT_EQ(OwnFields<NavMeshSettings>("m_NavMesh", tree), Join({{"m_NavMesh PPtr<NavMesh>"}, kReference}));

    // The node flags follow each entry's edit type: 0x10 marks what may not be edited.
    const Lines layers = OwnFields<NavMeshLayers>("Built-in Layer 0", tree);
    ASSERT_EQ(layers.size(), 32u * 7u);
    auto entry = [&layers](int index) { return Lines(layers.begin() + index * 7, layers.begin() + index * 7 + 7); };
    // Default edit types: 2 (cost only), 0 (neither), 2, then 3 (both) for the user layers.
    const Lines first = entry(0);
    EXPECT_EQ(first[0], "Built-in Layer 0 NavMeshLayerData");
    EXPECT_EQ(first[1], "  name string 0x10");
    EXPECT_EQ(first[2], "    Array Array 0x4011");
    EXPECT_EQ(first[3], "      size SInt32 0x11");
    EXPECT_EQ(first[4], "      data char 0x11");
    EXPECT_EQ(first[5], "  cost float");
    EXPECT_EQ(first[6], "  editType int 0x11");
    EXPECT_EQ(entry(1)[1], "  name string 0x10");
    EXPECT_EQ(entry(1)[5], "  cost float 0x10");
    EXPECT_EQ(entry(2)[0], "Built-in Layer 2 NavMeshLayerData");
    EXPECT_EQ(entry(3)[0], "User Layer 0 NavMeshLayerData");
    EXPECT_EQ(entry(3)[1], "  name string");
    EXPECT_EQ(entry(3)[5], "  cost float");
    EXPECT_EQ(entry(31)[0], "User Layer 28 NavMeshLayerData");
}

// A file that keeps its large arrays in a resource image stores the terrain list there: the
// stream holds its count and offset, the image the elements as they lie in memory (position, then
// the terrain's instance ID), packed here by Python's struct.
TEST(NavSavedForm, TerrainListFromTheResourceImage)
{
    TheScene();
    TerrainData* near = NewSlopedTerrain();
    TerrainData* far = NewSlopedTerrain();
    const std::vector<unsigned char> imageBytes = PackWithPythonStruct(
        "12x fffi fffi", "1.5, 0.25, -2.0, " + std::to_string(near->GetInstanceID()) + ", 10.0, 0.0, 3.5, " +
                             std::to_string(far->GetInstanceID()));
    const std::unique_ptr<ResourceImage> owned = NewResourceImageOfBytes(imageBytes.data(), imageBytes.size());
    ASSERT_NE(owned, nullptr);
    ResourceImage& image = *owned;

    // The stream: the name "Baked" and no mesh data, then the list's count and offset.
    const auto read = [&image](NavMesh& navMesh, const std::string& countAndOffset) {
        const std::vector<unsigned char> packed = PackWithPythonStruct("i5s3x i II", "5, b'Baked', 0, " + countAndOffset);
        DynamicArray<UInt8> stream(kMemDefault);
        stream.assign(packed.begin(), packed.end());
        MemoryCacheReader reader(stream);
        BinaryReadTransfer transfer(0);
        transfer.SetResourceImage(kResourceImage, &image);
        transfer.GetCachedReader().Init(reader, 0, stream.size());
        navMesh.VirtualTransferRead(transfer);
        return transfer.GetCachedReader().End() == stream.size();
    };
    NavMesh* navMesh = NewResetObject<NavMesh>();
    ASSERT_TRUE(read(*navMesh, "2, 12"));
    EXPECT_EQ(navMesh->GetName(), std::string("Baked"));
    const DynamicArray<HeightmapData>& listed = navMesh->GetHeightmaps();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].position, Vector3f(1.5f, 0.25f, -2.0f));
    EXPECT_EQ(listed[1].position, Vector3f(10.0f, 0.0f, 3.5f));
    EXPECT_EQ(static_cast<Object*>(listed[0].terrainData), near);
    EXPECT_EQ(static_cast<Object*>(listed[1].terrainData), far);
    // Not copied: the list lies in the image.
    EXPECT_FALSE(listed.owns_data());
    EXPECT_EQ(reinterpret_cast<const UInt8*>(listed.data()), image.GetData() + 12);

    // A range past the image's end is reported and lists no terrain.
    TestLogCapture log;
    ASSERT_TRUE(read(*navMesh, "2, 20"));
    EXPECT_TRUE(navMesh->GetHeightmaps().empty());
    EXPECT_EQ(log.ErrorCount(), 1);
    DeleteObject(navMesh);
    DeleteObject(near);
    DeleteObject(far);
}

TEST(NavSavedForm, WindZoneFieldsInTheirOrder)
{
    TypeTree tree;
    EXPECT_EQ(OwnFields<WindZone>("m_Mode", tree),
              (Lines{"m_Mode int", "m_Radius float", "m_WindMain float", "m_WindTurbulence float", "m_WindPulseMagnitude float",
                     "m_WindPulseFrequency float"}));
}

// The agent's fields as struct.pack('<fffiff???xffIi', 0.75, 4.25, 9.5, 37, 200.0, 0.125, False,
// True, False, 1.5, -0.25, 0x80000005, 2): the behaviour part ends aligned, so does the pad byte.
TEST(NavSavedForm, AgentBytesMatchAnIndependentlyPackedRecord)
{
    const std::vector<UInt8> packed = {0x00, 0x00, 0x40, 0x3f, 0x00, 0x00, 0x88, 0x40, 0x00, 0x00, 0x18, 0x41, 0x25, 0x00, 0x00,
                                       0x00, 0x00, 0x00, 0x48, 0x43, 0x00, 0x00, 0x00, 0x3e, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
                                       0xc0, 0x3f, 0x00, 0x00, 0x80, 0xbe, 0x05, 0x00, 0x00, 0x80, 0x02, 0x00, 0x00, 0x00};
    TheScene();
    NavMeshAgent* agent = NewResetObject<NavMeshAgent>();
    DynamicArray<UInt8> bytes(kMemDefault);
    WriteObjectToVector(*agent, bytes, 0);
    ASSERT_GT(bytes.size(), packed.size());
    const size_t base = bytes.size() - packed.size();
    DynamicArray<UInt8> fixture(kMemDefault);
    fixture.assign(bytes.begin(), bytes.begin() + std::ptrdiff_t(base));
    fixture.insert(fixture.end(), packed.begin(), packed.end());
    ReadObjectFromVector(*agent, fixture, 0);

    EXPECT_EQ(agent->GetRadius(), 0.75f);
    EXPECT_EQ(agent->GetSpeed(), 4.25f);
    EXPECT_EQ(agent->GetAcceleration(), 9.5f);
    EXPECT_EQ(agent->GetAvoidancePriority(), 37);
    EXPECT_EQ(agent->GetAngularSpeed(), 200.0f);
    EXPECT_EQ(agent->GetStoppingDistance(), 0.125f);
    EXPECT_FALSE(agent->GetAutoTraverseOffMeshLink());
    EXPECT_TRUE(agent->GetAutoBraking());
    EXPECT_FALSE(agent->GetAutoRepath());
    EXPECT_EQ(agent->GetHeight(), 1.5f);
    EXPECT_EQ(agent->GetBaseOffset(), -0.25f);
    EXPECT_EQ(agent->GetWalkableMask(), 0x80000005u);
    EXPECT_EQ(agent->GetObstacleAvoidanceType(), 2);

    DynamicArray<UInt8> written(kMemDefault);
    WriteObjectToVector(*agent, written, 0);
    EXPECT_EQ(std::vector<UInt8>(written.begin(), written.end()), std::vector<UInt8>(fixture.begin(), fixture.end()));
    DeleteObject(agent);
}
