// The terrain renderer's patch choice: the chosen patches against a Python evaluation of the error
// rule and the neighbour constraint for a table of cameras, the LOD limits, neighbours across
// terrains (and unlinked when one goes), patch meshes and their draw calls; and the splat
// materials it draws with.
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Tests/Runtime/Dynamics/TerrainTestSupport.h"
#include "Tests/Support/SmallHeapBlocks.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
using PatchKey = std::tuple<int, int, int, int>;  // x, z, level, near

// Builds the text of a minimal shader with one empty pass. The SplatCount tag is the single thing
// that tells a four-splat terrain shader from a plain one here, and `extra` lands after the
// SubShader block, where the Dependency lines of the template test belong. The queue tag works out
// to 1900 (Geometry is 2000, less 100), the number the material tests compare against.
std::string SplatShader(const std::string& name, bool fourSplats, const std::string& extra = std::string())
{
    std::string properties = "_MainTex (\"Base\", 2D) = \"white\" {} _Control (\"Control\", 2D) = \"red\" {} ";
    // Declares slots 0 to 3, the same four per pass that the tests reach through `s % 4`. Both
    // kinds of shader get them, so a material can hold splat textures even when its shader lacks
    // the SplatCount tag.
    for (int i = 0; i < 4; ++i)
        properties += "_Splat" + std::to_string(i) + " (\"Splat\", 2D) = \"white\" {} _Normal" + std::to_string(i) +
                      " (\"Normal\", 2D) = \"bump\" {} ";
    return "Shader \"" + name + "\" { Properties { " + properties + "} SubShader { Tags { \"Queue\" = \"Geometry-100\" " +
           (fourSplats ? "\"SplatCount\" = \"4\" " : "") + "} Pass { } } " + extra + " }";
}

// Step 1 and step 2 as the rule states them, in float32 as the engine computes: a patch is drawn
// when its squared distance to the camera exceeds (error x factor)^2 or it is at the maximum
// level, else split; then every drawn patch whose same-level neighbour is covered two levels
// coarser splits that cover (its ancestors first). Prints "x z level near" per drawn patch and
// "end" per camera.
const char* const kErrorRule = R"(
import numpy as np
f = np.float32
def count(l): return 2 ** (levels - l)
def index(x, z, l): return sum(count(k) ** 2 for k in range(l)) + x + z * count(l)
for cam, fov, tau, maxlod, basemap, H in cameras:
    cam = [f(c) for c in cam]
    maxlod = 0 if maxlod < 0 else min(maxlod, levels)
    half = f(fov) * f(0.5) / f(360) * f(2) * f(np.pi)
    df = f(H) / (f(2) * f(tau) * f(abs(np.tan(half))))
    bm2 = f(basemap) * f(basemap)
    state, near = {}, {}
    def sq(p):
        c, e = bounds[index(*p)]
        s = f(0)
        for i in range(3):
            o = f(abs(cam[i] - f(c[i]))) - f(e[i])
            if o > 0: s = f(s + o * o)
        return s
    def children(p):
        x, z, l = p
        return [(2 * x, 2 * z, l - 1), (2 * x + 1, 2 * z, l - 1), (2 * x, 2 * z + 1, l - 1), (2 * x + 1, 2 * z + 1, l - 1)]
    def clear(p):
        if p[2] == 0: return
        for c in children(p):
            if state.get(c, 0) != 0:
                state[c] = 0
                clear(c)
    def draw(p):
        state[p] = 2
        near[p] = sq(p) < bm2
        clear(p)
    def choose(p):
        lim = f(errors[index(*p)]) * df
        if sq(p) > lim * lim or p[2] == maxlod:
            draw(p)
            return
        state[p] = 1
        for c in children(p): choose(c)
    root = (0, 0, levels)
    choose(root)
    def force(p):
        if p[2] == levels: return
        q = (p[0] // 2, p[1] // 2, p[2] + 1)
        if state.get(q, 0) == 0: force(q)
        if state.get(q, 0) != 2: return
        state[q] = 1
        for c in children(q): draw(c)
        for c in children(q):
            if state[c] == 2: constrain(c)
    def constrain(p):
        x, z, l = p
        for nx, nz in ((x - 1, z), (x + 1, z), (x, z + 1), (x, z - 1)):
            if not (0 <= nx < count(l) and 0 <= nz < count(l)): continue
            n = (nx, nz, l)
            if state.get(n, 0) != 0 or l == levels: continue
            parent = (nx // 2, nz // 2, l + 1)
            if state.get(parent, 0) == 0: force(parent)
    def walk(p):
        s = state.get(p, 0)
        if s == 2: constrain(p)
        elif s == 1:
            for c in children(p): walk(c)
    walk(root)
    for p in sorted(k for k, v in state.items() if v == 2):
        print(p[0], p[1], p[2], int(near[p]))
    print('end')
)";

// Heights of a rolling ground with some noise, x-major rows of the map.
const char* const kHeights = R"(
import numpy as np
W = 129
rng = np.random.default_rng(9401)
x, z = np.mgrid[0:W, 0:W] / (W - 1)
h = 0.5 + 0.3 * np.sin(x * 7.0) * np.cos(z * 5.0) + 0.05 * rng.random((W, W))
print(' '.join('%.6f' % v for v in h.flatten()))
)";

