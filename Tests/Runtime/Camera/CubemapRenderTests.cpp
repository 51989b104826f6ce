// A camera rendering the six views around it on Mesa: a box of six coloured walls with a white
// marker off the centre of each, seen from off the box's centre. Every read-back face is compared
// with numpy's cast of the same rays through the face's rotation rows.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CubemapRendering.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderTexturePool.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Width and height of a face in pixels. The numpy script has the same number as its n, so the two
// must change together.
constexpr int kSize = 32;
constexpr int kFaces = 6;
// Pixel classes 0 to 5 are the walls by face number. This is the next one, and the script prints
// the same 6 for a marker.
constexpr int kMarker = 6;
// A pixel still in the grey it was cleared to, or one whose colour is neither a wall's nor white.
// The script never prints it.
constexpr int kUntouched = 7;

// Unlit, so a pixel holds exactly the material's colour, and without culling, so the walls can be
// seen from inside and the triangles' winding does not matter.
const char kFlatShader[] = R"(Shader "Test/Flat" {
Properties { _Color ("Color", Color) = (1, 1, 1, 1) }
SubShader { Pass { Cull Off Lighting Off Color [_Color] } }
})";

// Wall i lies on axis i of the face order (+X, -X, +Y, -Y, +Z, -Z); the markers are white.
const ColorRGBAf kWallColors[kFaces] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
                                        {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};
// Written again as P in the numpy script, as the half size below is as h.
const Vector3f kCameraPosition(0.5f, -0.25f, 0.3f);
const float kMarkerHalfSize = 0.4f;

// Each marker sits at 4 on its wall's axis, in front of the wall at 5, and is shifted unequally
// along the other two axes, so a mirrored or turned face cannot match. Face 0 gives (4, 1.5, 0.75)
// and face 3 gives (1.25, -4, -1).
Vector3f MarkerCentre(int face)
{
    const int axis = face / 2;
    const float sign = face % 2 == 0 ? 1.0f : -1.0f;
    Vector3f centre(0, 0, 0);
    centre[axis] = 4.0f * sign;
    centre[(axis + 1) % 3] = face % 2 == 0 ? 1.5f : -1.0f;
    centre[(axis + 2) % 3] = face % 2 == 0 ? 0.75f : 1.25f;
    return centre;
}

// Per face, per pixel (bottom row first): the wall index the ray through the pixel centre hits,
// or kMarker; the view rows are the face table's, written out again here.
std::vector<double> ReferenceFaces()
{
    // The markers go into the script as a Python list of tuples, so both sides use the same
    // centres. The six decimals of to_string hold these values exactly.
    std::string markers = "markers = [";
    for (int face = 0; face < kFaces; ++face)
    {
        const Vector3f c = MarkerCentre(face);
        markers += '(';
        markers += std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z) + "),";
    }
    markers += "]\n";
    // Each ray is d = x*a + y*b - c, with x and y from -1 to 1 across the face, which is a 90
    // degree view. The wall with the smallest t is hit first, and a marker wins if its box is
    // nearer still. For face 0, -c is (1, 0, 0), so a ray near the middle meets x = 5 at t = (5 -
    // 0.5) / 1 = 4.5: k = 0, d[0] > 0, wall 0.
    return RunNumpy(
        "rows = [((0,0,-1),(0,-1,0),(-1,0,0)), ((0,0,1),(0,-1,0),(1,0,0)), ((1,0,0),(0,0,1),(0,-1,0)),\n"
        "        ((1,0,0),(0,0,-1),(0,1,0)), ((1,0,0),(0,-1,0),(0,0,-1)), ((-1,0,0),(0,-1,0),(0,0,1))]\n"
        "P = np.array([0.5, -0.25, 0.3]); h = 0.4; n = 32\n" +
        markers +
        "def box_t(o, d, lo, hi):\n"
        "    with np.errstate(divide='ignore', invalid='ignore'):\n"
        "        t0 = (lo - o) / d; t1 = (hi - o) / d\n"
        "    tn = np.nanmax(np.minimum(t0, t1)); tf = np.nanmin(np.maximum(t0, t1))\n"
        "    return tn if tn <= tf and tn > 0 else np.inf\n"
        "out = []\n"
        "for a, b, c in rows:\n"
        "    a, b, c = np.array(a, float), np.array(b, float), np.array(c, float)\n"
        "    for j in range(n):\n"
        "        for i in range(n):\n"
        "            x = (i + 0.5) / n * 2 - 1; y = (j + 0.5) / n * 2 - 1\n"
        "            d = x * a + y * b - c\n"
        "            with np.errstate(divide='ignore'):\n"
        "                tw = np.where(d != 0, (np.sign(d) * 5 - P) / d, np.inf)\n"
        "            k = int(np.argmin(tw)); wall = 2 * k + (1 if d[k] < 0 else 0)\n"
        "            tm = min(box_t(P, d, np.array(m) - h, np.array(m) + h) for m in markers)\n"
        "            out.append(6 if tm < tw[k] else wall)\n"
        "print(*out)\n");
}

