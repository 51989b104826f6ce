// Projectors: the three material matrices against numpy (gui_reference.py), the consistency
// rules, the render queue they join at, and what they project on.
#include <cmath>
#include <sstream>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Camera/GUI/GUITestFixture.h"

namespace
{
// A projector material of the queue; the shader projects nothing on its own.
const char* const kQueueShader = R"(Shader "Test/ProjectorQueue" {
SubShader { Tags { "Queue" = "%s" } Pass { Color (1, 1, 1, 1) } }
})";

// Fills the "%s" of kQueueShader with the queue's name and returns the text as an owned string.
// snprintf cuts off whatever does not fit in the 256 bytes, so the name has to stay short for the
// shader to remain whole.
std::string WithQueue(const char* queue)
{
    char text[256];
    std::snprintf(text, sizeof(text), kQueueShader, queue);
    return text;
}

// The projected material: its texture placed by the object-linear coordinates through _Projector.
const char* const kProjectedShader = R"(Shader "Test/Projected" {
Properties { _ShadowTex ("Cookie", 2D) = "" { TexGen ObjectLinear } }
SubShader { Pass { ZWrite Off ZTest LEqual SetTexture [_ShadowTex] { Matrix [_Projector] combine texture } } }
})";
// Black receivers make the checker show, because none of its four texels is black. This shader and
// kBlackIgnoredShader differ only in name and in the IgnoreProjector tag, so a difference in what
// lands on them comes from the tag.
const char* const kBlackShader = R"(Shader "Test/Black" { SubShader { Pass { Color (0, 0, 0, 1) } } })";
const char* const kBlackIgnoredShader = R"(Shader "Test/BlackIgnored" {
SubShader { Tags { "IgnoreProjector" = "true" } Pass { Color (0, 0, 0, 1) } }
})";

// Searches the render manager's pairs of queue and renderable by address and returns the queue of
// the first match, or -1 when the renderable has not joined. It stops at the first match, so it
// cannot tell one entry from two.
int QueueOf(const Renderable* renderable)
{
    for (const auto& [queue, entry] : GetRenderManager().GetRenderables())
    {
        if (entry == renderable)
            return queue;
    }
    return -1;
}
}

class ProjectorTest : public GUITest
{
protected:
    // Gives back the component of a new object placed at the pose. The projector has no material
    // yet; a material set later does not move it to another queue until it is disabled and enabled
    // again.
    Projector* NewProjector(const Vector3f& position, const Quaternionf& rotation)
    {
        GameObject* object = NewObject("projector", {Projector::kClassID});
        object->GetTransformPtr()->SetPosition(position);
        object->GetTransformPtr()->SetRotation(rotation);
        return object->QueryComponent<Projector>();
    }

