/*
 * Keeps a list of camera-facing discs and draws them for the current camera as one triangle strip.
 * A Halo gets a record from the HaloManager when it joins, then copies its position, colour, size
 * and layer there on joining, on some loads and on transform changes. Drawing reads the records
 * and not the components, so a component's new value shows only after UpdateHalo has run. Handle 0
 * means that there is no record, and UpdateHalo then does nothing.
 */
#include "Runtime/Camera/Halo.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/BuiltinMaterial.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/DeviceMatricesState.h"
#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/VBO.h"

IMPLEMENT_CLASS(Halo, false)
IMPLEMENT_OBJECT_SERIALIZE(Halo)
IMPLEMENT_CLASS(HaloLayer, false)
IMPLEMENT_CLASS(HaloManager, false)

namespace
{
constexpr int kHaloQueue = 3000;
constexpr UInt32 kQuadChannels = kShaderChannelsVertex | kShaderChannelsColor | kShaderChannelsTexCoord0;

// The halo material (an instance ID; 0 until first use).
int gHaloMaterial = 0;

void OnHaloTransformChanged(Object* receiver, int, MessageData&)
{
    static_cast<Halo*>(receiver)->UpdateHalo();
}
}

HaloManager* GetHaloManagerIfExists()
{
    return dynamic_cast<HaloManager*>(GetManagerByIndexIfExists(kHaloManagerSlot));
}

void Halo::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &OnHaloTransformChanged, kIntMessageParameter);
}

void Halo::AwakeFromLoad(int awakeMode)
{
    Behaviour::AwakeFromLoad(awakeMode);
    if ((awakeMode & 1) == 0)
        UpdateHalo();
    HaloManager::GetHaloMaterial();
}

void Halo::JoinManager()
{
    if (HaloManager* manager = GetHaloManagerIfExists())
    {
        // The handle must be stored first, because UpdateHalo returns on 0. The new record holds
        // only defaults, at the origin, until that call fills it.
        m_Handle = manager->AddHalo();
        UpdateHalo();
    }
}

void Halo::LeaveManager()
{
    if (HaloManager* manager = GetHaloManagerIfExists())
        manager->DeleteHalo(m_Handle);
    // Cleared even when the manager has gone, so that a late transform message cannot write to an
    // id that now belongs to another halo.
    m_Handle = 0;
}

void Halo::UpdateHalo()
{
    HaloManager* manager = GetHaloManagerIfExists();
    GameObject* gameObject = GetGameObjectPtr();
    if (m_Handle == 0 || manager == nullptr || gameObject == nullptr)
        return;
    const Transform* transform = gameObject->GetTransformPtr();
    const unsigned layer = gameObject->GetLayer();
    // Layer 5 gives the mask 32. Shifting by 32 or more is undefined, so such a layer gets mask 0,
    // which no culling mask can match.
    manager->UpdateHalo(m_Handle, transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0), m_Color, m_Size,
                        layer < 32 ? 1u << layer : 0u);
}

HaloManager::~HaloManager()
{
    if (m_Registered)
        GetRenderManager().RemoveCameraRenderable(this);
}

void HaloManager::AwakeFromLoad(int awakeMode)
{
    LevelGameManager::AwakeFromLoad(awakeMode);
    if (!m_Registered)
        GetRenderManager().AddCameraRenderable(this, kHaloQueue);
    m_Registered = true;
}

Material* HaloManager::GetHaloMaterial()
{
    return GetBuiltinShaderMaterial("Internal-Halo.shader", gHaloMaterial);
}

int HaloManager::AddHalo()
{
    HaloRecord record;
    // Ids stay unique and ascending because records are only appended and erasing keeps their
    // order. With 1, 2 and 3 in the list, deleting 2 makes the next id 4.
    record.id = m_Halos.empty() ? 1 : m_Halos.back().id + 1;
    m_Halos.push_back(record);
    return record.id;
}

void HaloManager::UpdateHalo(int id, const Vector3f& position, ColorRGBA32 color, float size, UInt32 layerMask)
{
    auto it = std::find_if(m_Halos.begin(), m_Halos.end(), [id](const HaloRecord& r) { return r.id == id; });
    if (it == m_Halos.end())
        return;
    it->position = position;
    it->color = color;
    it->size = size;
    it->layerMask = layerMask;
}