// Fixture for both the renderer tests and, through an alias further down, the splat material
// tests. It swaps two pieces of global state, the window rectangle and the script mapper, and puts
// both back in TearDown.
class TerrainRendererTest : public TerrainDataTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first and is torn down last, so its helpers such as Data() and the
        // `objects` list are ready for everything below.
        TerrainDataTest::SetUp();
        savedWindow = GetRenderManager().GetWindowRect();
        // Fixes the pixel height at 300. The error rule scales with that height, so the chosen
        // patches would otherwise depend on the window the test run happened to have.
        GetRenderManager().SetWindowRect(Rectf(0, 0, 400, 300));
        cameraObject = &CreateGameObject("Camera", {"Transform", "Camera"});
        // The built-in terrain shaders, as the player's script mapper lists them.
        savedMapper = GetManagerByIndexOrNull(kScriptMapperSlot);
        // These names are the keys by which the terrain materials find their shaders. The first
        // two carry the SplatCount tag and Diffuse does not, which is what makes the fallback test
        // end up with a single pass.
        firstPass = NewShader(SplatShader("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", true));
        addPass = NewShader(SplatShader("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", true));
        diffuse = NewShader(SplatShader("Diffuse", false));
        mapper = static_cast<ScriptMapper*>(Object::CreateInstanceOfClass(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mapper->ResetToDefaults();
        // The object-to-name table is filled by hand and the reverse table is then derived from
        // it. A test that adds or erases a name must call RebuildNameToObject again, or lookups by
        // name keep using the old table.
        for (Shader* shader : {firstPass, addPass, diffuse})
            mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(shader)] = shader->GetName();
        mapper->m_Shaders.RebuildNameToObject();
        SetManagerByIndex(kScriptMapperSlot, mapper);
        objects.push_back(mapper);
    }
    void TearDown() override
    {
        // Renderers go first, while the terrain data they were built on and the manager slot are
        // still as the test left them.
        renderers.clear();
        // The earlier manager returns to the slot before the base teardown, so the slot no longer
        // points at this test's mapper from then on.
        SetManagerByIndex(kScriptMapperSlot, savedMapper);
        // The queue belongs to the camera, so it has to be emptied before the camera object is
        // destroyed on the next line.
        IntermediateRendererList::Clear(GetCamera().GetIntermediateRenderers(), 0);
        DestroyObjectImmediate(cameraObject);
        GetRenderManager().SetWindowRect(savedWindow);
        TerrainDataTest::TearDown();
    }
    Camera& GetCamera() { return *cameraObject->QueryComponent<Camera>(); }
    // Sets position and field of view but no rotation. The error rule uses distance, field of view
    // and pixel height, so where the camera looks plays no part in the expected choice.
    void PlaceCamera(const Vector3f& position, float fov)
    {
        cameraObject->GetTransformPtr()->SetPosition(position);
        GetCamera().SetFov(fov);
    }
    // A 129-sample map of the rolling ground (flat when asked).
    TerrainData& RollingTerrain(const Vector3f& size, bool flat = false)
    {
        // 129 samples are 8 patches of 16 intervals per side plus the closing sample. Halving 8
        // down to 1 takes three steps, hence the three levels above the finest that the tests
        // assert. A size of 256 over 128 intervals makes one sample 2 world units wide.
        TerrainData& data = Data();
        Heightmap& map = data.GetHeightmap();
        map.SetResolution(129);
        map.SetSize(size);
        if (!flat)
        {
            std::vector<float> values;
            for (double v : RunNumpy(kHeights))
                values.push_back(float(v));
            // A non-fatal check, because googletest's ASSERT macros need a function returning void
            // and this one returns a reference.
            EXPECT_EQ(values.size(), size_t(129 * 129));
            // The numpy rows are x-major, the map's blocks z-major.
            std::vector<float> block(values.size());
            // Transposes the map. The sample at x = 2, z = 5 is read from index 2 * 129 + 5 = 263
            // and written to 5 * 129 + 2 = 647. Copying straight through would swap the axes of
            // the ground without any size check noticing.
            for (int x = 0; x < 129; ++x)
                for (int z = 0; z < 129; ++z)
                    block[size_t(z) * 129 + size_t(x)] = values[size_t(x) * 129 + size_t(z)];
            EXPECT_TRUE(map.SetHeights(0, 0, 129, 129, block.data(), block.size(), false));
        }
        return data;
    }
    // The vector owns the renderer through a unique_ptr, so the returned reference stays good when
    // later calls make the vector grow: the pointers move, the renderers do not.
    TerrainRenderer& NewRenderer(TerrainData& data, const Vector3f& position, int lightmapIndex = -1)
    {
        renderers.push_back(std::make_unique<TerrainRenderer>(PPtr<TerrainData>(&data), position, lightmapIndex));
        return *renderers.back();
    }
    // Collects the drawn patches as sorted tuples. The Python script prints its patches sorted by
    // x, z and level too, so the two lists can be compared directly, whatever order the renderer
    // stores its patches in.
    static std::vector<PatchKey> Drawn(const TerrainRenderer& renderer)
    {
        std::vector<PatchKey> drawn;
        for (const TerrainRenderer::Patch& patch : renderer.GetPatches())
            if (patch.state == TerrainRenderer::kDrawn)
                drawn.emplace_back(patch.x, patch.z, patch.level, int(patch.near));
        std::sort(drawn.begin(), drawn.end());
        return drawn;
    }
    // The largest level difference between drawn patches that share an edge, over every renderer
    // given with its terrain's corner; patches are squares of 16 x 2^level samples.
    static int MaxNeighbourLevelDifference(const std::vector<std::pair<const TerrainRenderer*, int>>& placed)
    {
        // A drawn patch in sample units, on one grid shared by the given terrains. The offset
        // moves a terrain along x only, so this helper can place terrains side by side but not one
        // above another in z.
        struct Square
        {
            int x0, z0, size, level;
        };
        std::vector<Square> squares;
        for (const auto& [renderer, offsetSamples] : placed)
            for (const TerrainRenderer::Patch& patch : renderer->GetPatches())
                if (patch.state == TerrainRenderer::kDrawn)
                {
                    // Level 0 gives 16 samples and level 3 gives 128, the full width of the
                    // 129-sample map.
                    const int size = 16 << patch.level;
                    squares.push_back({offsetSamples + patch.x * size, patch.z * size, size, patch.level});
                }
        // Stays 0 when no two drawn patches touch, as with a lone root patch.
        int worst = 0;
        for (const Square& a : squares)
            for (const Square& b : squares)
            {
                // The right edge of a must lie on the left edge of b, and their z ranges must
                // overlap. A 32-sample patch at (0, 0) touches a 16-sample one at (32, 16), since
                // 32 == 32, 0 < 32 and 16 < 32. Moved to (32, 32) it shares just a corner, and the
                // strict comparison 32 < 32 leaves it out. The left and lower sides need no test
                // of their own, because the loops also visit the pair with a and b exchanged.
                const bool besideX = (a.x0 + a.size == b.x0) && a.z0 < b.z0 + b.size && b.z0 < a.z0 + a.size;
                const bool besideZ = (a.z0 + a.size == b.z0) && a.x0 < b.x0 + b.size && b.x0 < a.x0 + a.size;
                if (besideX || besideZ)
                    worst = std::max(worst, std::abs(a.level - b.level));
            }
        return worst;
    }

    // Creates a shader from text and records it in `objects`. It does not enter the shader in the
    // script mapper, so a test that wants it found by name has to add the name itself.
    Shader* NewShader(const std::string& text)
    {
        Shader* shader = static_cast<Shader*>(Object::CreateInstanceOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        shader->ResetToDefaults();
        EXPECT_TRUE(shader->SetScript(text)) << text;
        objects.push_back(shader);
        return shader;
    }
    // The textures have identical texels, so the tests tell them apart by pointer and never by
    // content.
    Texture2D* NewTexture()
    {
        Texture2D* texture = CreateTexture2D(kMemTexture, kDefaultAwakeFromLoad);
        objects.push_back(texture);
        EXPECT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0));
        const std::vector<ColorRGBA32> texels(16, ColorRGBA32(90, 140, 60, 255));
        texture->SetPixels32(0, texels.data(), 16);
        return texture;
    }
    // Splats with textures of their own and tile sizes (8 + s, 4 + s), offsets (s, 2s).
    std::vector<Texture2D*> SetSplats(TerrainData& data, int count)
    {
        // Splat 1, for example, gets tile size (9, 5) and offset (1, 2). Width and height always
        // differ, so a mix-up of the two axes shows in the results. The returned textures are in
        // splat order, which lets a test index them with the splat number.
        std::vector<SplatPrototype> splats(static_cast<size_t>(count));
        std::vector<Texture2D*> textures;
        for (int s = 0; s < count; ++s)
        {
            textures.push_back(NewTexture());
            splats[size_t(s)].texture = textures.back();
            splats[size_t(s)].tileSize = Vector2f(8.0f + s, 4.0f + s);
            splats[size_t(s)].tileOffset = Vector2f(float(s), 2.0f * s);
        }
        data.GetSplatDatabase().SetSplatPrototypes(splats);
        return textures;
    }
    Object* savedMapper = nullptr;
    // Kept as a member so that tests can register further shader names or remove the built-in
    // ones.
    ScriptMapper* mapper = nullptr;
    Shader* firstPass = nullptr;
    Shader* addPass = nullptr;
    Shader* diffuse = nullptr;
    GameObject* cameraObject = nullptr;
    Rectf savedWindow;
    // Owns the renderers made by NewRenderer. A renderer that must die in the middle of a test is
    // held by that test instead.
    std::vector<std::unique_ptr<TerrainRenderer>> renderers;
};

