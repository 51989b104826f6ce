/*
 * Draws the projector's material over renderers that lie both in its volume and in the current
 * camera's view. JoinManager registers the projector with the render manager under a queue taken
 * from the material, and m_IsRenderable records that registration so it can be undone.
 * RenderRenderable builds the material's matrices, culls the scene with the projector's own planes
 * and passes a ProjectorDrawContext to DrawReceiver, which applies the camera's test and draws the
 * receiver's geometry again with the projector's passes.
 */
#include "Runtime/Camera/Projector.h"

#include <cmath>

#include "External/facetry/Library/intshader.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Camera/DeviceMatricesState.h"
#include "Runtime/Camera/LightmapKeywords.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Camera/ShaderParams.h"
#include "Runtime/GfxDevice/Intersection.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

IMPLEMENT_CLASS(Projector, false)
IMPLEMENT_OBJECT_SERIALIZE(Projector)

namespace
{
constexpr int kProjectorDefaultQueue = 2501;

// Lives on RenderRenderable's stack and reaches DrawReceiver as a bare pointer, so it is valid
// only during that cull. It is initialized by position there, which ties the initializer to the
// field order.
struct ProjectorDrawContext
{
    Material* material;
    Shader* shader;
    int subShader;
    int passCount;
    CullingParameters cameraParameters;  // the current camera's, as culled for it
    Matrix4x4f projector, distance, clip;
};

// Its magnitude at least 1e-8, keeping its sign.
float AwayFromZero(float value)
{
    if (std::fabs(value) >= 1e-8f)
        return value;
    // Both zeros and NaN fail the two comparisons and come out as +1e-8; -1e-10 becomes -1e-8.
    return value < 0.0f ? -1e-8f : 1e-8f;
}

Matrix4x4f ScaleMatrix(const Vector3f& scale)
{
    Matrix4x4f m;
    m.SetScale(scale);
    return m;
}

Matrix4x4f TranslateMatrix(const Vector3f& translation)
{
    Matrix4x4f m;
    m.SetTranslate(translation);
    return m;
}

Matrix4x4f Product(Matrix4x4f a, const Matrix4x4f& b)
{
    return a.MultiplyInPlace(b);
}

// Row (0, 0, 1, 0) times the matrix as its first row: x then carries the (scaled) distance along
// the forward axis.
Matrix4x4f WithDistanceRow(Matrix4x4f m)
{
    for (int column = 0; column < 4; ++column)
        m.Get(0, column) = m.Get(2, column);
    return m;
}

bool DrawReceiver(void* userData, const SceneNode& node, const AABB& bounds, float)
{
    const ProjectorDrawContext& context = *static_cast<const ProjectorDrawContext*>(userData);
    // Drawn only where it lies in the projector's volume and in the camera's view.
    if (!IntersectAABBFrustum(bounds, context.cameraParameters.cullingPlanes) ||
        IsLayerDistanceCulled(context.cameraParameters, UInt32(node.layer), bounds))
        return false;
    BaseRenderer& renderer = *node.renderer;
    const TransformInfo& info = renderer.GetTransformInfo();
    // Each matrix is joined with the receiver's world matrix, so it applies directly to
    // object-space vertices.
    SetBuiltinMatrix("_Projector", Product(context.projector, info.worldMatrix));
    SetBuiltinMatrix("_ProjectorDistance", Product(context.distance, info.worldMatrix));
    SetBuiltinMatrix("_ProjectorClip", Product(context.clip, info.worldMatrix));
    ApplyWorldMatrixAndType(info.worldMatrix, info.transformType);
    const int slots = renderer.GetMaterialCount();
    for (int pass = 0; pass < context.passCount; ++pass)
    {
        const ChannelAssigns* channels = context.material->SetPassWithShader(pass, *context.shader, context.subShader);
        if (channels == nullptr)
            continue;
        for (int slot = 0; slot < slots; ++slot)
        {
            const Material* own = PPtr<Material>::FromInstanceID(renderer.GetMaterial(slot).GetInstanceID()).Get();
            const Shader* ownShader = own != nullptr ? own->GetShader() : nullptr;
            const IntShader* parsed = ownShader != nullptr ? ownShader->GetParsedShader() : nullptr;
            // This looks at the receiver's own material, not the projector's. A slot is left out
            // only if its shader asks to ignore projectors; one with no material or no parsed
            // shader is still drawn.
            if (parsed != nullptr && parsed->GetIgnoreProjector())
                continue;
            renderer.Render(renderer.GetSubsetIndex(slot), *channels);
        }
    }
    return true;
}
}