void HaloManager::DeleteHalo(int id)
{
    auto it = std::find_if(m_Halos.begin(), m_Halos.end(), [id](const HaloRecord& r) { return r.id == id; });
    if (it != m_Halos.end())
        m_Halos.erase(it);
}

int HaloManager::BuildVertices(const Matrix4x4f& worldToCamera, UInt32 cullingMask, GUIQuadVertex* out) const
{
    static const float kRim[9][4] = {{-1, 0, 0, 0.5f}, {-1, -1, 0, 0}, {0, -1, 0.5f, 0}, {1, -1, 1, 0}, {1, 0, 1, 0.5f},
                                     {1, 1, 1, 1},     {0, 1, 0.5f, 1}, {-1, 1, 0, 1},   {-1, 0, 0, 0.5f}};
    const int n = std::min(int(m_Halos.size()), kMaxHalos);
    int written = 0;
    for (int i = 0; i < n; ++i)
    {
        const HaloRecord& halo = m_Halos[i];
        const float s = halo.size;
        const Vector3f p = worldToCamera.MultiplyPoint3(halo.position);
        // The camera looks down negative z, so this drops halos behind it or nearer than one
        // radius. It also shields the division below: with size 0, p.z is at most 0 from here on
        // and the fade test fails.
        if (p.z > -s || (halo.layerMask & cullingMask) == 0)
            continue;
        ColorRGBA32 color = halo.color;
        if (p.z > -2.0f * s)
        {
            // Closer than two radii the halo fades out.
            const int f = int(std::floor(255.0f * (-p.z / s - 1.0f) + 0.5f));
            // With size 5 at depth 7.5, f is 128 and a channel of 128 becomes 128 * 129 >> 8 = 64.
            // The added 1 lets f = 255 keep the colour whole, while f = 0 still gives 0.
            auto fade = [f](UInt8 c) { return UInt8((int(c) * (f + 1)) >> 8); };
            color = ColorRGBA32(fade(color.r), fade(color.g), fade(color.b), fade(color.a));
        }
        GUIQuadVertex* v = out + written * kVerticesPerHalo;
        // The centre sits a third of the radius nearer the camera than the rim. Its copies at both
        // ends make zero-area triangles that separate neighbouring halos in the strip: 2 + 9 * 2 +
        // 1 = 21 vertices.
        const GUIQuadVertex centre{p.x, p.y, p.z + 0.333f * s, color, 0.5f, 0.5f};
        *v++ = centre;
        *v++ = centre;
        for (const auto& rim : kRim)
        {
            *v++ = GUIQuadVertex{p.x + rim[0] * s, p.y + rim[1] * s, p.z, color, rim[2], rim[3]};
            *v++ = centre;
        }
        *v = centre;
        ++written;
    }
    return written;
}

void HaloManager::RenderRenderable(bool replacementShader)
{
    // The material only when there is something to draw: a build without the halo shader logs
    // its absence then, not every frame.
    const Camera* camera = GetRenderManager().GetCurrentCamera();
    if (m_Halos.empty() || replacementShader || camera == nullptr)
        return;
    Material* material = GetHaloMaterial();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    if (shader == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    const int n = std::min(int(m_Halos.size()), kMaxHalos);
    void* vertices = nullptr;
    if (vbo == nullptr || !vbo->GetChunk(kQuadChannels, n * kVerticesPerHalo, 0, kDrawTriangleStrip, &vertices, nullptr))
        return;
    const int written = BuildVertices(camera->GetWorldToCameraMatrix(), camera->GetCullingMask(),
                                      static_cast<GUIQuadVertex*>(vertices));
    // The chunk was sized before culling, so the count really written is given here, even when it
    // is 0.
    vbo->ReleaseChunk(written * kVerticesPerHalo, 0);
    DeviceViewWorldState saved;
    Matrix4x4f identity;
    identity.SetIdentity();
    // BuildVertices has already moved the vertices into camera space, so a view or world matrix
    // would move them twice.
    device.SetViewMatrix(identity.GetPtr());
    device.SetWorldMatrix(identity.GetPtr());
    if (written > 0)
    {
        if (const ChannelAssigns* channels = shader->SetPass(0, 0, material->GetPropertiesBuilt()))
            vbo->DrawChunk(*channels);
    }
}