// Writes a vector as a Python tuple. Nine significant digits are enough to bring a 32-bit float
// back unchanged, so the script starts from exactly the values the engine used.
std::string Py(const Vector3f& v)
{
    std::ostringstream text;
    text.precision(9);
    text << "(" << v.x << "," << v.y << "," << v.z << ")";
    return text.str();
}
}

// Runs the renderer over a table of cameras, hands the same inputs to the Python rule and compares
// the drawn patches camera by camera. Errors and bounds come from the engine itself, so what is
// tested is the choice made from them, not how they were computed.
TEST_F(TerrainRendererTest, ChosenPatchesEqualAPythonEvaluationOfTheErrorRule)
{
    TerrainData& data = RollingTerrain(Vector3f(256, 40, 256));
    // A corner away from the origin shifts the patches against the camera: the middle of the
    // terrain is at (108, 138), not (128, 128). A choice that ignored the terrain's position would
    // differ from the script.
    const Vector3f corner(-20, 3, 10);
    TerrainRenderer& renderer = NewRenderer(data, corner);
    ASSERT_EQ(renderer.GetLevels(), 3);

    struct CameraCase
    {
        Vector3f position;
        float fov, pixelError;
        int maxLod;
        float baseMapDistance;
    };
    // For the first camera the factor is 300 / (2 * 5 * tan 30°), about 52: a patch with an error
    // of 1 unit splits until the camera is more than 52 units from its bounds. The fourth camera's
    // narrow view and 1-pixel limit raise the factor to about 560. With a base map distance of 0
    // no patch can be near, since a squared distance is never below 0.
    const CameraCase cameras[] = {
        {Vector3f(10, 30, 40), 60, 5, 0, 100},       // over a corner: fine there, coarse far away
        {Vector3f(108, 60, 138), 60, 5, 0, 50},      // over the middle
        {Vector3f(108, 300, 138), 60, 5, 0, 1000},   // high above: coarse everywhere
        {Vector3f(300, 20, 300), 30, 1, 0, 120},     // outside, narrow and strict
        {Vector3f(60, 25, 200), 90, 8, 1, 80},       // wide and lax, finest level 1
        {Vector3f(-100, 10, -100), 60, 0.5f, 0, 0},  // far off the corner, everything far
        {Vector3f(200, 15, 50), 45, 2, -1, 90},      // negative maximum acts as 0
    };
    std::ostringstream script;
    script.precision(9);
    script << "levels = " << renderer.GetLevels() << "\nerrors = [";
    const Heightmap& map = data.GetHeightmap();
    // Written in the engine's order, which has to match the script's index(): finer levels first,
    // and within a level x + z times the patches per side.
    for (float error : map.GetPrecomputedErrors())
        script << error << ",";
    // One slot per patch, 64 + 16 + 4 + 1 = 85 for this map. The loop below fills them by patch
    // index, so the order of GetPatches does not matter.
    script << "]\nbounds = [None] * " << map.GetPatchCount() << "\n";
    for (const TerrainRenderer::Patch& patch : renderer.GetPatches())
        script << "bounds[" << map.GetPatchIndex(patch.x, patch.z, patch.level) << "] = (" << Py(patch.bounds.GetCenter()) << ","
               << Py(patch.bounds.GetExtent()) << ")\n";
    script << "cameras = [";
    std::vector<std::vector<PatchKey>> chosen;
    for (const CameraCase& c : cameras)
    {
        PlaceCamera(c.position, c.fov);
        // Step 1 chooses by error and step 2 then splits covers that are too coarse for their
        // neighbours. The result is copied straight away, because the same renderer is used again
        // for the next camera.
        renderer.RenderStep1(&GetCamera(), c.maxLod, c.pixelError, c.baseMapDistance);
        renderer.RenderStep2();
        chosen.push_back(Drawn(renderer));
        // A geometric check that does not rely on the script: even if both sides shared a mistake
        // in the constraint, touching patches two levels apart would show up here.
        EXPECT_LE(MaxNeighbourLevelDifference({{&renderer, 0}}), 1) << Py(c.position);
        // The order of these values must match the names the script unpacks: position, field of
        // view, pixel error, maximum level, base map distance and pixel height.
        script << "(" << Py(c.position) << "," << c.fov << "," << c.pixelError << "," << c.maxLod << "," << c.baseMapDistance << ","
               << GetCamera().GetPixelRect().height << "),";
    }
    script << "]\n" << kErrorRule;
    std::istringstream printed(RunPython(script.str()));
    // Starts with one open list, and an "end" line opens the next. Seven cameras therefore leave
    // eight lists, and the last, empty one is dropped after the loop. Output without any "end"
    // leaves none, which the size comparison catches.
    std::vector<std::vector<PatchKey>> expected(1);
    for (std::string line; std::getline(printed, line);)
    {
        if (line == "end")
        {
            expected.emplace_back();
            continue;
        }
        std::istringstream words(line);
        int x, z, level, near;
        // Stops at the first line that is not four integers and shows its text.
        ASSERT_TRUE(bool(words >> x >> z >> level >> near)) << line;
        expected.back().emplace_back(x, z, level, near);
    }
    expected.pop_back();
    ASSERT_EQ(expected.size(), chosen.size());
    // Counts the distinct numbers of drawn patches across the cameras.
    std::set<size_t> patchCounts;
    for (size_t i = 0; i < chosen.size(); ++i)
    {
        EXPECT_EQ(chosen[i], expected[i]) << "camera " << i;
        patchCounts.insert(chosen[i].size());
    }
    // The table reaches several different choices, not one the rule gives for every camera.
    EXPECT_GE(patchCounts.size(), 4u);
}