// Turns a colour into a class by looking at whether each channel is above or below half, so small
// rounding differences do not matter. For example (255, 255, 0) is red and green without blue,
// which is wall 3. Black, the camera's background, matches no wall and becomes kUntouched, so a
// hole in the box counts as an error.
int Classify(UInt8 r, UInt8 g, UInt8 b)
{
    const bool red = r > 127, green = g > 127, blue = b > 127;
    if (red && green && blue)
        return kMarker;
    for (int face = 0; face < kFaces; ++face)
        if (red == (kWallColors[face].r > 0.5f) && green == (kWallColors[face].g > 0.5f) &&
            blue == (kWallColors[face].b > 0.5f))
            return face;
    return kUntouched;
}

// Builds an axis-aligned box between two corners as one submesh of 12 triangles. The caller owns
// the mesh and has to delete it.
Mesh* NewBoxMesh(const Vector3f& lo, const Vector3f& hi)
{
    Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->ResetToDefaults();
    mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
    std::vector<Vector3f> corners;
    // The bits of k pick the side for x, y and z: corner 5 is binary 101, so (hi.x, lo.y, hi.z).
    // The index table below relies on this numbering.
    for (int k = 0; k < 8; ++k)
        corners.push_back(Vector3f(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z));
    const UInt32 triangles[] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    mesh->SetVertices(corners.data(), int(corners.size()));
    mesh->SetTriangles(triangles, 36, 0, kPrimitiveTriangles, 0);
    // Has to follow SetVertices, since the bounds are computed from the vertices.
    mesh->RecalculateBounds();
    return mesh;
}

// A device whose state is never valid, as after a lost context.
class InvalidStateDevice : public GfxDeviceGLES20
{
public:
    // The rest of the device works as usual, so the tests see only how the camera reacts to this
    // answer.
    bool IsValidState() override { return false; }
};