    // A 3 x 3 quad in the z = 10 plane around x, facing the camera, on the layer.
    void NewQuad(float x, int layer, Material* material)
    {
        if (m_Quad == nullptr)
        {
            // The mesh is built on the first call and shared by the later quads, which differ only
            // in their object's position, layer and material.
            m_Quad = Keep(static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
            m_Quad->ResetToDefaults();
            m_Quad->AwakeFromLoad(kDefaultAwakeFromLoad);
            const Vector3f positions[4] = {{-1.5f, -1.5f, 0}, {1.5f, -1.5f, 0}, {1.5f, 1.5f, 0}, {-1.5f, 1.5f, 0}};
            const Vector3f normals[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
            // Both triangles run clockwise as seen from the camera's side: 0, 2, 1 goes bottom
            // left, top right, bottom right. The receiver and projected shaders set no Cull state,
            // so reversing this order would make the quads back faces and leave nothing to draw.
            const UInt32 triangles[6] = {0, 2, 1, 0, 3, 2};
            m_Quad->SetVertices(positions, 4);
            m_Quad->SetNormals(normals, 4);
            m_Quad->SetTriangles(triangles, 6, 0, kPrimitiveTriangles, 0);
            // The bounds are worked out from the positions, so this has to come after SetVertices.
            m_Quad->RecalculateBounds();
        }
        GameObject* object = NewObject("quad", {MeshFilter::kClassID, MeshRenderer::kClassID});
        object->SetLayer(layer);
        object->GetTransformPtr()->SetPosition(Vector3f(x, 0, 10));
        object->QueryComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(m_Quad));
        object->QueryComponent<MeshRenderer>()->SetMaterial(PPtr<Object>(material), 0);
    }

    Mesh* m_Quad = nullptr;
};

// Sets up three projectors, two perspective and one orthographic, and compares each of the 16
// entries of their three matrices with what the Python script prints for the same parameters.
TEST_F(ProjectorTest, MaterialMatricesMatchNumpy)
{
    struct Case
    {
        Vector3f position;
        // The components are x, y, z, w. The first case is a turn of 45 degrees about y (sine and
        // cosine of 22.5 degrees); the third is 90 degrees about x, which turns the forward axis
        // from +z to -y, so that projector looks straight down from a height of 10.
        Quaternionf rotation;
        float fov, aspect, nearClip, farClip;
        bool orthographic;
        float size;
    } cases[] = {
        {Vector3f(1, 2, 3), Quaternionf(0, 0.38268343f, 0, 0.92387953f), 40, 1.5f, 0.5f, 20, false, 10},
        {Vector3f(-4, 0.5f, 7), Quaternionf(0.5f, 0.5f, -0.5f, 0.5f), 75, 0.75f, 2, 300, false, 10},
        {Vector3f(0, 10, 0), Quaternionf(0.70710677f, 0, 0, 0.70710677f), 60, 2, 1, 50, true, 4},
    };
    for (const Case& c : cases)
    {
        Projector* projector = NewProjector(c.position, c.rotation);
        projector->SetFieldOfView(c.fov);
        projector->SetAspectRatio(c.aspect);
        projector->SetNearClipPlane(c.nearClip);
        projector->SetFarClipPlane(c.farClip);
        projector->SetOrthographic(c.orthographic);
        projector->SetOrthographicSize(c.size);
        Matrix4x4f matrices[3];
        projector->CalculateMaterialMatrices(matrices[0], matrices[1], matrices[2]);
        std::ostringstream arguments;
        // The script reads its arguments by place: position, rotation, field of view, aspect,
        // near, far, the orthographic flag as 0 or 1, then size. The stream writes six significant
        // digits, so 0.38268343 is passed as 0.382683, and the tolerance below has to absorb that.
        arguments << "projector " << c.position.x << " " << c.position.y << " " << c.position.z << " " << c.rotation.x
                  << " " << c.rotation.y << " " << c.rotation.z << " " << c.rotation.w << " " << c.fov << " " << c.aspect
                  << " " << c.nearClip << " " << c.farClip << " " << c.orthographic << " " << c.size;
        const std::vector<std::string> lines = RunGUIReference(arguments.str());
        // Has to be fatal, since the loop below indexes lines[0] to lines[2].
        ASSERT_EQ(lines.size(), 3u) << "python3 with numpy is needed for the reference";
        for (int m = 0; m < 3; ++m)
        {
            // Each line holds one matrix, in the order CalculateMaterialMatrices fills them, with
            // its 16 numbers row by row.
            std::istringstream values(lines[m]);
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column)
                {
                    // A line that ends early leaves 0 here, so missing numbers show up as
                    // mismatches wherever the matrix is not close to 0.
                    double expected = 0;
                    values >> expected;
                    // The tolerance is absolute up to a magnitude of 1 and relative above it: an
                    // expected 200 allows 0.002, an expected 0.3 allows 0.00001.
                    EXPECT_NEAR(matrices[m].Get(row, column), expected, 1e-5 * std::max(1.0, std::fabs(expected)))
                        << "matrix " << m << " (" << row << ", " << column << ") of " << arguments.str();
                }
        }
    }
}