TEST_F(TerrainRendererTest, TheMaximumLevelIsClampedAndACameraInsideAPatchSplitsItToIt)
{
    TerrainData& data = RollingTerrain(Vector3f(256, 40, 256), true);
    TerrainRenderer& renderer = NewRenderer(data, Vector3f(0, 0, 0));
    // Flat ground has no error: only the patches holding the camera split, down to the maximum.
    const Vector3f inside(100, 0, 70);
    // The maximum level handed to step 1 and the level the renderer should end up using.
    struct Case
    {
        int given, used;
    };
    // The tree has levels 0 to 3, so -1 is raised to 0, while 4 and 99 are lowered to 3.
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{2, 2}, Case{3, 3}, Case{4, 3}, Case{99, 3}})
    {
        SCOPED_TRACE(c.given);
        PlaceCamera(inside, 60);
        // A patch that contains the camera has distance 0, and 0 > 0 is false, so it is not drawn
        // early even though its error is 0. It keeps splitting until the maximum level stops it.
        renderer.RenderStep1(&GetCamera(), c.given, 5, 1000);
        EXPECT_EQ(renderer.GetMaxLodLevel(), c.used);
        const int size = 32 << c.used;  // world units: 16 samples of 2 units at level 0
        // Finds the patch under (100, 70) by integer division. At level 0 a patch is 32 units
        // wide, giving patch (3, 2); at level 2 it is 128 wide, giving (0, 0).
        const TerrainRenderer::Patch* holder = renderer.GetPatch(100 / size, 70 / size, c.used);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->state, TerrainRenderer::kDrawn);
        EXPECT_TRUE(holder->near);
        // The rest of the tree may stay coarser, but nothing finer than the clamped maximum may be
        // drawn.
        for (const TerrainRenderer::Patch& patch : renderer.GetPatches())
        {
            if (patch.state == TerrainRenderer::kDrawn)
            {
                EXPECT_GE(patch.level, c.used);
            }
        }
    }
}

// A pixel error or a field of view of 0 (from a script, say) allows no error on screen: a patch
// with one splits to the finest level, an exact one stays whole. The sign of the pixel error does
// not count.
TEST_F(TerrainRendererTest, NoAllowedErrorSplitsWhatIsInexactAndKeepsFlatGroundWhole)
{
    // Ten units above flat ground, so the camera is outside the bounds. Inside them the distance
    // would be 0 and even an exact patch would split.
    const Vector3f above(100, 10, 70);
    struct Case
    {
        float pixelError, fov;
    };
    // Dividing by a pixel error of 0, or by the tangent of a zero field of view, makes the factor
    // infinite, and infinity times an error of 0 is NaN. The cases pin down what has to come out
    // all the same, with negative zero and NaN as pixel errors treated like 0.
    const Case strict[] = {{0.0f, 60.0f}, {-0.0f, 60.0f}, {5.0f, 0.0f}, {std::nanf(""), 60.0f}};

    TerrainRenderer& flat = NewRenderer(RollingTerrain(Vector3f(256, 40, 256), true), Vector3f(0, 0, 0));
    ASSERT_EQ(flat.GetLevels(), 3);
    for (const Case& c : strict)
    {
        SCOPED_TRACE(::testing::Message() << "pixel error " << c.pixelError << ", fov " << c.fov);
        PlaceCamera(above, c.fov);
        flat.RenderStep1(&GetCamera(), 0, c.pixelError, 1000);
        // The whole terrain as one patch: x 0, z 0, level 3. It is near because 10 units is well
        // within the base map distance of 1000.
        EXPECT_EQ(Drawn(flat), (std::vector<PatchKey>{{0, 0, 3, 1}}));
    }

    TerrainRenderer& rolling = NewRenderer(RollingTerrain(Vector3f(256, 40, 256)), Vector3f(0, 0, 0));
    for (const Case& c : strict)
    {
        SCOPED_TRACE(::testing::Message() << "pixel error " << c.pixelError << ", fov " << c.fov);
        PlaceCamera(above, c.fov);
        // Step 2 is left out on purpose of the count: the patches seen here come from the error
        // rule alone, with no split forced by a neighbour.
        rolling.RenderStep1(&GetCamera(), 0, c.pixelError, 1000);
        const std::vector<PatchKey> drawn = Drawn(rolling);
        // 8 by 8 patches of level 0, the complete finest level.
        EXPECT_EQ(drawn.size(), 64u);
        for (const PatchKey& patch : drawn)
            EXPECT_EQ(std::get<2>(patch), 0);
    }
    PlaceCamera(above, 60);
    rolling.RenderStep1(&GetCamera(), 0, 5, 1000);
    const std::vector<PatchKey> lax = Drawn(rolling);
    // Shows that an ordinary limit of 5 pixels does leave coarse patches, so the 64 above is the
    // effect of the strict limits and not of the camera position.
    EXPECT_LT(lax.size(), 64u);
    rolling.RenderStep1(&GetCamera(), 0, -5, 1000);
    // The rule compares squared values, so -5 and 5 give the same limit.
    EXPECT_EQ(Drawn(rolling), lax);
}