// Builds the box, its markers and the camera once per test, and offers helpers to make cleared
// targets, read them back as classes and compare these with the numpy reference. Whatever is
// created is kept in members and deleted in TearDown.
class CubemapRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here skips the test body but not TearDown, which is why TearDown checks
        // the single pointers for null.
        ASSERT_TRUE(m_Device.IsReady()) << "no headless EGL context";
        // Made only once the device is known to work, hence the optional. At 96 by 64 the screen
        // is not square, so a face's square aspect left behind in the camera would show.
        m_Frame.emplace(96, 64);

        m_Shader = static_cast<Shader*>(Object::CreateInstanceOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Shader->ResetToDefaults();
        ASSERT_TRUE(m_Shader->SetScript(kFlatShader));
        m_WhiteMaterial = Material::CreateMaterial(*m_Shader, 0);
        for (int face = 0; face < kFaces; ++face)
        {
            const int axis = face / 2;
            // The slab spans the full box on the other two axes. Its inner side lies exactly at 5
            // or -5, where the script puts the walls, and its thickness goes outwards.
            Vector3f lo(-5, -5, -5), hi(5, 5, 5);
            // A thin slab on the wall's side of the box.
            if (face % 2 == 0)
                lo[axis] = 5.0f, hi[axis] = 5.1f;
            else
                lo[axis] = -5.1f, hi[axis] = -5.0f;
            // The colour is a property of the material, so each wall needs its own, while the
            // markers share the white one.
            m_Materials[face] = Material::CreateMaterial(*m_Shader, 0);
            m_Materials[face]->SetColor(FastPropertyName("_Color"), kWallColors[face]);
            m_Meshes.push_back(NewBoxMesh(lo, hi));
            AddRendered(m_Meshes.back(), m_Materials[face]);
            const Vector3f centre = MarkerCentre(face);
            const Vector3f half(kMarkerHalfSize, kMarkerHalfSize, kMarkerHalfSize);
            m_Meshes.push_back(NewBoxMesh(centre - half, centre + half));
            AddRendered(m_Meshes.back(), m_WhiteMaterial);
        }

        m_CameraObject = NewGameObject("camera", {Camera::kClassID});
        Transform& transform = *m_CameraObject->QueryComponent<Transform>();
        transform.SetPosition(kCameraPosition);
        // The faces ignore the camera's rotation.
        transform.SetRotation(Quaternionf(0.0f, 0.2588190f, 0.0f, 0.9659258f));
        m_Camera = m_CameraObject->QueryComponent<Camera>();
        m_Camera->SetClearFlags(Camera::kClearSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        m_Camera->SetFar(40.0f);
        // Unlike a standalone render, rendering into a cube render texture does not complete the
        // renderers' pending updates: the frame's update before rendering does.
        UpdateRenderersBeforeRendering();
    }
    void TearDown() override
    {
        // Users go before what they use: the objects with their renderers first, then the meshes
        // and materials, and the shader last.
        for (GameObject* object : m_Objects)
            DestroyGameObject(object);
        if (m_CameraObject != nullptr)
            DestroyGameObject(m_CameraObject);
        for (Object* object : m_Owned)
            DeleteObject(object);
        for (Mesh* mesh : m_Meshes)
            DeleteObject(mesh);
        for (Material* material : m_Materials)
            if (material != nullptr)
                DeleteObject(material);
        for (Object* object : {static_cast<Object*>(m_WhiteMaterial), static_cast<Object*>(m_Shader)})
            if (object != nullptr)
                DeleteObject(object);
        m_Frame.reset();
    }
    // The new object only refers to the mesh and the material. Both stay with the fixture and have
    // to outlive it.
    void AddRendered(Mesh* mesh, Material* material)
    {
        GameObject* object = NewGameObject("wall", {MeshFilter::kClassID, MeshRenderer::kClassID});
        object->QueryComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
        object->QueryComponent<MeshRenderer>()->SetMaterial(PPtr<Object>(material), 0);
        m_Objects.push_back(object);
    }
    // Creates an object that TearDown will delete. The cast is unchecked, so classID must be the
    // class ID of T.
    template <class T>
    T* Own(int classID)
    {
        T* object = static_cast<T*>(Object::CreateInstanceOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
        object->ResetToDefaults();
        m_Owned.push_back(object);
        return object;
    }
    RenderTexture* NewRenderTexture(int dimension)
    {
        RenderTexture* texture = Own<RenderTexture>(RenderTexture::kClassID);
        texture->SetWidth(kSize);
        // Width and height are equal because the same helper makes cube textures, whose faces are
        // square.
        texture->SetHeight(kSize);
        texture->SetDimension(dimension);
        texture->AwakeFromLoad(kDefaultAwakeFromLoad);
        return texture;
    }
    // The faces of a cube render texture, grey first, as classes per pixel.
    RenderTexture* NewClearedCube()
    {
        RenderTexture* cube = NewRenderTexture(kTexDimCUBE);
        // EXPECT rather than ASSERT, since a gtest ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(cube->Create());
        for (int face = 0; face < kFaces; ++face)
        {
            // Each face is a render target of its own, so the clear has to be repeated for all
            // six.
            RenderTexture::SetActive(cube, face);
            const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
            GetGfxDevice().Clear(1, grey, 1.0f, 0);
        }
        RenderTexture::SetActive(nullptr);
        return cube;
    }
    // Returns the six faces one after another, bottom row first as glReadPixels delivers them.
    // That is the order of the reference, so an index means the same pixel in both.
    std::vector<int> ReadCubeFaces(RenderTexture* cube)
    {
        std::vector<int> classes;
        std::vector<UInt8> rgba(size_t(kSize * kSize * 4));
        for (int face = 0; face < kFaces; ++face)
        {
            RenderTexture::SetActive(cube, face);
            glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            for (int i = 0; i < kSize * kSize; ++i)
            {
                // Tested before Classify, because a grey of 128 is above 127 in all channels and
                // would pass for the white marker. Wall colours hold only 0 or 255, so none falls
                // between 100 and 150.
                const bool grey = rgba[size_t(i * 4)] > 100 && rgba[size_t(i * 4)] < 150;
                classes.push_back(grey ? kUntouched : Classify(rgba[size_t(i * 4)], rgba[size_t(i * 4 + 1)], rgba[size_t(i * 4 + 2)]));
            }
        }
        // Goes back to the screen, so that later drawing or reading does not hit the last face.
        RenderTexture::SetActive(nullptr);
        return classes;
    }
    // Pixels whose four neighbours the reference puts in the pixel's own class must match it.
    static void ExpectFacesAsReference(const std::vector<int>& classes, const std::vector<double>& reference, int faceMask)
    {
        // An empty reference would otherwise make the indexing below read past its end.
        ASSERT_EQ(reference.size(), size_t(kFaces * kSize * kSize)) << "python3 with numpy is needed for the reference";
        ASSERT_EQ(classes.size(), reference.size());
        for (int face = 0; face < kFaces; ++face)
        {
            int wrong = 0, markerPixels = 0;
            const int base = face * kSize * kSize;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                {
                    // A face outside the mask must still have its grey everywhere, so the
                    // reference is not consulted for it.
                    const int expected = (faceMask & (1 << face)) ? int(reference[size_t(base + y * kSize + x)]) : kUntouched;
                    // On the edge between two classes the rasterizer may decide differently from
                    // the ray through the pixel centre, so only pixels with equal neighbours
                    // count. Neighbours beyond the face's border are skipped, not taken as
                    // different.
                    bool interior = true;
                    if (faceMask & (1 << face))
                        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                        {
                            const int nx = x + dx, ny = y + dy;
                            if (nx >= 0 && ny >= 0 && nx < kSize && ny < kSize &&
                                int(reference[size_t(base + ny * kSize + nx)]) != expected)
                                interior = false;
                        }
                    const int actual = classes[size_t(base + y * kSize + x)];
                    markerPixels += actual == kMarker;
                    if (interior && actual != expected)
                        ++wrong;
                }
            EXPECT_EQ(wrong, 0) << "face " << face;
            if (faceMask & (1 << face))
            {
                // Guards against markers so small in the picture that only ignored edge pixels are
                // left of them. On face 0 the marker's front is 3.1 away and about 4 pixels wide.
                EXPECT_GT(markerPixels, 4) << "face " << face << " shows its marker";
            }
        }
    }
    // Rendering the faces needs another field of view, aspect and view matrix. This checks that
    // they are back, and that the aspect and view are computed again rather than stored as
    // explicit values that happen to be equal.
    void ExpectCameraAsBefore()
    {
        EXPECT_FLOAT_EQ(m_Camera->GetFov(), 60.0f);
        EXPECT_TRUE(m_Camera->HasImplicitAspect());
        EXPECT_FLOAT_EQ(m_Camera->GetAspect(), 96.0f / 64.0f);
        EXPECT_TRUE(m_Camera->HasImplicitWorldToCamera());
        EXPECT_EQ(m_Camera->GetTargetTexture(), nullptr);
        EXPECT_EQ(m_Camera->GetCubemapFace(), -1);
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    MesaDevice m_Device{96, 64};
    std::optional<ScopedRenderFrame> m_Frame;
    Shader* m_Shader = nullptr;
    Material* m_WhiteMaterial = nullptr;
    std::array<Material*, kFaces> m_Materials{};
    std::vector<Mesh*> m_Meshes;
    std::vector<GameObject*> m_Objects;
    std::vector<Object*> m_Owned;
    GameObject* m_CameraObject = nullptr;
    Camera* m_Camera = nullptr;
};
}

TEST(CubeFaceViewMatrix, RowsLookAlongEachAxisFromThePosition)
{
    // numpy: R @ (w - p) for the face rows; the face's own axis lands on -z (in front).
    const Vector3f position(1, 2, 3);
    const Vector3f axes[kFaces] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int face = 0; face < kFaces; ++face)
    {
        const Matrix4x4f view = CalculateCubeFaceViewMatrix(face, position);
        // A point two units along the face's axis must land at (0, 0, -2): centred, and in front,
        // as the camera space looks down -z.
        const Vector3f inFront = view.MultiplyPoint3(position + axes[face] * 2.0f);
        EXPECT_NEAR(inFront.x, 0.0f, 1e-6f) << face;
        EXPECT_NEAR(inFront.y, 0.0f, 1e-6f) << face;
        EXPECT_NEAR(inFront.z, -2.0f, 1e-6f) << face;
    }
    // Face +X: a = (0, 0, -1), b = (0, -1, 0): world (1, 2, 3) + (5, 1, 1) is (-1, -1, -5).
    const Vector3f p = CalculateCubeFaceViewMatrix(0, position).MultiplyPoint3(Vector3f(6, 3, 4));
    EXPECT_NEAR(p.x, -1.0f, 1e-6f);
    EXPECT_NEAR(p.y, -1.0f, 1e-6f);
    EXPECT_NEAR(p.z, -5.0f, 1e-6f);
}