TEST_F(ProjectorTest, AFarPlaneAtZeroOrOnTheNearPlaneGivesFiniteMatrices)
{
    // As a script may set them, past the consistency check: far 0 behind a negative near, far 0
    // in front of a positive near, and far on near.
    struct Case
    {
        // Each case makes just one divisor 0. With near -2 and far 0, far is 0 but far - near is
        // 2; with near 0.5 and far 0, the difference is -0.5; with both at 3, far is 3 and only
        // the difference vanishes.
        bool orthographic;
        float nearClip, farClip;
        int divided;  // the matrix whose divisor is 0: 1 by far, 2 by far - near
    } cases[] = {{true, -2, 0, 1}, {false, 0.5f, 0, 1}, {true, 3, 3, 2}};
    for (const Case& c : cases)
    {
        Projector* projector = NewProjector(Vector3f(0, 0, 0), Quaternionf());
        projector->SetOrthographic(c.orthographic);
        projector->SetNearClipPlane(c.nearClip);
        projector->SetFarClipPlane(c.farClip);
        Matrix4x4f matrices[3];
        projector->CalculateMaterialMatrices(matrices[0], matrices[1], matrices[2]);
        // Looks at the two matrices that divide by far and by far - near. Being finite is not
        // enough, as a matrix of zeros would pass too, so the check after this loop also wants the
        // x result to be huge. It takes the magnitude because with both planes at 3 the point at 1
        // lies before them and the quotient can be negative.
        for (int m = 1; m < 3; ++m)
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column)
                    EXPECT_TRUE(std::isfinite(matrices[m].Get(row, column)))
                        << "matrix " << m << " (" << row << ", " << column << ") near " << c.nearClip << " far " << c.farClip;
        // A point 1 ahead lies far outside a depth of 0.
        EXPECT_GT(std::fabs(matrices[c.divided].MultiplyPoint3(Vector3f(0, 0, 1)).x), 1e6f) << c.nearClip << " " << c.farClip;
    }
}

// Covers the corrections made by CheckConsistency: the far plane is kept 0.01 from the near plane,
// a perspective near plane is at least 0.01, and field of view and aspect ratio stay at least 1e-8
// away from 0.
TEST_F(ProjectorTest, ConsistencyKeepsPlanesApartAndSizesAwayFromZero)
{
    struct Case
    {
        bool orthographic;
        float nearClip, farClip, fov;
        // Near is corrected before far: a perspective 0 and 0 become 0.01 and then 0.01 + 0.01 =
        // 0.02. An orthographic far plane keeps its side, so 4.995 against a near of 5 moves to
        // 4.99, while a perspective far of 1 behind a near of 2 moves to 2.01. A field of view
        // keeps its sign: -1e-9 becomes -1e-8, and -45 is left alone.
        float expectedNear, expectedFar, expectedFov;
    } cases[] = {
        {true, 5, 5, 60, 5, 5.01f, 60},
        {true, 5, 4.995f, 60, 5, 4.99f, 60},
        {true, -3, 10, 60, -3, 10, 60},
        {false, 0, 0, 0, 0.01f, 0.02f, 1e-8f},
        {false, 2, 1, -1e-9f, 2, 2.01f, -1e-8f},
        {false, 0.3f, 100, -45, 0.3f, 100, -45},
    };
    for (const Case& c : cases)
    {
        Projector* projector = NewProjector(Vector3f(0, 0, 0), Quaternionf());
        projector->SetOrthographic(c.orthographic);
        projector->SetNearClipPlane(c.nearClip);
        projector->SetFarClipPlane(c.farClip);
        projector->SetFieldOfView(c.fov);
        projector->SetAspectRatio(0);
        // The correction happens in this call and not in the setters, so it has to come after all
        // of them.
        projector->CheckConsistency();
        EXPECT_FLOAT_EQ(projector->GetNearClipPlane(), c.expectedNear) << c.nearClip << " " << c.farClip;
        EXPECT_FLOAT_EQ(projector->GetFarClipPlane(), c.expectedFar) << c.nearClip << " " << c.farClip;
        // EXPECT_FLOAT_EQ allows four units in the last place, which still tells 1e-8 from 0; a
        // fixed tolerance such as 1e-5 would not.
        EXPECT_FLOAT_EQ(projector->GetFieldOfView(), c.expectedFov) << c.fov;
        EXPECT_FLOAT_EQ(projector->GetAspectRatio(), 1e-8f);
    }
}

