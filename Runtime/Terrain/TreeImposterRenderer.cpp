/*
 * Draws each run-time tree prototype into its own strip of one shared texture, using a private
 * orthographic camera turned like the viewing camera. The constructor lays out the strips from the
 * aspect ratios and creates the texture and camera. UpdateImposters then redraws all strips, but
 * only if the view has turned, the texture is not created or Invalidate was called. Strips are
 * matched to prototypes by index, so the prototype list must not shrink while this object is in
 * use.
 */
#include "Runtime/Terrain/TreeImposterRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderShaderAccess.h"
#include "Runtime/Camera/RenderingSettings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/DrawUtil.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainTextures.h"
#include "Runtime/Terrain/TreeDatabase.h"

namespace
{
// Numbered at first use: made by static initializers they would take the first numbers
// before the engine starts, in whatever order the program's files are initialized.
struct PropertyNames
{
    FastPropertyName color{"_Color"};
    FastPropertyName halfOverCutoff{"_HalfOverCutoff"};
    FastPropertyName bendTree{"_TerrainEngineBendTree"};
};

const PropertyNames& Names()
{
    static const PropertyNames names;
    return names;
}
constexpr float kTwoPi = 2.0f * float(M_PI);
constexpr float kSameAngle = 0.0017453292f;  // 0.1 degree

float AngleDifference(float a, float b)
{
    float d = a - b;
    // The floor wraps negative differences too, and the next line moves the upper half down,
    // leaving -pi to pi. Angles of 359.95 and 0.02 degrees thus differ by -0.07, not 359.93.
    d -= std::floor(d / kTwoPi) * kTwoPi;
    return d > float(M_PI) ? d - kTwoPi : d;
}
}

// Aspects above 1 count as 1, so a strip is at most square, and each prototype adds one texel to
// the total.
TreeImposterRenderer::Layout TreeImposterRenderer::ComputeLayout(const std::vector<float>& aspects)
{
    Layout layout;
    float total = 0.0f;
    for (float aspect : aspects)
        total += float(kHeight) * std::min(aspect, 1.0f) + 1.0f;
    // Without prototypes there is nothing to share out (and a total of 0 to divide by).
    if (aspects.empty() || !(total > 0.0f))
        return layout;
    const int wanted = int(total + 0.5f);
    int power = 1;
    while (power < wanted && power < kMaxWidth)
        power *= 2;
    // Takes the lower power of two when it is strictly nearer. If the maximum allows 1024, a
    // wanted 600 gives 512 (88 away against 424) and 800 stays at 1024. When the maximum stops the
    // loop short, the right side is negative and nothing is halved.
    layout.width = (power > 1 && wanted - power / 2 < power - wanted) ? power / 2 : power;
    layout.width = std::min(layout.width, kMaxWidth);
    const float texel = 1.0f / float(layout.width);
    float x = 0.0f;
    for (float aspect : aspects)
    {
        const float share = float(kHeight) * std::min(aspect, 1.0f) / total;
        // Shares are fractions of the total, so the strips still fit when the width was rounded
        // down. The inset of one texel per side leaves two between neighbours, against filtering
        // across the border.
        layout.areas.push_back(Rectf(x + texel, 0.0f, share - 2.0f * texel, 1.0f));
        x += share;
    }
    return layout;
}

void TreeImposterRenderer::BillboardParameters(float angleX, float& squash, float& fade)
{
    float degrees = angleX * 180.0f / float(M_PI);
    if (degrees > 90.0f)
        degrees -= 360.0f;
    // Angles past 90 degrees have been wrapped, so 350 counts as -10. The squash is 0 for a level
    // view, 0.5 at 60 degrees and 1 at 90.
    squash = 1.0f - std::cos(degrees * float(M_PI) / 180.0f);
    const float steep = std::fabs(degrees);
    if (steep < 40.0f)
        fade = 0.0f;
    else
    {
        const float s = std::clamp((steep - 40.0f) / 50.0f, 0.0f, 1.0f);
        // Eases from 0 at 40 degrees to 1 at 90, with 0.5 at 65. The floor below wins near the
        // start: 45 degrees gives 0.028 and returns 0.1.
        fade = 3.0f * s * s - 2.0f * s * s * s;
    }
    fade = std::max(fade, 0.1f);
}