TEST_F(CubemapRenderTest, AllFacesOfACubeRenderTextureMatchTheRaysOfTheFaceTable)
{
    const std::vector<double> reference = ReferenceFaces();
    RenderTexture* cube = NewClearedCube();
    // The mask has one bit per face, and 63 sets all six.
    ASSERT_TRUE(m_Camera->RenderToCubemap(cube, 63));
    ExpectFacesAsReference(ReadCubeFaces(cube), reference, 63);
    ExpectCameraAsBefore();
}

TEST_F(CubemapRenderTest, FaceMasksDrawOnlyTheirFaces)
{
    const std::vector<double> reference = ReferenceFaces();
    // Mask 5 is 1 + 4, so faces 0 and 2, and 32 is face 5 alone. Mask 0 draws nothing and still
    // counts as success.
    for (int mask : {0, 5, 32})
    {
        RenderTexture* cube = NewClearedCube();
        EXPECT_TRUE(m_Camera->RenderToCubemap(cube, mask)) << mask;
        ExpectFacesAsReference(ReadCubeFaces(cube), reference, mask);
        ExpectCameraAsBefore();
    }
}

TEST_F(CubemapRenderTest, ADeferredCameraRendersItsFacesAndKeepsItsPath)
{
    const std::vector<double> reference = ReferenceFaces();
    m_Camera->SetRenderingPath(Camera::kRenderPathPrePass);
    RenderTexture* cube = NewClearedCube();
    ASSERT_TRUE(m_Camera->RenderToCubemap(cube, 63));
    ExpectFacesAsReference(ReadCubeFaces(cube), reference, 63);
    // The setting must read as it was set, however the faces themselves were drawn.
    EXPECT_EQ(m_Camera->GetRenderingPathSetting(), Camera::kRenderPathPrePass);
}

