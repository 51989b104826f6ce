/*
 * Keeps a table of flares addressed by handle and, for each registered camera, a fade from 0 to 1
 * per table slot. RenderFlares first moves the current camera's fades towards visible or hidden,
 * then draws the entries whose fade is above 0. Handles are plain indices, so slots are reused
 * rather than removed, and AddFlare and AddCamera keep every fade list as long as the table. A
 * camera that was not added gets no flares.
 */
#include "Runtime/Camera/FlareManager.h"

#include <algorithm>
#include <cmath>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/PropertySheet.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/BuiltinMaterial.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/DeviceMatricesState.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// The flare material (an instance ID; 0 until first use).
int gFlareMaterial = 0;

const FastPropertyName& FlareTextureName()
{
    static const FastPropertyName name("_FlareTexture");
    return name;
}

// A point behind the camera projects mirrored into the rectangle, so its depth must be positive too.
bool InsideViewport(const Vector3f& point)
{
    return point.z > 0.0f && point.x > 0.0f && point.x < 1.0f && point.y > 0.0f && point.y < 1.0f;
}
}

FlareManager& GetFlareManager()
{
    // Never deleted, so it remains usable while other static objects are destroyed at exit.
    static FlareManager* manager = new FlareManager();
    return *manager;
}

Material* FlareManager::GetFlareMaterial()
{
    return GetBuiltinShaderMaterial("Internal-Flare.shader", gFlareMaterial);
}

// Takes the first free slot before growing the table, so a handle may be one that an earlier flare
// had.
int FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].used)
            continue;
        m_Entries[i].used = true;
        // Zeroing the slot for every camera makes the new flare fade in instead of starting at the
        // fade of the slot's previous user.
        for (auto& [camera, fades] : m_Fades)
            fades[i] = 0.0f;
        return int(i);
    }
    m_Entries.push_back(FlareEntry());
    for (auto& [camera, fades] : m_Fades)
        fades.push_back(0.0f);
    return int(m_Entries.size()) - 1;
}

void FlareManager::UpdateFlare(int handle, const Vector3f& position, int flare, bool directional, float brightness,
                               const ColorRGBAf& color, UInt32 layerMask, UInt32 ignoreLayers)
{
    if (handle < 0 || size_t(handle) >= m_Entries.size())
        return;
    FlareEntry& entry = m_Entries[size_t(handle)];
    entry.position = position;
    entry.flare = flare;
    entry.directional = directional;
    entry.brightness = brightness;
    entry.color = color;
    entry.layerMask = layerMask;
    entry.ignoreLayers = ignoreLayers;
}

void FlareManager::DeleteFlare(int handle)
{
    // The slot is only marked free; erasing it would shift the later entries and break their
    // handles.
    if (handle >= 0 && size_t(handle) < m_Entries.size())
        m_Entries[size_t(handle)].used = false;
}

void FlareManager::AddCamera(int camera)
{
    // Adding a camera again restarts all its fades from 0.
    m_Fades[camera].assign(m_Entries.size(), 0.0f);
}

void FlareManager::RemoveCamera(int camera)
{
    m_Fades.erase(camera);
}

const std::vector<float>* FlareManager::GetFades(const Camera& camera) const
{
    auto found = m_Fades.find(camera.GetInstanceID());
    return found != m_Fades.end() ? &found->second : nullptr;
}