TEST_F(TerrainRendererTest, DrawnNeighboursAcrossTerrainsDifferByOneLevelAndAGoneOneIsUnlinked)
{
    // A rough terrain and a flat one to its right: alone, the flat one stays one root patch
    // beside A's finest ones at the border.
    TerrainData& rough = RollingTerrain(Vector3f(256, 40, 256));
    // Separate terrain data from the rough one, with the same resolution and size, so the patches
    // of both line up along the shared border.
    TerrainData& flat = RollingTerrain(Vector3f(256, 40, 256), true);
    TerrainRenderer& a = NewRenderer(rough, Vector3f(0, 0, 0));
    // Held here and not in the fixture's list, because the test destroys it part way through.
    auto b = std::make_unique<TerrainRenderer>(PPtr<TerrainData>(&flat), Vector3f(256, 0, 0), -1);
    PlaceCamera(Vector3f(250, 2, 130), 60);
    // Both terrains choose their patches before either runs step 2, since step 2 looks across the
    // border and may split patches of the other terrain. The lambda uses b through its pointer, so
    // it must not be called once b has been reset.
    auto run = [&] {
        a.RenderStep1(&GetCamera(), 0, 1, 100);
        b->RenderStep1(&GetCamera(), 0, 1, 100);
        a.RenderStep2();
        b->RenderStep2();
    };
    run();
    // B starts 256 world units along x, which is 128 samples of 2 units. The list holds a plain
    // pointer to b and is of no use after the reset either.
    const std::vector<std::pair<const TerrainRenderer*, int>> both = {{&a, 0}, {b.get(), 128}};
    // Without links the border must break the one-level rule, otherwise the checks after linking
    // would hold without the links doing anything.
    ASSERT_GE(MaxNeighbourLevelDifference(both), 2) << "the case needs a coarse neighbour";

    // The third argument is the right neighbour and the first the left one, so A names B and B
    // names A.
    a.SetNeighbors(nullptr, nullptr, b.get(), nullptr);
    b->SetNeighbors(&a, nullptr, nullptr, nullptr);
    run();
    EXPECT_LE(MaxNeighbourLevelDifference(both), 1);
    EXPECT_LE(MaxNeighbourLevelDifference({{&a, 0}}), 1);
    EXPECT_LE(MaxNeighbourLevelDifference({{b.get(), 128}}), 1);

    // A's border patches face B's patches, which are drawn: full-resolution edges; a stitched
    // edge faces a patch one level coarser.
    a.RenderStep3(&GetCamera(), 0, false, nullptr);
    // Step 3 has just built the meshes. The mask stored with a patch must equal one computed now,
    // which shows that the mesh was made for the final states after the splits across the border.
    for (const TerrainRenderer::Patch& patch : a.GetPatches())
        if (patch.state == TerrainRenderer::kDrawn)
        {
            ASSERT_NE(patch.mesh, nullptr);
            EXPECT_EQ(patch.edgeMask, a.ComputeEdgeMask(patch));
            // Bit 0 stands for the left edge, and a set bit means the edge keeps its full
            // resolution.
            if (patch.x == 0)
            {
                EXPECT_TRUE(patch.edgeMask & 1) << "no renderer on the left: full edge";
            }
        }

    // A renderer that goes is unlinked from those that named it.
    b.reset();
    // The link is cleared by the neighbour's destruction, without a call on A. The three steps
    // that follow run on A alone, to show that it still works with its right side gone.
    EXPECT_EQ(a.GetNeighbor(TerrainRenderer::kRight), nullptr);
    a.RenderStep1(&GetCamera(), 0, 1, 100);
    a.RenderStep2();
    a.RenderStep3(&GetCamera(), 0, false, nullptr);
    // Four nulls clear every link.
    TerrainRenderer& c = NewRenderer(flat, Vector3f(0, 0, 256));
    // The second argument is the top neighbour, in line with C's place at z = 256. Setting it
    // first gives the following call with four nulls something to clear.
    a.SetNeighbors(nullptr, &c, nullptr, nullptr);
    EXPECT_EQ(a.GetNeighbor(TerrainRenderer::kTop), &c);
    a.SetNeighbors(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(a.GetNeighbor(TerrainRenderer::kTop), nullptr);
}

TEST_F(TerrainRendererTest, ASplitForcedAboveANeighboursRootStopsThere)
{
    // The neighbour has not chosen its patches for this camera: its root is neither drawn nor
    // split, and the forcing walk has nothing above it to split.
    TerrainData& rough = RollingTerrain(Vector3f(256, 40, 256));
    // 33 samples make 2 by 2 patches and a root at level 1, two levels below A's root. At 64 units
    // wide the samples are 2 units apart, as in A.
    TerrainData& small = Data();
    small.GetHeightmap().SetResolution(33);
    small.GetHeightmap().SetSize(Vector3f(64, 40, 64));
    TerrainRenderer& a = NewRenderer(rough, Vector3f(0, 0, 0));
    TerrainRenderer& b = NewRenderer(small, Vector3f(256, 0, 0));
    a.SetNeighbors(nullptr, nullptr, &b, nullptr);
    // Close to B's stretch of the border, so A draws fine patches there and step 2 has a reason to
    // look for cover in B.
    PlaceCamera(Vector3f(250, 2, 10), 60);
    a.RenderStep1(&GetCamera(), 0, 1, 100);
    a.RenderStep2();
    // Step 1 never ran on B. The walk started from A reaches B's root, finds it neither drawn nor
    // split, and must leave all of B's patches as they were.
    for (const TerrainRenderer::Patch& patch : b.GetPatches())
        EXPECT_EQ(patch.state, TerrainRenderer::kNotDrawn);
    EXPECT_LE(MaxNeighbourLevelDifference({{&a, 0}}), 1);
}

TEST_F(TerrainRendererTest, TheNeighbourSearchGoesOnPastATerrainWithoutPatchesOfThatLevel)
{
    // A and E have three levels, B, C and D one: A's level-2 patches look past them to E's, or to
    // A's own far edge; a ring that never comes back to A ends the search. None takes the heap.
    TerrainData& rough = RollingTerrain(Vector3f(256, 40, 256));
    // Three levels like A, so E has a level-2 patch to be found on the far side of the small
    // terrains.
    TerrainData& flat = RollingTerrain(Vector3f(256, 40, 256), true);
    TerrainData& small = Data();
    small.GetHeightmap().SetResolution(33);
    small.GetHeightmap().SetSize(Vector3f(64, 40, 64));
    TerrainRenderer& a = NewRenderer(rough, Vector3f(0, 0, 0));
    TerrainRenderer& b = NewRenderer(small, Vector3f(256, 0, 0));
    TerrainRenderer& c = NewRenderer(small, Vector3f(320, 0, 0));
    TerrainRenderer& d = NewRenderer(small, Vector3f(384, 0, 0));
    TerrainRenderer& e = NewRenderer(flat, Vector3f(448, 0, 0));
    ASSERT_EQ(a.GetLevels(), 3);
    ASSERT_EQ(b.GetLevels(), 1);
    // At level 2 there are 2 by 2 patches, so x = 1 is the last column and its right edge is A's
    // border with B.
    const TerrainRenderer::Patch* border = a.GetPatch(1, 0, 2);
    ASSERT_NE(border, nullptr);
    const int right = 1 << TerrainRenderer::kRight;
    // One chain of right neighbours starting at B, and whether the search from A's border patch
    // finds a level-2 patch along it.
    struct Case
    {
        const char* name;
        TerrainRenderer* beyondB;
        TerrainRenderer* beyondC;
        TerrainRenderer* beyondD;
        // A patch lies beyond, in state 0 (E has not chosen its patches, nor A its far edge's):
        // the edge is stitched; else it is full.
        bool found;
    };
    // The ring cases differ in where the loop closes. In the ring of two after two the path is A,
    // B, C, D, C, D and so on: it comes back neither to A nor to B, so a search that watched for
    // just those two would not end.
    const Case cases[] = {
        {"nothing beyond B", nullptr, nullptr, nullptr, false},
        {"E beyond B", &e, nullptr, nullptr, true},
        {"E beyond three terrains", &c, &d, &e, true},
        {"back to A beyond B", &a, nullptr, nullptr, true},
        {"back to A beyond three terrains", &c, &d, &a, true},
        {"B to itself", &b, nullptr, nullptr, false},
        {"a ring of two past A", &c, &b, nullptr, false},
        {"a ring of three past A", &c, &d, &b, false},
        {"a ring of two after two", &c, &d, &c, false},
        {"nothing beyond D", &c, &d, nullptr, false},
    };
    a.SetNeighbors(nullptr, nullptr, &b, nullptr);
    for (const Case& t : cases)
    {
        // All three links are set again for each case, including the null ones, so nothing from
        // the previous chain remains.
        b.SetNeighbors(nullptr, nullptr, t.beyondB, nullptr);
        c.SetNeighbors(nullptr, nullptr, t.beyondC, nullptr);
        d.SetNeighbors(nullptr, nullptr, t.beyondD, nullptr);
        int mask = -1;
        // Only the mask computation runs inside the heap check. Linking is done before it, so any
        // allocation made there does not count.
        EXPECT_FALSE(TakesASmallHeapBlock([&] { mask = a.ComputeEdgeMask(*border); })) << t.name;
        // A found patch that is not drawn leaves the bit clear, a stitched edge; no patch at all
        // sets it, a full edge.
        EXPECT_EQ(mask & right, t.found ? 0 : right) << t.name;
    }
    // Undoes the chains and rings. E is not listed because it was never given a neighbour of its
    // own.
    for (TerrainRenderer* r : {&a, &b, &c, &d})
        r->SetNeighbors(nullptr, nullptr, nullptr, nullptr);
}

TEST_F(TerrainRendererTest, DrawnPatchesKeepTheirMeshesAndQueueOneDrawPerPass)
{
    TerrainData& data = RollingTerrain(Vector3f(256, 40, 256));
    TerrainRenderer& renderer = NewRenderer(data, Vector3f(5, 0, 5), 300);
    PlaceCamera(Vector3f(20, 30, 20), 60);
    // Captures from before the first step, so the messages about the refused lightmap index are
    // counted from the start.
    TestLogCapture log;
    renderer.RenderStep1(&GetCamera(), 0, 5, 60);
    renderer.RenderStep2();
    renderer.RenderStep3(&GetCamera(), 9, true, nullptr);
    // A reference to the camera's own list, so it shows the later clearing and the draws queued
    // after it.
    std::vector<IntermediateRenderer*>& queued = GetCamera().GetIntermediateRenderers();
    int drawn = 0;
    std::vector<Mesh*> meshes;
    for (const TerrainRenderer::Patch& patch : renderer.GetPatches())
    {
        // Holds in both directions: a drawn patch has a mesh, and a patch that is split or not
        // drawn has none.
        EXPECT_EQ(patch.mesh != nullptr, patch.state == TerrainRenderer::kDrawn);
        if (patch.mesh != nullptr)
        {
            ++drawn;
            meshes.push_back(patch.mesh);
            // 17 by 17 vertices, for 16 intervals per side. The count is the same at every level;
            // a coarser patch spreads them over more ground.
            EXPECT_EQ(patch.mesh->GetVertexCount(), 289);
        }
    }
    ASSERT_GT(drawn, 1);
    // Without splats one pass for near patches and the base map for far ones: one draw each.
    ASSERT_EQ(int(queued.size()), drawn);
    for (IntermediateRenderer* r : queued)
    {
        EXPECT_EQ(r->GetLayer(), 9);
        EXPECT_EQ(r->GetLightmapIndex(), kLightmapIndexNone) << "300 is refused";
    }
    // The index is refused once per queued draw and not once per step, which with one draw per
    // patch equals the number of drawn patches.
    EXPECT_EQ(log.Count("Lightmap index must be less than 256"), drawn);

    // The same choice again keeps the meshes; moving away releases the fine ones.
    IntermediateRendererList::Clear(queued, 0);
    // A valid index this time. Changing it must reach the queued draws without causing the meshes
    // to be rebuilt.
    renderer.SetLightmapIndex(3);
    renderer.RenderStep1(&GetCamera(), 0, 5, 60);
    renderer.RenderStep2();
    renderer.RenderStep3(&GetCamera(), 9, true, nullptr);
    std::vector<Mesh*> again;
    for (const TerrainRenderer::Patch& patch : renderer.GetPatches())
        if (patch.mesh != nullptr)
            again.push_back(patch.mesh);
    // Compares pointers in patch order, so a mesh that was rebuilt with equal content would most
    // likely not pass.
    EXPECT_EQ(again, meshes);
    EXPECT_EQ(queued.front()->GetLightmapIndex(), 3);
    IntermediateRendererList::Clear(queued, 0);
    // From nearly 4960 units above the highest ground, with a factor of about 52, the root would
    // need an error of some 95 units to split. The terrain is just 40 high, so the root is drawn
    // whole.
    PlaceCamera(Vector3f(128, 5000, 128), 60);
    renderer.RenderStep1(&GetCamera(), 0, 5, 60);
    renderer.RenderStep2();
    renderer.RenderStep3(&GetCamera(), 9, true, nullptr);
    int withMesh = 0;
    for (const TerrainRenderer::Patch& patch : renderer.GetPatches())
        withMesh += patch.mesh != nullptr;
    EXPECT_EQ(withMesh, 1) << "only the root is left";
    EXPECT_EQ(queued.size(), 1u);
}

TEST_F(TerrainRendererTest, AnotherMapSizeRebuildsThePatchTree)
{
    TerrainData& big = RollingTerrain(Vector3f(256, 40, 256));
    TerrainData& small = Data();
    // 33 samples give a root at level 1 and 4 + 1 = 5 patches, against 85 for the big map.
    small.GetHeightmap().SetResolution(33);
    TerrainRenderer& renderer = NewRenderer(big, Vector3f(0, 0, 0));
    PlaceCamera(Vector3f(20, 3, 20), 60);
    renderer.RenderStep1(&GetCamera(), 0, 1, 100);
    // Gives the old tree drawn patches with meshes, so that the change of terrain data has
    // something to replace.
    renderer.RenderStep3(&GetCamera(), 0, false, nullptr);
    renderer.SetTerrainData(PPtr<TerrainData>(&small));
    EXPECT_EQ(renderer.GetLevels(), 1);
    EXPECT_EQ(renderer.GetPatches().size(), size_t(small.GetHeightmap().GetPatchCount()));
    // Drops the draws queued from the old tree before the new one adds its own.
    IntermediateRendererList::Clear(GetCamera().GetIntermediateRenderers(), 0);
    renderer.RenderStep1(&GetCamera(), 0, 1, 100);
    renderer.RenderStep2();
    renderer.RenderStep3(&GetCamera(), 0, false, nullptr);
    for (const TerrainRenderer::Patch& patch : renderer.GetPatches())
    {
        if (patch.state == TerrainRenderer::kDrawn)
        {
            // No drawn patch may keep a level from the old tree, which went up to 3.
            EXPECT_LE(patch.level, 1);
        }
    }
}

using SplatMaterialsTest = TerrainRendererTest;

namespace
{
const FastPropertyName kMainTex("_MainTex"), kControl("_Control");
// Takes the slot within a pass, 0 to 3, and not the splat's number in the terrain: splat 5 is slot
// 1 of the second pass.
FastPropertyName SplatName(int i)
{
    return FastPropertyName(("_Splat" + std::to_string(i)).c_str());
}
}

TEST_F(SplatMaterialsTest, NoSplatsGiveOnePassOfTheBaseMap)
{
    TerrainData& data = Data();
    data.GetHeightmap().SetSize(Vector3f(64, 10, 32));
    SplatMaterials materials{PPtr<TerrainData>(&data)};
    // Starts at a value that cannot be a result, so the check below proves that the call wrote the
    // count.
    int passes = -1;
    Material** list = materials.GetSplatMaterials(nullptr, passes);
    ASSERT_EQ(passes, 1);
    ASSERT_NE(list[0], nullptr);
    EXPECT_EQ(list[0]->GetShader(), firstPass);
    // With no splats to blend, the base map takes the main texture slot, while the control map and
    // the splat slots stay empty.
    EXPECT_EQ(list[0]->GetTexture(kMainTex), data.GetSplatDatabase().GetBasemap());
    EXPECT_EQ(list[0]->GetTexture(kControl), nullptr);
    EXPECT_EQ(list[0]->GetTexture(SplatName(0)), nullptr);
    EXPECT_EQ(list[0]->GetHideFlags(), 13);
    // Queue 1900 of the shader, fixed.
    EXPECT_EQ(list[0]->GetActualRenderQueue(), 1900);
    // The base map material uses the Diffuse shader, not the first-pass one, although both
    // materials show the same texture.
    Material* base = materials.GetBaseMapMaterial(nullptr);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetShader(), diffuse);
    EXPECT_EQ(base->GetTexture(kMainTex), data.GetSplatDatabase().GetBasemap());
}