TEST_F(CubemapRenderTest, ACubeTextureGetsTheFacesThroughATemporaryTexture)
{
    const std::vector<double> reference = ReferenceFaces();
    for (int format : {int(kTexFormatARGB32), int(kTexFormatRGB24)})
    {
        Cubemap* cubemap = Own<Cubemap>(Cubemap::kClassID);
        ASSERT_TRUE(cubemap->InitCubemapTexture(kSize, kSize, format));
        // Taken before the call and compared after it, so temporary textures already in use do not
        // matter.
        const int taken = GetRenderTexturePool().GetTakenCount();
        ASSERT_TRUE(m_Camera->RenderToCubemapTexture(cubemap, 63));
        EXPECT_EQ(GetRenderTexturePool().GetTakenCount(), taken) << "the temporary texture is given back";
        EXPECT_EQ(cubemap->GetStoredColorSpace(), 1);
        std::vector<int> classes;
        for (int face = 0; face < kFaces; ++face)
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                {
                    // Here the faces are read from the texture's own pixels instead of a render
                    // target. GetPixel gives channels from 0 to 1, scaled back to bytes so that
                    // the same classes apply.
                    const ColorRGBAf c = cubemap->GetPixel(face, x, y);
                    classes.push_back(Classify(UInt8(c.r * 255), UInt8(c.g * 255), UInt8(c.b * 255)));
                }
        ExpectFacesAsReference(classes, reference, 63);
        ExpectCameraAsBefore();
    }
}