TEST_F(ProjectorTest, JoinsAtItsMaterialsQueueWithTheGeometryQueueAfterTheOpaque)
{
    Material* geometry = Keep(Material::CreateMaterialFromShaderText(WithQueue("Geometry"), 0));
    Material* transparent = Keep(Material::CreateMaterialFromShaderText(WithQueue("Transparent"), 0));
    ASSERT_NE(geometry, nullptr);
    ASSERT_NE(transparent, nullptr);
    // The later expectation of 2501 means something only if the material itself asks for 2000.
    ASSERT_EQ(geometry->GetActualRenderQueue(), 2000);
    Projector* projector = NewProjector(Vector3f(0, 0, 0), Quaternionf());
    EXPECT_EQ(QueueOf(projector), 2501) << "no material";
    // Changing the material of an enabled projector leaves its entry where it is. The new queue
    // counts from the next disable and enable, which the steps below go through.
    projector->SetMaterial(geometry);
    EXPECT_EQ(QueueOf(projector), 2501) << "the queue is taken when joining";
    projector->SetEnabled(false);
    EXPECT_EQ(QueueOf(projector), -1);
    projector->SetEnabled(true);
    EXPECT_EQ(QueueOf(projector), 2501) << "queue 2000 draws after the opaque queues";
    projector->SetMaterial(transparent);
    projector->SetEnabled(false);
    projector->SetEnabled(true);
    // 3000 already lies beyond the opaque queues, so it is taken unchanged, where 2000 was raised
    // to 2501.
    EXPECT_EQ(QueueOf(projector), 3000);
    // Counts the whole queue, since QueueOf would not notice a second entry. This holds only while
    // nothing else in the scene sits at 3000.
    EXPECT_EQ(GetRenderManager().GetRenderables().count(3000), 1u) << "joined once";
}