TEST_F(SplatMaterialsTest, SixSplatsGiveTwoPassesAndTheSecondSetsOnlyItsTwo)
{
    TerrainData& data = Data();
    data.GetHeightmap().SetSize(Vector3f(64, 10, 32));
    const std::vector<Texture2D*> textures = SetSplats(data, 6);
    SplatMaterials materials{PPtr<TerrainData>(&data)};
    int passes = 0;
    Material** list = materials.GetSplatMaterials(nullptr, passes);
    // Four splats fit in a pass, so six need a second one that holds the remaining two.
    ASSERT_EQ(passes, 2);
    EXPECT_EQ(list[1]->GetShader(), addPass);
    EXPECT_EQ(list[1]->GetActualRenderQueue(), 1901) << "each pass one later";
    for (int s = 0; s < 6; ++s)
    {
        SCOPED_TRACE(s);
        // s / 4 picks the pass and its control map, s % 4 the slot inside it. The four splats of a
        // pass share one control map.
        Material& pass = *list[s / 4];
        EXPECT_EQ(pass.GetTexture(kControl), data.GetSplatDatabase().GetAlphamapTexture(s / 4));
        const FastPropertyName name = SplatName(s % 4);
        EXPECT_EQ(pass.GetTexture(name), textures[size_t(s)]);
        // Scale: size / tile size; offset: tile offset / size x scale.
        const Vector2f scale(64.0f / (8.0f + s), 32.0f / (4.0f + s));
        // For splat 5 the tile size is (13, 9), so the scale is 64 / 13 = 4.92 and 32 / 9 = 3.56.
        // Its offset (5, 10) becomes 5 / 64 * 4.92 = 0.385 and 10 / 32 * 3.56 = 1.11, the same as
        // tile offset over tile size.
        EXPECT_FLOAT_EQ(pass.GetTextureScale(name).x, scale.x);
        EXPECT_FLOAT_EQ(pass.GetTextureScale(name).y, scale.y);
        EXPECT_FLOAT_EQ(pass.GetTextureOffset(name).x, float(s) / 64.0f * scale.x);
        EXPECT_FLOAT_EQ(pass.GetTextureOffset(name).y, 2.0f * s / 32.0f * scale.y);
    }
    // The second pass's splats 2 and 3 keep what the material had.
    EXPECT_EQ(list[1]->GetTexture(SplatName(2)), nullptr);
    // A texture put by hand into a slot the second pass does not use. If the next call cleared
    // unused slots or made the material anew, it would be gone.
    Texture2D* kept = NewTexture();
    list[1]->SetTexture(SplatName(3), kept);
    Material* first = list[0];
    list = materials.GetSplatMaterials(nullptr, passes);
    EXPECT_EQ(list[0], first) << "same template: reused";
    EXPECT_EQ(list[1]->GetTexture(SplatName(3)), kept);

    // A tile offset equal to the tile size gives an offset of 1.
    std::vector<SplatPrototype> splats = data.GetSplatDatabase().GetSplatPrototypes();
    // Splat 0 has tile size (8, 4): 8 / 64 * (64 / 8) and 4 / 32 * (32 / 4) are both 1. The
    // changed value has to arrive in a material that is being reused.
    splats[0].tileOffset = splats[0].tileSize;
    data.GetSplatDatabase().SetSplatPrototypes(splats);
    list = materials.GetSplatMaterials(nullptr, passes);
    EXPECT_FLOAT_EQ(list[0]->GetTextureOffset(SplatName(0)).x, 1.0f);
    EXPECT_FLOAT_EQ(list[0]->GetTextureOffset(SplatName(0)).y, 1.0f);
}