TEST_F(CubemapRenderTest, RefusedTargetsLogTheirErrorsAndLeaveTheCamera)
{
    // A valid cube texture in every respect but its format, so the refusal can only be about that.
    Cubemap* alpha = Own<Cubemap>(Cubemap::kClassID);
    ASSERT_TRUE(alpha->InitCubemapTexture(kSize, kSize, kTexFormatAlpha8));
    struct Case
    {
        // The calls are stored and run only inside the loop, so that their messages fall into that
        // case's own log capture.
        std::function<bool()> render;
        const char* message;
    };
    const Case cases[] = {
        {[&] { return m_Camera->RenderToCubemap(NewRenderTexture(kTexDim2D), 63); }, "Render texture must be a cubemap"},
        {[&] { return m_Camera->RenderToCubemapTexture(nullptr, 63); }, "Cubemap is null"},
        {[&] { return m_Camera->RenderToCubemapTexture(alpha, 63); },
         "Unsupported cubemap format - needs to be ARGB32 or RGB24"},
    };
    for (const Case& c : cases)
    {
        TestLogCapture log;
        EXPECT_FALSE(c.render()) << c.message;
        EXPECT_EQ(log.Count(c.message), 1) << c.message;
        // Together with the count above, this means the expected message is the only error and no
        // follow-up failure is logged.
        EXPECT_EQ(log.ErrorCount(), 1) << c.message;
        ExpectCameraAsBefore();
    }
}

// A device state that is not valid draws nothing, and still puts back every override, an
// explicit view matrix included, and gives the temporary texture back.
TEST_F(CubemapRenderTest, AnInvalidDeviceStateRestoresTheCameraAndReleasesTheTexture)
{
    // With an explicit matrix, putting the camera back means restoring these values, not just
    // returning to the transform.
    Matrix4x4f explicitView;
    explicitView.SetTranslate(Vector3f(1, 2, 3));
    m_Camera->SetWorldToCameraMatrix(explicitView);
    Cubemap* cubemap = Own<Cubemap>(Cubemap::kClassID);
    ASSERT_TRUE(cubemap->InitCubemapTexture(kSize, kSize, kTexFormatARGB32));
    // Cleared while the device is still valid, so the grey is there to show that nothing was
    // drawn.
    RenderTexture* cube = NewClearedCube();
    const int taken = GetRenderTexturePool().GetTakenCount();

    // The global device is replaced only inside the block below. It must be put back before the
    // local device is destroyed there, or the global pointer would lead to a dead object. The
    // checks between are EXPECTs, so a failure does not skip that step.
    GfxDevice* valid = &GetGfxDevice();
    {
        InvalidStateDevice invalid;
        SetGfxDevice(&invalid);
        EXPECT_FALSE(m_Camera->RenderToCubemap(cube, 63));
        EXPECT_FALSE(m_Camera->RenderToCubemapTexture(cubemap, 63));
        SetGfxDevice(valid);
    }
    EXPECT_EQ(GetRenderTexturePool().GetTakenCount(), taken);
    EXPECT_FLOAT_EQ(m_Camera->GetFov(), 60.0f);
    EXPECT_TRUE(m_Camera->HasImplicitAspect());
    EXPECT_EQ(m_Camera->GetTargetTexture(), nullptr);
    EXPECT_FALSE(m_Camera->HasImplicitWorldToCamera());
    // The flag above only says that the matrix is explicit; the values must also be the original
    // ones and not those of a face.
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m_Camera->GetWorldToCameraMatrix()[i], explicitView[i]) << i;
    EXPECT_EQ(ReadCubeFaces(cube), std::vector<int>(size_t(kFaces * kSize * kSize), kUntouched));

    // With a valid device the explicit matrix also comes back after the faces are drawn.
    EXPECT_TRUE(m_Camera->RenderToCubemap(cube, 1));
    EXPECT_FALSE(m_Camera->HasImplicitWorldToCamera());
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m_Camera->GetWorldToCameraMatrix()[i], explicitView[i]) << i;
}