TEST_F(ProjectorTest, ACheckerLandsWhereNumpyPutsItAndIgnoredReceiversGetNothing)
{
    // 2 x 2 texels, rows from the bottom: red, green / blue, white.
    Texture2D* checker = Keep(CreateTexture2D(kMemTexture, kDefaultAwakeFromLoad));
    ASSERT_TRUE(checker->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
    // Texel i starts at byte i * 4, and i is row * 2 + column. The expected colours below are read
    // from this same array.
    const UInt8 texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    std::copy(texels, texels + 16, checker->GetRawImageData());
    checker->UpdateImageDataDontTouchMipmap();
    // With nearest filtering a pixel takes the colour of exactly one texel. Blending between
    // texels would break the exact comparison below.
    checker->GetSettings().m_FilterMode = kTexFilterNearest;
    checker->GetSettings().m_WrapMode = kTexWrapClamp;
    checker->ApplySettings();
    Material* projected = Keep(Material::CreateMaterialFromShaderText(kProjectedShader, 0));
    Material* black = Keep(Material::CreateMaterialFromShaderText(kBlackShader, 0));
    Material* blackIgnored = Keep(Material::CreateMaterialFromShaderText(kBlackIgnoredShader, 0));
    ASSERT_TRUE(projected != nullptr && black != nullptr && blackIgnored != nullptr);
    projected->SetTexture(FastPropertyName("_ShadowTex"), checker);

    // The three quads are 3 wide and centred at 0, -4 and 4, so they do not overlap and each point
    // tested belongs to one of them.
    NewQuad(0, 0, black);
    NewQuad(-4, 5, black);        // an ignored layer
    NewQuad(4, 0, blackIgnored);  // its shader asks to be left alone
    Projector* projector = NewProjector(Vector3f(0, 0, 0), Quaternionf());
    projector->SetOrthographic(true);
    // The size is half the height, so with an aspect of 1 the projection spans -6 to 6. The side
    // quads reach only to 5.5, so they lie inside it and stay black because of their layer or tag,
    // not because they were missed. The middle quad crosses the centre and so receives all four
    // texels.
    projector->SetOrthographicSize(6);
    projector->SetNearClipPlane(1);
    projector->SetFarClipPlane(20);
    // The mask has one bit per layer; bit 5 matches the layer given to the quad at -4.
    projector->SetIgnoreLayers(1u << 5);
    projector->SetMaterial(projected);
    projector->SetEnabled(false);
    projector->SetEnabled(true);  // joins at the material's queue
    RenderCameras();
    const std::vector<UInt8> pixels = ReadPixels(kWidth, kHeight);

    struct Point
    {
        float x, y;
        bool projected;
    } points[] = {{-0.75f, -0.75f, true}, {0.75f, -0.75f, true}, {-0.75f, 0.75f, true}, {0.75f, 0.75f, true},
                  {-1.2f, 1.2f, true},    {-4, 0.75f, false},    {-4.75f, -0.75f, false}, {4, 0.75f, false},
                  {4.75f, -0.75f, false}};
    std::ostringstream arguments;
    // The fixed numbers repeat the projector set up above: position 0 0 0, rotation 0 0 0 1, field
    // of view 60, aspect 1, near 1, far 20, orthographic 1, size 6. They have to change together
    // with the setters. Field of view and aspect are not set in this test, so there the numbers
    // rely on the component's defaults.
    arguments << "projectorpoints " << kWidth << " " << kHeight << " " << m_Camera->GetFov() << " " << m_Camera->GetNear()
              << " " << m_Camera->GetFar() << " 0 0 0 0 0 0 1 60 1 1 20 1 6";
    for (const Point& p : points)
        arguments << " " << p.x << " " << p.y << " 10";
    const std::vector<std::string> lines = RunGUIReference(arguments.str());
    ASSERT_EQ(lines.size(), std::size(points)) << "python3 with numpy is needed for the reference";
    for (size_t i = 0; i < lines.size(); ++i)
    {
        std::istringstream values(lines[i]);
        float px, py, u, v;
        // The script answers, for each point, the pixel it falls on and its coordinates in the
        // projected texture.
        values >> px >> py >> u >> v;
        // Picks the half of the texture in each direction. For example, u 0.56 and v 0.44 give 0 +
        // 1 = texel 1, green; u 0.44 and v 0.56 give 2 + 0 = texel 2, blue.
        const int texel = (v >= 0.5f ? 2 : 0) + (u >= 0.5f ? 1 : 0);
        const ColorRGBA32 expected = points[i].projected
                                         ? ColorRGBA32(texels[texel * 4], texels[texel * 4 + 1], texels[texel * 4 + 2], 255)
                                         : ColorRGBA32(0, 0, 0, 255);
        const ColorRGBA32 seen = PixelAt(pixels, int(px), int(py));
        EXPECT_EQ(seen, expected) << "point " << points[i].x << ", " << points[i].y << " at pixel " << int(px) << ", "
                                  << int(py) << " (u " << u << ", v " << v << "): " << int(seen.r) << " " << int(seen.g) << " "
                                  << int(seen.b);
    }
    // Off every quad the clear colour stays.
    EXPECT_EQ(PixelAt(pixels, 2, 2), ColorRGBA32(0, 0, 0, 255));

    // A projector on a layer the camera does not draw projects nothing.
    projector->GetGameObject().SetLayer(7);
    // Clears only bit 7, so the quads on layers 0 and 5 are still drawn and the projector alone
    // drops out.
    m_Camera->SetCullingMask(~(1u << 7));
    RenderCameras();
    // The second point, (0.75, -0.75), showed a texel in the first rendering, so black here means
    // that the projection is gone.
    std::istringstream first(lines[1]);
    float px, py;
    first >> px >> py;
    EXPECT_EQ(PixelAt(ReadPixels(kWidth, kHeight), int(px), int(py)), ColorRGBA32(0, 0, 0, 255));
}
