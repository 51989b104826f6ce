// A terrain's run-time tree prototypes made from their prefabs: cut-offs and colours per
// material, the sizes from the mesh bounds, and the prefabs that cannot give one.
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TreeImposterRenderer.h"
#include "Tests/Runtime/Dynamics/TerrainTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

class TerrainTreeTests : public TerrainDataTest
{
protected:
    Material& NewMaterial(const char* properties)
    {
        Material* material = Material::CreateMaterialFromShaderText(
            std::string("Shader \"Test/Tree\" { Properties { ") + properties + " } SubShader { Pass { } } }", 0);
        EXPECT_NE(material, nullptr);
        objects.push_back(material);
        return *material;
    }

    // A prefab of a mesh spanning x -3..1, y 0..4, z -1..2 (or the corners given) with the materials.
    GameObject& Prefab(const std::vector<Material*>& materials, std::vector<Vector3f> positions = {{-3, 0, -1}, {1, 4, 0}, {0, 1, 2}})
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->ResetToDefaults();
        mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
        const UInt32 triangles[3] = {0, 1, 2};
        mesh->SetVertices(positions.data(), 3);
        mesh->SetTriangles(triangles, 3, 0, kPrimitiveTriangles, 0);
        mesh->RecalculateBounds();
        objects.push_back(mesh);
        GameObject& prefab = Make("TreePrefab", {"MeshFilter", "MeshRenderer"});
        Get<MeshFilter>(prefab).SetSharedMesh(PPtr<Mesh>::FromInstanceID(mesh->GetInstanceID()));
        MeshRenderer& renderer = Get<MeshRenderer>(prefab);
        renderer.SetMaterialCount(int(materials.size()));
        for (size_t i = 0; i < materials.size(); ++i)
            renderer.SetMaterial(PPtr<Object>::FromInstanceID(materials[i] != nullptr ? materials[i]->GetInstanceID() : 0), int(i));
        return prefab;
    }
};

TEST_F(TerrainTreeTests, PrototypesTakeCutoffsColoursAndSizesFromThePrefab)
{
    TerrainData& data = Data();
    data.SetName("Forest");
    Material& cut = NewMaterial("_Cutoff (\"Cut\", Range(0, 1)) = 0.25 _Color (\"Tint\", Color) = (0.5, 0.25, 1, 1)");
    Material& plain = NewMaterial("_MainTex (\"Base\", 2D) = \"white\" {}");
    GameObject& prefab = Prefab({&cut, &plain});
    GameObject& user = Make("User", {"MessageRecorder"});
    data.AddUser(&user);

    TreePrototype good;
    good.prefab = PPtr<GameObject>::FromInstanceID(prefab.GetInstanceID());
    good.bendFactor = 0.5f;
    TreePrototype missing;
    TestLogCapture log;
    data.GetTreeDatabase().SetTreePrototypes({good, missing});
    EXPECT_EQ(log.Count("A tree couldn't be loaded because the prefab is missing.\nPlease select any instance of the Forest "
                        "asset in a scene and make it reference only tree prefabs that exist."),
              1);
    EXPECT_EQ(Get<MessageRecorder>(user).messages, std::vector<std::string>{"TerrainChanged 8"});

    const std::vector<TreeDatabase::Prototype>& runtime = data.GetTreeDatabase().GetRuntimePrototypes();
    ASSERT_EQ(runtime.size(), 2u);
    ASSERT_EQ(runtime[0].halfOverCutoff.size(), 2u);
    EXPECT_FLOAT_EQ(runtime[0].halfOverCutoff[0], 2.0f);
    EXPECT_FLOAT_EQ(runtime[0].halfOverCutoff[1], 1.0f);
    EXPECT_FLOAT_EQ(runtime[0].colors[0].g, 0.25f);
    EXPECT_FLOAT_EQ(runtime[0].colors[1].r, 1.0f);
    EXPECT_FLOAT_EQ(runtime[0].visibleHeight, 4.0f);
    EXPECT_FLOAT_EQ(runtime[0].height, 4.0f);
    EXPECT_FLOAT_EQ(runtime[0].width, 1.9f * 3.0f);
    EXPECT_FLOAT_EQ(runtime[0].aspectRatio, 1.9f * 3.0f / 4.0f);
    EXPECT_FLOAT_EQ(runtime[0].bendFactor, 0.5f);
    // Copies of the prefab's materials, hidden; the test shader has no billboard shader, so the
    // imposter copies keep it (with a warning).
    ASSERT_EQ(runtime[0].materials.size(), 2u);
    ASSERT_NE(runtime[0].materials[0], nullptr);
    EXPECT_NE(runtime[0].materials[0], &cut);
    EXPECT_EQ(runtime[0].materials[0]->GetHideFlags(), 13);
    EXPECT_EQ(runtime[0].imposterMaterials[1]->GetShader(), plain.GetShader());
    EXPECT_EQ(log.Count("must use the Nature/Soft Occlusion shader"), 2);
    const int copy = runtime[0].materials[0]->GetInstanceID();
    // The missing prefab's record keeps its defaults.
    EXPECT_TRUE(runtime[1].halfOverCutoff.empty());
    EXPECT_FLOAT_EQ(runtime[1].width, 1.0f);

    // A prefab with a material gone is warned of and keeps no materials.
    GameObject& broken = Prefab({nullptr});
    TreePrototype gone;
    gone.prefab = PPtr<GameObject>::FromInstanceID(broken.GetInstanceID());
    data.GetTreeDatabase().SetTreePrototypes({gone});
    EXPECT_EQ(Object::IDToPointer(copy), nullptr);  // a refresh drops the old copies
    EXPECT_EQ(log.Count("couldn't be instanced because one of the materials is missing"), 1);
    EXPECT_TRUE(data.GetTreeDatabase().GetRuntimePrototypes()[0].halfOverCutoff.empty());

    // A prefab with a renderer but no mesh filter is warned of and keeps its defaults.
    GameObject& meshless = Make("Meshless", {"MeshRenderer"});
    TreePrototype bare;
    bare.prefab = PPtr<GameObject>::FromInstanceID(meshless.GetInstanceID());
    data.GetTreeDatabase().SetTreePrototypes({bare});
    EXPECT_EQ(log.Count("The tree Meshless couldn't be instanced because the prefab contains no valid mesh renderer"), 1);
    EXPECT_TRUE(data.GetTreeDatabase().GetRuntimePrototypes()[0].materials.empty());
    EXPECT_FLOAT_EQ(data.GetTreeDatabase().GetRuntimePrototypes()[0].visibleHeight, 1.0f);
}