TEST_F(SplatMaterialsTest, AStoredTileSizeOfZeroOrNaNScalesAndShiftsByZero)
{
    // A tile size of 0 or NaN stored in a file would divide to an infinity or NaN; that
    // component scales and shifts by 0 instead, the other keeps size / tile size.
    struct Case
    {
        // The terrain's x and z sizes pair with the tile's x and y, so the height of 10 plays no
        // part.
        Vector3f terrain;
        Vector2f tileSize, scale, offset;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With a tile offset of 4, the second case gives a y scale of 32 / 4 = 8 and an offset of 4 /
    // 32 * 8 = 1. The third gives 32 / 8 = 4 and 4 / 32 * 4 = 0.5.
    const Case cases[] = {
        {{64, 10, 32}, {0, 0}, {0, 0}, {0, 0}},
        {{64, 10, 32}, {0, 4}, {0, 8}, {0, 1}},
        {{64, 10, 32}, {nan, 8}, {0, 4}, {0, 0.5f}},
    };
    TerrainData& data = Data();
    SetSplats(data, 1);
    SplatMaterials materials{PPtr<TerrainData>(&data)};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.tileSize.x << " x " << c.tileSize.y << " on " << c.terrain.x);
        data.GetHeightmap().SetSize(c.terrain);
        std::vector<SplatPrototype> splats = data.GetSplatDatabase().GetSplatPrototypes();
        splats[0].tileSize = c.tileSize;
        // Not zero, so an offset of 0 in the result comes from the unusable tile size and not from
        // the input.
        splats[0].tileOffset = Vector2f(4, 4);
        data.GetSplatDatabase().SetSplatPrototypes(splats);
        int passes = 0;
        Material** list = materials.GetSplatMaterials(nullptr, passes);
        ASSERT_EQ(passes, 1);
        // Exact comparison works because the expected values are exact in binary, and a NaN would
        // fail it, since NaN equals nothing.
        EXPECT_EQ(list[0]->GetTextureScale(SplatName(0)).x, c.scale.x);
        EXPECT_EQ(list[0]->GetTextureScale(SplatName(0)).y, c.scale.y);
        EXPECT_EQ(list[0]->GetTextureOffset(SplatName(0)).x, c.offset.x);
        EXPECT_EQ(list[0]->GetTextureOffset(SplatName(0)).y, c.offset.y);
    }
}

