// One camera's culling, render-loop dispatch and per-object light selection for 2,000 cube
// renderers (a grid of which about half is in view) lit by a directional and four point lights,
// against the same visible cubes drawn straight to the device (world matrix, pass, draw each).
// Both draw through one forward-base pass on a headless context; the time is the main thread's
// CPU time per frame, so the rasterizer's own threads do not count.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/ShaderParser.h"
#include "External/facetry/Library/ShaderPass.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderShaderAccess.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "bench/RatioReporter.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"
#include "tools/PrimitiveMeshes/PrimitiveMeshes.h"

namespace
{
// The grid in Create has 40 cubes per row, so this count gives 50 rows; a new count changes the
// depth of the grid and must also go into the title text in main.
constexpr int kRenderers = 2000;
constexpr int kSize = 256;

// One subshader with one forward-base pass: the fixed indices and counts OnePassAccess answers
// with hold only for this shape.
const char kShaderText[] = "Shader \"Bench\" { SubShader { Pass { Tags { \"LightMode\" = \"ForwardBase\" } "
                           "Material { Diffuse (1,1,1,1) } Lighting On } } }";

// Every shader draws with the one parsed pass.
class OnePassAccess : public RenderShaderAccess
{
public:
    // Keeps a reference, so the parsed shader that owns the pass must outlive this object.
    explicit OnePassAccess(ShaderPass& pass) : m_Pass(pass) {}
    int GetActiveSubShaderIndex(const Shader&) const override { return 0; }
    int GetForwardSubShaderIndex(const Shader&) const override { return 0; }
    // No subshader qualifies for vertex-lit rendering, which leaves the forward one at index 0.
    int GetVertexLitSubShaderIndex(const Shader&, bool) const override { return -1; }
    int GetPassCount(const Shader&, int) const override { return 1; }
    int GetPassLightMode(const Shader&, int, int) const override { return kLightModeForwardBase; }
    int GetPassRequirements(const Shader&, int, int) const override { return 0; }
    // Ignores the material and makes the same Apply(nullptr) call as the straight loop, so both
    // benchmarks pay the same price for setting up the pass.
    const ChannelAssigns* ApplyPass(Material&, const Shader&, int, int) override { return m_Pass.Apply(nullptr); }

private:
    ShaderPass& m_Pass;
};

struct BenchScene
{
    // Members are destroyed in reverse order, so access goes before the parsed shader it refers
    // to, and the device goes last.
    std::unique_ptr<MesaDevice> device;
    std::unique_ptr<IntShader> parsed;
    std::unique_ptr<OnePassAccess> access;
    std::vector<GameObject*> objects;
    Mesh* cube = nullptr;
    Shader* shader = nullptr;
    Material* material = nullptr;
    // Set only near the end of Create; a null camera is how the benchmarks tell that the scene
    // could not be built.
    Camera* camera = nullptr;