TEST_F(TerrainTreeTests, ACutoffOfZeroOrNaNAndAMeshWithNoHeightGiveFiniteRecords)
{
    // A stored cut-off of 0 or NaN would give an infinite or NaN "_HalfOverCutoff"; it is warned of
    // and drawn as a material without one. A mesh of no height gave an infinite aspect ratio, and a
    // point on the axis (no width either) a NaN one, which left the whole billboard atlas without a width.
    TerrainData& data = Data();
    Material& zero = NewMaterial("_Cutoff (\"Cut\", Range(0, 1)) = 0");
    Material& nan = NewMaterial("_Cutoff (\"Cut\", Range(0, 1)) = 0.5");
    nan.SetFloat(FastPropertyName("_Cutoff"), std::numeric_limits<float>::quiet_NaN());
    Material& kept = NewMaterial("_Cutoff (\"Cut\", Range(0, 1)) = 0.125");
    GameObject& point = Prefab({&zero, &nan, &kept}, {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    GameObject& flat = Prefab({&kept}, {{-3, 1, -1}, {1, 1, 0}, {0, 1, 2}});
    TreePrototype a, b;
    a.prefab = PPtr<GameObject>::FromInstanceID(point.GetInstanceID());
    b.prefab = PPtr<GameObject>::FromInstanceID(flat.GetInstanceID());
    TestLogCapture log;
    data.GetTreeDatabase().SetTreePrototypes({a, b});
    EXPECT_EQ(log.Count("The tree TreePrefab has a material whose _Cutoff is 0, negative or not finite; it is drawn with 0.5"), 2);

    const std::vector<TreeDatabase::Prototype>& runtime = data.GetTreeDatabase().GetRuntimePrototypes();
    ASSERT_EQ(runtime.size(), 2u);
    ASSERT_EQ(runtime[0].halfOverCutoff.size(), 3u);
    EXPECT_EQ(runtime[0].halfOverCutoff[0], 1.0f);
    EXPECT_EQ(runtime[0].halfOverCutoff[1], 1.0f);
    EXPECT_EQ(runtime[0].halfOverCutoff[2], 4.0f);
    EXPECT_EQ(runtime[0].visibleHeight, 0.0f);
    EXPECT_EQ(runtime[0].aspectRatio, 1.0f);
    EXPECT_EQ(runtime[1].aspectRatio, 1.0f);
    // 2 x (256 + 1) texels: the nearest power of two, 512, with a half for each.
    const TreeImposterRenderer::Layout layout = TreeImposterRenderer::ComputeLayout({runtime[0].aspectRatio, runtime[1].aspectRatio});
    EXPECT_EQ(layout.width, 512);
    ASSERT_EQ(layout.areas.size(), 2u);
    EXPECT_FLOAT_EQ(layout.areas[1].x, 256.0f / 514.0f + 1.0f / 512.0f);
}