void FlareManager::UpdateFades(const Camera& camera)
{
    auto found = m_Fades.find(camera.GetInstanceID());
    if (found == m_Fades.end())
        return;
    std::vector<float>& fades = found->second;
    // A full fade in takes a third of a second and a fade out two thirds: a frame of 0.02 s adds
    // up to 0.06 or removes up to 0.03.
    const float fadeIn = 3.0f * GetTimeManager().GetDeltaTime();
    const float fadeOut = fadeIn * 0.5f;
    const Vector3f cameraPosition = camera.GetCameraPosition();
    // The cast of a null manager gives null, and then no flare is treated as occluded.
    const GameManager* physics = dynamic_cast<const GameManager*>(GetManagerByIndexIfExists(kPhysicsManagerSlot));
    for (size_t i = 0; i < m_Entries.size() && i < fades.size(); ++i)
    {
        const FlareEntry& entry = m_Entries[i];
        // An entry whose own layer is ignored keeps its fade.
        if (!entry.used || (entry.layerMask & ~entry.ignoreLayers) == 0)
            continue;
        float target = 1.0f;
        Vector3f direction;
        float distance;
        if (entry.directional)
        {
            // For a directional flare, position holds the direction in which the light travels, so
            // the source lies the opposite way. A point one such vector from the camera is enough
            // to test whether it is in view.
            if (!InsideViewport(camera.WorldToViewportPoint(cameraPosition - entry.position)))
                target = 0.0f;
            direction = -entry.position;
            // There is no real distance to the source, so the occlusion ray gets a fixed long
            // reach.
            distance = 10000.0f;
        }
        else
        {
            const Vector3f viewport = camera.WorldToViewportPoint(entry.position);
            // Point flares at or beyond the far plane count as hidden, even inside the viewport
            // rectangle.
            if (viewport.z >= camera.GetFar() || !InsideViewport(viewport))
                target = 0.0f;
            direction = entry.position - cameraPosition;
            // The ray ends at the flare, so objects behind it do not hide it.
            distance = Magnitude(direction);
        }
        // A ray needs a direction: a flare at the camera or without a direction is unoccluded.
        const float length = Magnitude(direction);
        // The raycast comes last, so flares already out of view do not pay for one. The length
        // check also guards the division that normalises the direction.
        if (target != 0.0f && physics != nullptr && length > 1e-6f && std::isfinite(length) &&
            physics->RaycastAny(cameraPosition, direction / length, distance, ~entry.ignoreLayers))
            target = 0.0f;
        float& fade = fades[i];
        // The target is 0 or 1, so clamping to those ends stops the fade exactly there: 0.98 +
        // 0.06 becomes 1. A fade already at its target is left alone.
        if (target > fade)
            fade = std::min(fade + fadeIn, 1.0f);
        else if (target < fade)
            fade = std::max(fade - fadeOut, 0.0f);
    }
}

void FlareManager::RenderFlares()
{
    Material* material = GetFlareMaterial();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    const Camera* camera = GetRenderManager().GetCurrentCamera();
    if (shader == nullptr || camera == nullptr)
        return;
    UpdateFades(*camera);
    const std::vector<float>* fades = GetFades(*camera);
    if (fades == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // Declared before the matrices change, so its destructor restores view and world when the
    // function returns.
    DeviceViewWorldState saved;
    // Flare vertices are in camera space; the camera's projection stays.
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity.GetPtr());
    device.SetWorldMatrix(identity.GetPtr());
    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    const Texture* previous = nullptr;
    const ChannelAssigns* channels = nullptr;
    for (size_t i = 0; i < m_Entries.size() && i < fades->size(); ++i)
    {
        const FlareEntry& entry = m_Entries[i];
        const float fade = (*fades)[i];
        // Fully faded entries skip the object lookup; a flare that no longer resolves or has no
        // texture is passed over.
        Flare* flare = entry.used && fade > 0.0f ? PPtr<Flare>::FromInstanceID(entry.flare).Get() : nullptr;
        Texture* texture = flare != nullptr ? flare->GetTexture() : nullptr;
        if (texture == nullptr)
            continue;
        // A directional flare is placed twice the near distance away, towards the source, so a
        // unit direction with near 0.3 puts it 0.6 from the camera. MultiplyVector3 leaves out the
        // translation, as this is an offset from the camera and not a world point.
        const Vector3f position = entry.directional
                                      ? worldToCamera.MultiplyVector3(entry.position * (-2.0f * camera->GetNear()))
                                      : worldToCamera.MultiplyPoint3(entry.position);
        // The pass is applied once per run of entries sharing a texture. The texture must be set
        // before SetPass so that the pass picks it up; previous starts null, so the first flare
        // drawn always gets here.
        if (texture != previous)
        {
            if (PropertySheet* globals = GetGlobalProperties())
                globals->SetTexture(FlareTextureName(), texture);
            channels = shader->SetPass(0, 0, material->GetPropertiesBuilt());
            previous = texture;
        }
        // When SetPass gives no channels, flares are skipped until a different texture applies the
        // pass again.
        if (channels != nullptr)
            flare->Draw(position, entry.brightness * fade, entry.color, *channels);
    }
}