TEST_F(SplatMaterialsTest, ATemplateChoosesTheShadersAndOneWithoutFourSplatsDrawsOnePass)
{
    TerrainData& data = Data();
    SetSplats(data, 6);
    Shader* base = NewShader(SplatShader("Custom/Base", false));
    Shader* add = NewShader(SplatShader("Custom/Add", true));
    // The two dependencies are looked up by name, so they need entries in the mapper. The custom
    // first-pass shader arrives with the template material and gets none.
    mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(base)] = "Custom/Base";
    mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(add)] = "Custom/Add";
    mapper->m_Shaders.RebuildNameToObject();
    Shader* custom = NewShader(SplatShader("Custom/First", true,
                                           "Dependency \"AddPassShader\" = \"Custom/Add\" Dependency \"BaseMapShader\" = \"Custom/Base\""));
    // The template carries the shader to use. Its dependencies then supply the shaders for the
    // second pass and for the base map.
    Material* templateMaterial = Material::CreateMaterial(*custom, 0);
    objects.push_back(templateMaterial);
    SplatMaterials materials{PPtr<TerrainData>(&data)};
    int passes = 0;
    Material** list = materials.GetSplatMaterials(templateMaterial, passes);
    ASSERT_EQ(passes, 2);
    EXPECT_EQ(list[0]->GetShader(), custom);
    EXPECT_EQ(list[1]->GetShader(), add);
    EXPECT_EQ(materials.GetBaseMapMaterial(templateMaterial)->GetShader(), base);

    // Its shader lacks the SplatCount tag, so the six splats no longer lead to a second pass.
    Material* plain = Material::CreateMaterial(*NewShader(SplatShader("Custom/Plain", false)), 0);
    objects.push_back(plain);
    list = materials.GetSplatMaterials(plain, passes);
    EXPECT_EQ(passes, 1) << "another template: materials made again, one pass without SplatCount 4";
    EXPECT_EQ(list[0]->GetShader(), plain->GetShader());
    // The slot that held the second pass's material for the previous template must be empty now.
    EXPECT_EQ(list[1], nullptr);
}

TEST_F(SplatMaterialsTest, TheBaseMapMaterialIsMadeAgainWithoutItsMapAndTakesTheTemplatesProperties)
{
    TerrainData& data = Data();
    // Makes sure there is a base map before the material is first asked for; the rest of the test
    // compares against this texture.
    data.GetSplatDatabase().RecalculateBasemap(false);
    Texture2D* baseMap = data.GetSplatDatabase().GetBasemap();
    ASSERT_NE(baseMap, nullptr);
    SplatMaterials materials{PPtr<TerrainData>(&data)};
    Material* base = materials.GetBaseMapMaterial(nullptr);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetHideFlags(), 13);
    EXPECT_EQ(materials.GetBaseMapMaterial(nullptr), base) << "kept while it has its map";
    // A material that lost its map is destroyed and made again with it.
    const int lost = base->GetInstanceID();
    // The instance ID was saved first because the pointer is not usable once the material is
    // destroyed. Looking the ID up afterwards shows whether the old object is really gone.
    base->SetTexture(kMainTex, nullptr);
    base = materials.GetBaseMapMaterial(nullptr);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(Object::IDToPointer(lost), nullptr);
    EXPECT_EQ(base->GetTexture(kMainTex), baseMap);

    // A template's properties are copied in, the map set again over the template's own.
    Material* templateMaterial = Material::CreateMaterial(*firstPass, 0);
    // The template has a texture in a splat slot and another in the main slot. The first must come
    // through the copy, while the second must give way to the terrain's base map.
    objects.push_back(templateMaterial);
    Texture2D* first = NewTexture();
    templateMaterial->SetTexture(SplatName(0), first);
    templateMaterial->SetTexture(kMainTex, NewTexture());
    base = materials.GetBaseMapMaterial(templateMaterial);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetTexture(SplatName(0)), first);
    EXPECT_EQ(base->GetTexture(kMainTex), baseMap);
}

TEST_F(SplatMaterialsTest, MissingTerrainShadersAreAnErrorAndTheDiffuseShaderDrawsInstead)
{
    // Both terrain shaders lose their names while Diffuse keeps its own, which leaves the fallback
    // as the one shader that can be found.
    mapper->m_Shaders.m_ObjectToName.erase(PPtr<Shader>(firstPass));
    mapper->m_Shaders.m_ObjectToName.erase(PPtr<Shader>(addPass));
    mapper->m_Shaders.RebuildNameToObject();
    TerrainData& data = Data();
    SetSplats(data, 6);
    SplatMaterials materials{PPtr<TerrainData>(&data)};
    TestLogCapture log;
    int passes = 0;
    Material** list = materials.GetSplatMaterials(nullptr, passes);
    EXPECT_EQ(log.Count("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in Graphics settings."), 1);
    // Diffuse takes no four splats a pass: one pass draws the terrain.
    ASSERT_EQ(passes, 1);
    // Six splats would make two passes with the terrain shaders. Diffuse was built without the
    // SplatCount tag, so the count drops to one.
    EXPECT_EQ(list[0]->GetShader(), diffuse);
    // Asks again with the same template. The message count must stay at 1, so a terrain drawn
    // every frame does not fill the log.
    materials.GetSplatMaterials(nullptr, passes);
    EXPECT_EQ(log.Count("Unable to find shaders used for the terrain engine"), 1) << "the shaders are chosen once";
}