    bool Create()
    {
        device = std::make_unique<MesaDevice>(kSize, kSize);
        if (!device->IsReady())
            return false;
        InitializeFacetryGlobals();
        // A camera render reads the frame time.
        SetManagerByIndex(kTimeManagerSlot, Object::CreateInstanceOfClass(TimeManager::kClassID, 0, kMemManager, kCreateObjectDefault));
        ShaderDependencies dependencies;
        ShaderErrors errors;
        Facetry::ParserShader* tree = nullptr;
        // The size less one leaves the string's terminating zero out of the source length. The
        // syntax tree comes back through a separate pointer that the caller deletes; the parsed
        // shader is used without it.
        parsed.reset(ParseShader(kShaderText, sizeof(kShaderText) - 1, dependencies, false, &tree, errors, 8));
        delete tree;
        if (parsed == nullptr)
            return false;
        access = std::make_unique<OnePassAccess>(*parsed->GetSubShader(0).GetPasses()[0]);
        SetRenderShaderAccess(access.get());

        cube = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        cube->ResetToDefaults();
        FillPrimitiveMesh(kPrimitiveCube, *cube);
        shader = static_cast<Shader*>(Object::CreateInstanceOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        shader->ResetToDefaults();
        material = static_cast<Material*>(Object::CreateInstanceOfClass(Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        material->ResetToDefaults();
        material->SetShader(shader);

        // A 40 x 50 grid on the ground, 2 m apart; the camera sees about half of it.
        for (int i = 0; i < kRenderers; ++i)
        {
            GameObject* object = NewGameObject("cube", {MeshFilter::kClassID, MeshRenderer::kClassID});
            // Columns run from x = -40 to 38 and rows from z = 0 to 98. Cube 85, for example, is
            // in column 5 of row 2, at x = -30, z = 4.
            object->GetTransformPtr()->SetPosition(Vector3f(float(i % 40) * 2.0f - 40.0f, 0.0f, float(i / 40) * 2.0f));
            object->QueryComponent<MeshFilter>()->SetSharedMesh(cube);
            // All the cubes share one mesh and one material, so the frames differ in per-object
            // work rather than in resources.
            object->QueryComponent<MeshRenderer>()->SetMaterial(PPtr<Object>(material), 0);
            objects.push_back(object);
        }
        GameObject* sun = NewGameObject("sun", {Light::kClassID});
        // A 45 degree turn about x: the sine and cosine of the half angle, 22.5 degrees.
        sun->GetTransformPtr()->SetRotation(Quaternionf(0.3826834f, 0, 0, 0.9238795f));
        sun->QueryComponent<Light>()->SetType(kLightDirectional);
        objects.push_back(sun);
        for (int i = 0; i < 4; ++i)
        {
            GameObject* point = NewGameObject("point", {Light::kClassID});
            // The lights stand at x = -18, -6, 6 and 18. With a range of 15 and a spacing of 12
            // their spheres overlap, so the set of lights in reach varies from cube to cube.
            point->GetTransformPtr()->SetPosition(Vector3f(float(i) * 12.0f - 18.0f, 3.0f, 20.0f));
            point->QueryComponent<Light>()->SetRange(15.0f);
            objects.push_back(point);
        }
        GameObject* eye = NewGameObject("camera", {Camera::kClassID});
        eye->GetTransformPtr()->SetPosition(Vector3f(0.0f, 8.0f, -10.0f));
        // A 30 degree tilt about x, again written as the sine and cosine of half the angle.
        eye->GetTransformPtr()->SetRotation(Quaternionf(0.2588190f, 0, 0, 0.9659258f));
        camera = eye->QueryComponent<Camera>();
        // From 8 m up and tilted by 30 degrees, the far plane meets the ground near z = 78, which
        // cuts off the last rows of the grid.
        camera->SetFar(80.0f);
        objects.push_back(eye);
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        // Called once here and not in the timed loops: nothing in the scene moves between frames.
        UpdateRenderersBeforeRendering();
        return true;
    }
};

BenchScene& Scene()
{
    // Built on first use, which must come after main has initialized the engine runtime, and
    // shared by both benchmarks. The second static makes Create run once, so a failed build is not
    // tried again.
    static BenchScene scene;
    static const bool created = scene.Create();
    (void)created;
    return scene;
}

void EngineCameraRender(benchmark::State& state)
{
    BenchScene& scene = Scene();
    if (scene.camera == nullptr)
    {
        // Marks the run as an error, which RatioReporter lists as failed instead of giving it a
        // time.
        state.SkipWithError("no headless OpenGL ES context");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    for (auto _ : state)
    {
        device.BeginFrame();
        // Culling is part of the timed frame here, and Render follows it in each iteration.
        scene.camera->Cull();
        scene.camera->Render(Camera::kRenderFlagSetRenderTarget);
        device.EndFrame();
    }
    state.counters["visible"] = double(scene.camera->GetVisibleNodes().size());
}
// The reporter takes times in this unit; its scale of 1.0 and its "us" heading rely on both
// benchmarks using microseconds.
BENCHMARK(EngineCameraRender)->Unit(benchmark::kMicrosecond);

// The renderers the camera saw, drawn in scene order with the pass applied to each.
void DeviceDrawsStraight(benchmark::State& state)
{
    BenchScene& scene = Scene();
    if (scene.camera == nullptr)
    {
        state.SkipWithError("no headless OpenGL ES context");
        return;
    }
    // Culls once, outside the timed loop. The pointers collected below lead into the camera's own
    // list of visible nodes, so the loop must not cull again while it uses them.
    scene.camera->Cull();
    std::vector<const VisibleNode*> visible;
    for (const VisibleNode& node : scene.camera->GetVisibleNodes())
        visible.push_back(&node);
    ShaderPass& pass = *scene.parsed->GetSubShader(0).GetPasses()[0];
    GfxDevice& device = GetGfxDevice();
    for (auto _ : state)
    {
        device.BeginFrame();
        // The camera's target and view are set up inside the loop, so the baseline pays for them
        // every frame as well.
        scene.camera->SetupRender(Camera::kRenderFlagSetRenderTarget);
        device.SetViewMatrix(scene.camera->GetWorldToCameraMatrix().GetPtr());
        for (const VisibleNode* node : visible)
        {
            device.SetWorldMatrixAndType(node->worldMatrix.GetPtr(), node->transformType);
            // A null result means the pass gave no channels to draw with, and the node is skipped.
            if (const ChannelAssigns* channels = pass.Apply(nullptr))
                node->renderer->Render(0, *channels);
        }
        device.EndFrame();
    }
    // Should equal the count from EngineCameraRender; the ratio compares like with like only when
    // both draw the same cubes.
    state.counters["visible"] = double(visible.size());
}
BENCHMARK(DeviceDrawsStraight)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char** argv)
{
    InitializeEngineRuntime();
    benchmark::Initialize(&argc, argv);
    // The peer name must match the registered function's name, or the ratios print as 0.00x. If
    // the peer takes 100 us and the engine 150 us, the engine's row shows 1.50x.
    RatioReporter reporter("2,000 renderers, 5 lights, one frame", "us (CPU)", "DeviceDrawsStraight", 1.0, true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