bool TreeImposterRenderer::SameView(float storedX, float storedY, float x, float y)
{
    // The infinities set by the constructor and Invalidate never match, which forces a redraw.
    // Roll is not compared because the pictures are taken without it.
    return std::isfinite(storedX) && std::isfinite(storedY) && std::fabs(AngleDifference(storedX, x)) < kSameAngle &&
           std::fabs(AngleDifference(storedY, y)) < kSameAngle;
}

TreeImposterRenderer::TreeImposterRenderer(TreeDatabase& database)
    : m_Database(database), m_AngleX(std::numeric_limits<float>::infinity()), m_AngleY(std::numeric_limits<float>::infinity())
{
    m_CameraMatrix.SetIdentity();
    m_RenderTextureMode = RenderTexture::IsEnabled();
    std::vector<float> aspects;
    for (const TreeDatabase::Prototype& prototype : database.GetRuntimePrototypes())
        aspects.push_back(prototype.aspectRatio);
    const Layout layout = ComputeLayout(aspects);
    m_Areas = layout.areas;
    if (!m_RenderTextureMode || !gGraphicsCaps.hasVertexPrograms || layout.width == 0)
        return;
    m_Enabled = true;

    m_Texture = static_cast<RenderTexture*>(Object::CreateInstanceOfClass(RenderTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
    m_Texture->ResetToDefaults();
    m_Texture->SetHideFlags(4);
    m_Texture->SetWidth(layout.width);
    m_Texture->SetHeight(kHeight);
    m_Texture->SetColorFormat(0);
    m_Texture->SetDepthFormat(1);
    m_Texture->SetName("Tree Imposter Texture");
    m_Texture->SetMipMap(true);
    m_Texture->SetMipMapBias(-1.0f);
    m_Texture->AwakeFromLoad(4);

    GameObject& object = CreateGameObjectWithHideFlags("Imposter Camera", true, kTerrainHideFlags, {"Transform", "Camera"});
    m_Camera = object.QueryComponent<Camera>();
    m_Camera->SetTargetTexture(m_Texture);
    m_Camera->SetClearFlags(2);
    m_Camera->SetBackgroundColor(ColorRGBAf(0.2f, 0.2f, 0.2f, 0.0f));
    m_Camera->SetOrthographic(true);
    // The camera culls in no scene objects, since Photograph draws the meshes directly. Being
    // disabled, it renders only through the StandaloneRender calls.
    m_Camera->SetCullingMask(0);
    m_Camera->SetEnabled(false);
}

TreeImposterRenderer::~TreeImposterRenderer()
{
    // The camera goes first because the texture is its render target.
    if (m_Camera != nullptr)
        DestroyObjectImmediate(m_Camera->GetGameObjectPtr());
    if (m_Texture != nullptr)
        DestroyObjectImmediate(m_Texture);
}

void TreeImposterRenderer::Invalidate()
{
    m_AngleX = m_AngleY = std::numeric_limits<float>::infinity();
}

void TreeImposterRenderer::UpdateImposters(Camera& camera)
{
    if (!m_Enabled || camera.GetGameObjectPtr() == nullptr)
        return;
    Vector3f euler(0, 0, 0);
    QuaternionToEuler(camera.GetGameObject().GetTransformPtr()->GetRotation(), euler);
    if (m_Texture->IsCreated() && SameView(m_AngleX, m_AngleY, euler.x, euler.y))
        return;
    // Stored only on a redraw, so slow turning adds up against the last drawn view until it passes
    // the tolerance.
    m_AngleX = euler.x;
    m_AngleY = euler.y;
    ++m_RedrawCount;
    Transform* transform = m_Camera->GetGameObject().GetTransformPtr();
    transform->SetLocalEulerAngles(Vector3f(euler.x * 57.295776f, euler.y * 57.295776f, 0.0f));
    // Read after the turn but before Photograph moves the camera, so the rotation is current while
    // the translation is left from the previous redraw.
    m_CameraMatrix = m_Camera->GetCameraToWorldMatrix();
    Camera* current = GetRenderManager().GetCurrentCamera();
    // Photograph leaves the viewport on the last strip and changes the clear flags, so both are
    // set again before the whole texture is rendered.
    m_Camera->SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    m_Camera->SetClearFlags(2);
    m_Camera->StandaloneRender(10);
    for (int i = 0; i < int(m_Areas.size()); ++i)
        Photograph(i);
    if (current != nullptr)
        current->SetupCurrent();
}

void TreeImposterRenderer::Photograph(int index)
{
    const TreeDatabase::Prototype& prototype = m_Database.GetRuntimePrototypes()[size_t(index)];
    Mesh* mesh = dynamic_cast<Mesh*>(prototype.mesh.Get());
    // Prototypes that RefreshPrototypes skipped end here, and their strips show no tree.
    if (prototype.materials.empty() || mesh == nullptr)
        return;
    Transform* transform = m_Camera->GetGameObject().GetTransformPtr();
    // The middle of the mesh's vertical span on the pivot axis: a top of 9 and a visible height of
    // 10 give 4.
    const Vector3f centre(0.0f, prototype.height - prototype.visibleHeight * 0.5f, 0.0f);
    transform->SetPosition(centre - transform->TransformDirection(Vector3f(0, 0, 1)) * (2.0f * (prototype.visibleHeight + prototype.width)));
    m_Camera->SetClearFlags(4);
    m_Camera->SetNormalizedViewportRect(m_Areas[size_t(index)]);
    m_Camera->SetAspect(std::min(prototype.aspectRatio, 1.0f));
    // Half the height of the view. A tree 4 wide and 10 high gets a view of 4 by 10; one 12 wide
    // and 8 high has its aspect capped at 1, as in ComputeLayout, and gets 12 by 12.
    m_Camera->SetOrthographicSize(std::max(prototype.visibleHeight, prototype.width) * 0.5f);
    m_Camera->StandaloneRender(10);
    Matrix4x4f identity;
    identity.SetIdentity();
    for (size_t k = 0; k < prototype.materials.size(); ++k)
    {
        Material* material = k < prototype.imposterMaterials.size() && prototype.imposterMaterials[k] != nullptr
                                 ? prototype.imposterMaterials[k]
                                 : prototype.materials[k];
        // Materials beyond the last submesh have nothing to draw.
        if (material == nullptr || int(k) >= mesh->GetSubMeshCount())
            continue;
        // Indexing by k holds because RefreshPrototypes appends a colour and a cut-off factor with
        // every material.
        const ColorRGBAf& colour = prototype.colors[k];
        material->SetColor(Names().color, colour);
        material->SetFloat(Names().halfOverCutoff, prototype.halfOverCutoff[k]);
        material->SetMatrix(Names().bendTree, identity);
        const RenderShaderAccess* access = GetRenderShaderAccess();
        Shader* shader = material->GetShader();
        for (int pass = 0; pass < material->GetPassCount(); ++pass)
        {
            // A pass the quality level leaves out of the scene stays out of its picture too.
            if (access != nullptr && shader != nullptr && !PassOptionsAvailable(access->GetPassRequirements(*shader, 0, pass)))
                continue;
            // A pass for which SetPass returns null is skipped.
            if (const ChannelAssigns* channels = material->SetPass(pass))
                DrawMeshNowMatrix(*channels, *mesh, identity, int(k));
        }
    }
}