void Projector::InitializeClass()
{
    RegisterFieldRename("Projector", "m_IsOrthoGraphic", "m_Orthographic");
    RegisterFieldRename("Projector", "m_OrthoGraphicSize", "m_OrthographicSize");
}

Projector::~Projector()
{
    if (m_IsRenderable)
        GetRenderManager().RemoveCameraRenderable(this);
}

void Projector::ResetToDefaults()
{
    Behaviour::ResetToDefaults();
    m_NearClipPlane = 0.1f;
    m_FarClipPlane = 100.0f;
    m_FieldOfView = 60.0f;
    m_AspectRatio = 1.0f;
    m_Orthographic = false;
    m_OrthographicSize = 10.0f;
    m_IgnoreLayers.m_Bits = 0;
}

void Projector::CheckConsistency()
{
    Behaviour::CheckConsistency();
    if (m_Orthographic)
    {
        // An orthographic volume may start behind the projector or run backwards, so only the gap
        // is enforced and its direction kept: near 5 and far 5.004 become 5 and 5.01.
        if (std::fabs(m_FarClipPlane - m_NearClipPlane) < 0.01f)
            m_FarClipPlane = m_FarClipPlane < m_NearClipPlane ? m_NearClipPlane - 0.01f : m_NearClipPlane + 0.01f;
    }
    else
    {
        // Near is raised first because far is measured against the corrected value: 0 and 0 become
        // 0.01 and 0.02.
        m_NearClipPlane = std::max(m_NearClipPlane, 0.01f);
        m_FarClipPlane = std::max(m_FarClipPlane, m_NearClipPlane + 0.01f);
    }
    m_FieldOfView = AwayFromZero(m_FieldOfView);
    m_AspectRatio = AwayFromZero(m_AspectRatio);
    m_OrthographicSize = AwayFromZero(m_OrthographicSize);
}

int Projector::QueueOfMaterial(Material* material)
{
    if (material == nullptr)
        return kProjectorDefaultQueue;
    const int queue = material->GetActualRenderQueue();
    // A queue of exactly 2000 is replaced by 2501, as for a missing material; any other value,
    // such as 2450 or 3000, is kept.
    return queue == 2000 ? kProjectorDefaultQueue : queue;
}

void Projector::JoinManager()
{
    RenderManager& manager = GetRenderManager();
    // Leaving first lets a repeated join pick up a new queue without a second entry for the same
    // projector.
    if (m_IsRenderable)
        manager.RemoveCameraRenderable(this);
    // The queue is taken now: a new material moves the projector only when it joins again.
    manager.AddCameraRenderable(this, QueueOfMaterial(GetMaterial()));
    m_IsRenderable = true;
}

void Projector::LeaveManager()
{
    if (m_IsRenderable)
        GetRenderManager().RemoveCameraRenderable(this);
    m_IsRenderable = false;
}

Material* Projector::GetMaterial() const
{
    return m_Material.Get();
}

void Projector::SetMaterial(Material* material)
{
    m_Material = PPtr<Material>(material);
}

Matrix4x4f Projector::GetProjectionMatrix() const
{
    Matrix4x4f projection;
    if (m_Orthographic)
    {
        // The size is half the height: size 10 with aspect 2 spans -20 to 20 across and -10 to 10
        // up.
        const float s = m_OrthographicSize, a = s * m_AspectRatio;
        projection.SetOrtho(-a, a, -s, s, m_NearClipPlane, m_FarClipPlane);
    }
    else
        projection.SetPerspective(m_FieldOfView, m_AspectRatio, m_NearClipPlane, m_FarClipPlane);
    return projection;
}

Matrix4x4f Projector::GetWorldToProjectorMatrix() const
{
    Matrix4x4f view;
    view.SetIdentity();
    const GameObject* gameObject = GetGameObjectPtr();
    if (const Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr)
    {
        Vector3f position;
        Quaternionf rotation;
        transform->GetPositionAndRotation(position, rotation);
        // Only position and rotation are inverted, so the transform's scale does not alter the
        // volume; without a transform the identity stays.
        view.SetTRInverse(position, rotation);
    }
    return view;
}

void Projector::CalculateMaterialMatrices(Matrix4x4f& projector, Matrix4x4f& distance, Matrix4x4f& clip) const
{
    const Matrix4x4f view = GetWorldToProjectorMatrix();
    const Matrix4x4f projection = GetProjectionMatrix();
    // Read from right to left: world to projector space, x and y halved, z negated to suit the
    // projection, the projection itself, then 0.5 times w added to x and y. After the divide by w
    // they run from 0 to 1 across the volume instead of -1 to 1.
    projector = Product(Product(Product(Product(TranslateMatrix(Vector3f(0.5f, 0.5f, 0)), projection),
                                        ScaleMatrix(Vector3f(1, 1, -1))),
                                ScaleMatrix(Vector3f(0.5f, 0.5f, 1))),
                        view);
    // A far plane of 0, or one on the near plane, set from a script without the consistency
    // check: the divisors are kept off zero as the other sizes are, so the receivers' shaders get
    // large but finite values rather than infinities.
    const float far = m_FarClipPlane, near = m_NearClipPlane;
    const float inverseFar = 1 / AwayFromZero(far);
    // Forward distance as a fraction of the far plane: with far 100, a point 25 ahead gets x =
    // 0.25.
    distance = WithDistanceRow(Product(ScaleMatrix(Vector3f(inverseFar, inverseFar, inverseFar)), view));
    const float range = 1 / AwayFromZero(far - near);
    // The translation acts before the scale, giving (z - near) / (far - near): 0 on the near
    // plane, 1 on the far one.
    clip = WithDistanceRow(Product(Product(ScaleMatrix(Vector3f(range, range, range)), TranslateMatrix(Vector3f(-near, -near, -near))),
                                   view));
}

void Projector::RenderRenderable(bool replacementShader)
{
    Material* material = GetMaterial();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    if (shader == nullptr || replacementShader)
        return;
    Camera* camera = GetRenderManager().GetCurrentCamera();
    const GameObject* gameObject = GetGameObjectPtr();
    if (camera == nullptr || gameObject == nullptr || (camera->GetCullingMask() & (1u << (gameObject->GetLayer() & 31))) == 0)
        return;
    const IntShader* parsed = shader->GetParsedShader();
    ProjectorDrawContext context{material, shader, 0, 0, {}, {}, {}, {}};
    // Only the first subshader is drawn, matching the 0 in the context; without one the count
    // stays 0 and DrawReceiver issues no draws.
    context.passCount = parsed != nullptr && parsed->GetSubShaderCount() > 0 ? parsed->GetSubShader(0).GetPassCount() : 0;
    CalculateMaterialMatrices(context.projector, context.distance, context.clip);
    DeviceViewWorldState saved;
    camera->CalculateCullingParameters(context.cameraParameters, false);
    // A copy, so its planes and mask can become the projector's while the context keeps the
    // camera's for DrawReceiver.
    CullingParameters cull = context.cameraParameters;
    ExtractProjectionPlanes(Product(Product(GetProjectionMatrix(), ScaleMatrix(Vector3f(1, 1, -1))), GetWorldToProjectorMatrix()),
                            cull.cullingPlanes);
    cull.cullingPlaneCount = 6;
    // The ignored layers are the inverse of a culling mask: bits of 16 leave out layer 4 and keep
    // the rest.
    cull.cullingMask = ~m_IgnoreLayers.m_Bits;
    // The camera's layer distances are left to DrawReceiver, which tests them with the camera's
    // own parameters.
    cull.layerCull = kLayerCullNone;
    GetScene().CullScene(cull, &DrawReceiver, &context, &camera->GetIntermediateRenderers());
}
