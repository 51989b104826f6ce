/*
 * Keeps a light's stored settings, the values derived from them and its entries with the light,
 * halo and flare managers in step. A typical setter stores its value, drops the cached vertex
 * light and calls Precalc; those for settings such as type and colour also have the light manager
 * judge the main light again. Precalc ends by refreshing the halo and flare, so they follow along.
 * JoinManager and LeaveManager bracket the time in which the light is listed, and TransformChanged
 * refreshes the cached position only within it. The Setup methods hand the cached values to the
 * device and the global shader parameters.
 */
#include "Runtime/Camera/Light.h"

#include <algorithm>
#include <cmath>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/PropertySheet.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RenderingSettings.h"
#include "Runtime/Camera/ShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(Light, false)
IMPLEMENT_OBJECT_SERIALIZE(Light)

namespace
{
void OnLightTransformChanged(Object* receiver, int, MessageData&)
{
    static_cast<Light*>(receiver)->TransformChanged();
}

// A NaN from a file or a script takes the lower bound: a plain clamp lets it through into the
// spot matrices and the shadow parameters.
float ClampOrLow(float value, float low, float high)
{
    // The negated test is what catches NaN, since every comparison with NaN is false; value < low
    // would let it pass.
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}
}

float LightAttenuateNormalized(float x)
{
    // The same curve the built-in attenuation texture holds, so per-vertex and per-pixel light agree.
    return LightAttenuationFunction(x);
}

Light::Light(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode), m_ListNode(this)
{
    // The list node was given this light as its data, so a walk over the manager's list gets back
    // from node to light.
    m_WorldToLocalMatrix.SetIdentity();
}

Light::~Light()
{
    // Gone without re-electing the main light: the manager forgets it when it next looks.
    if (m_ListNode.IsInList())
    {
        m_ListNode.RemoveFromList();
        // Uses the pointer getter because GetLightManager would create a new manager if the old
        // one had already been deleted.
        if (LightManager* manager = GetLightManagerPtr())
            manager->ForgetLight(this);
    }
}

void Light::InitializeClass()
{
    // The static trampoline above turns the message into a call of TransformChanged, which is how
    // a moved light learns that its cached matrix and position are stale.
    RegisterMessageCallback(kClassID, kOnTransformChanged, &OnLightTransformChanged, kIntMessageParameter);
}

void Light::ResetToDefaults()
{
    // Cookie, flare and the lightmapped flag are left alone here, and the final colour waits for
    // the next Precalc.
    m_Type = kLightPoint;
    m_Color = ColorRGBAf(1, 1, 1, 1);
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    m_Shadows = ShadowSettings();
    m_DrawHalo = false;
    m_RenderMode = kLightRenderModeAuto;
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
    m_Lightmapping = kLightmappingAuto;
    // Cotangent and inverse cosine of 15 degrees, half the default spot angle of 30. They have to
    // change together with that default, because Precalc is not called here.
    m_CotanHalfSpotAngle = 3.7320508f;
    m_InvCosHalfSpotAngle = 1.0352762f;
}

void Light::CheckConsistency()
{
    // Bad values are corrected instead of refused. A cookie of the wrong kind is dropped: a point
    // light takes only a cubemap, the other types take anything but a cubemap.
    Super::CheckConsistency();
    if (Object* cookie = m_Cookie.Get())
    {
        const bool isCube = cookie->IsDerivedFrom<Cubemap>();
        if (m_Type == kLightPoint && !isCube)
            m_Cookie = PPtr<Object>();
        else if (m_Type != kLightPoint && isCube)
            m_Cookie = PPtr<Object>();
        else if (m_Type == kLightSpot && cookie->IsDerivedFrom<Texture>())
        {
            const Texture& texture = *static_cast<Texture*>(cookie);
            // Compares the data size, so a 256 by 128 texture is refused for a spot light, while a
            // directional light may keep it.
            if (texture.GetDataWidth() != texture.GetDataHeight())
            {
                ErrorStringObject("Spotlight cookies must be square (width and height must be equal)", GetInstanceID());
                m_Cookie = PPtr<Object>();
            }
        }
    }
    // The argument order matters: std::max returns its first argument when the comparison fails,
    // so a NaN range also becomes 0.
    m_Range = std::max(0.0f, m_Range);
    // Keeps the half angle between 0.5 and 89.5 degrees, where neither the sine nor the cosine
    // that Precalc divides by reaches zero.
    m_SpotAngle = ClampOrLow(m_SpotAngle, 1.0f, 179.0f);
    m_CookieSize = std::max(0.0f, m_CookieSize);
    m_Shadows.m_Bias = ClampOrLow(m_Shadows.m_Bias, 0.0f, 10.0f);
    m_Shadows.m_Softness = ClampOrLow(m_Shadows.m_Softness, 1.0f, 8.0f);
    m_Shadows.m_SoftnessFade = ClampOrLow(m_Shadows.m_SoftnessFade, 0.1f, 5.0f);
}

void Light::UpdateTransform()
{
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr;
    // Without a game object or transform the last matrix and position stay in use.
    if (transform == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    // Built from position and rotation only. The transform's scale is left out, so lengths in
    // light space are world units and can be compared with m_Range directly.
    m_WorldToLocalMatrix.SetTRInverse(position, rotation);
    m_WorldPosition = position;
}

void Light::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Handles a light that is changed while enabled. After a load from disk this is skipped;
    // JoinManager does the same refresh when the light joins.
    if ((awakeMode & kDidLoadFromDisk) == 0 && GetEnabled() && IsActive())
    {
        UpdateTransform();
        // Only a listed light may stand for election, because RecalculateMainLight finds
        // candidates by walking the list.
        if (m_ListNode.IsInList())
            GetLightManager().UpdateMainLight(*this);
        UpdateHalo();
        UpdateFlare();
    }
    // Derived values are not serialized, so they are rebuilt after each load, whether or not the
    // light is enabled.
    m_VertexLightValid = false;
    Precalc();
}

void Light::JoinManager()
{
    // The transform comes first: culling reads the cached matrix and position as soon as the light
    // is listed.
    UpdateTransform();
    GetLightManager().AddLight(*this);
    UpdateHalo();
    UpdateFlare();
}

void Light::LeaveManager()
{
    if (m_ListNode.IsInList())
        GetLightManager().RemoveLight(*this);
    // Both handles are reset to their empty values, 0 for a halo and -1 for a flare, so calling
    // this twice deletes nothing twice.
    if (m_HaloHandle != 0)
        if (HaloManager* manager = GetHaloManagerIfExists())
            manager->DeleteHalo(m_HaloHandle);
    m_HaloHandle = 0;
    if (m_FlareHandle != -1)
        GetFlareManager().DeleteFlare(m_FlareHandle);
    m_FlareHandle = -1;
}

void Light::TransformChanged()
{
    // An unlisted light skips the refresh, since JoinManager reads the transform anyway. The
    // vertex light is dropped in either case because it contains the forward axis.
    if (IsAddedToManager())
    {
        UpdateTransform();
        // Wanted here for its last step, which moves the halo and the flare to the new place.
        Precalc();
    }
    m_VertexLightValid = false;
}

void Light::SetType(int type)
{
    m_Type = type;
    m_VertexLightValid = false;
    Precalc();
    if (IsAddedToManager())
        GetLightManager().UpdateMainLight(*this);
}

void Light::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    m_VertexLightValid = false;
    Precalc();
    if (IsAddedToManager())
        GetLightManager().UpdateMainLight(*this);
}

void Light::SetIntensity(float intensity)
{
    // The upper limit also bounds the light's score in the light manager: white at 8 scores 8, or
    // 128 as a directional light with shadows, well below the 1000 that separates the render
    // modes.
    m_Intensity = ClampOrLow(intensity, 0.0f, 8.0f);
    m_VertexLightValid = false;
    Precalc();
    if (IsAddedToManager())
        GetLightManager().UpdateMainLight(*this);
}

void Light::SetRange(float range)
{
    m_Range = std::max(0.0f, range);
    m_VertexLightValid = false;
    // The range enters no value that Precalc caches, but it sets the halo's size, which Precalc
    // refreshes.
    Precalc();
}

void Light::SetSpotAngle(float angle)
{
    m_SpotAngle = angle;
    // Clamps the angle just stored, so it has to run before Precalc takes its sine and cosine.
    CheckConsistency();
    m_VertexLightValid = false;
    Precalc();
}

void Light::SetShadows(int type)
{
    m_Shadows.m_Type = type;
    if (IsAddedToManager())
        GetLightManager().UpdateMainLight(*this);
}

void Light::SetActuallyLightmapped(bool lightmapped)
{
    if (lightmapped == m_ActuallyLightmapped)
        return;
    // A light that is already baked can lose or regain its claim to be the main light here, hence
    // the new election below.
    m_ActuallyLightmapped = lightmapped;
    m_VertexLightValid = false;
    if (IsAddedToManager())
        GetLightManager().UpdateMainLight(*this);
}

void Light::SetCookieID(int texture)
{
    if (texture == m_Cookie.GetInstanceID())
        return;
    m_Cookie = PPtr<Object>::FromInstanceID(texture);
    // May clear the cookie again if it doesn't fit the light's type; Precalc then picks the
    // texture and keyword for a light without one.
    CheckConsistency();
    Precalc();
}

void Light::SetFlare(Flare* flare)
{
    if (PPtr<Flare>(flare) == m_Flare)
        return;
    m_Flare = PPtr<Flare>(flare);
    if (GetEnabled() && IsActive())
        UpdateFlare();
}

void Light::SetDrawHalo(bool drawHalo)
{
    m_DrawHalo = drawHalo;
    UpdateHalo();
}

void Light::UpdateHalo()
{
    HaloManager* manager = GetHaloManagerIfExists();
    GameObject* gameObject = GetGameObjectPtr();
    // One path covers every reason to have no halo, so callers may call this at any time and
    // needn't know whether an entry exists.
    if (!m_DrawHalo || manager == nullptr || gameObject == nullptr || !IsActive() || !GetEnabled())
    {
        if (m_HaloHandle != 0 && manager != nullptr)
            manager->DeleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
        return;
    }
    if (m_HaloHandle == 0)
        m_HaloHandle = manager->AddHalo();
    // AddHalo can answer 0, which also means no entry, so the next update simply tries again.
    if (m_HaloHandle == 0)
        return;
    const RenderSettings* settings = GetRenderSettingsIfExists();
    const float strength = settings != nullptr ? settings->GetHaloStrength() : 0.5f;
    // The light's own colour, not converted to the active colour space.
    const float scale = strength * m_Intensity * m_Color.a;
    const ColorRGBA32 color(ColorRGBAf(m_Color.r * scale, m_Color.g * scale, m_Color.b * scale, m_Color.a * scale));
    const Transform* transform = gameObject->GetTransformPtr();
    const unsigned layer = gameObject->GetLayer();
    // The size follows strength and range: with the fallback strength 0.5 and range 10 it is 5. A
    // layer of 32 or more gives an empty mask instead of an undefined shift.
    manager->UpdateHalo(m_HaloHandle, transform != nullptr ? transform->GetPosition() : m_WorldPosition, color,
                        strength * m_Range, layer < 32 ? 1u << layer : 0u);
}

void Light::UpdateFlare()
{
    const Flare* flare = m_Flare.Get();
    GameObject* gameObject = GetGameObjectPtr();
    if (flare == nullptr || gameObject == nullptr || !IsActive() || !GetEnabled())
    {
        if (m_FlareHandle != -1)
            GetFlareManager().DeleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
        return;
    }
    FlareManager& manager = GetFlareManager();
    if (m_FlareHandle == -1)
        m_FlareHandle = manager.AddFlare();
    const bool directional = m_Type == kLightDirectional;
    const Transform* transform = gameObject->GetTransformPtr();
    // A directional light has no place in the scene, so it passes its forward axis in the position
    // argument, and the directional flag tells the manager which of the two it got.
    const Vector3f position = directional ? GetForwardAxis() : (transform != nullptr ? transform->GetPosition() : m_WorldPosition);
    const RenderSettings* settings = GetRenderSettingsIfExists();
    const unsigned layer = gameObject->GetLayer();
    manager.UpdateFlare(m_FlareHandle, position, flare->GetInstanceID(), directional,
                        settings != nullptr ? settings->GetFlareStrength() : 1.0f, m_FinalColor,
                        layer < 32 ? 1u << layer : 0u, 6u);
}

void Light::SetRenderMode(int mode)
{
    m_RenderMode = mode;
    m_VertexLightValid = false;
}

Vector3f Light::GetForwardAxis() const
{
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr;
    return transform != nullptr ? transform->TransformDirection(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
}

bool Light::IsValidToRender() const
{
    // Light selection tests this before it calls Attenuate, which divides by the squared range; a
    // zero range would otherwise bring infinities or NaN into the scores.
    if (m_Type == kLightPoint)
        return m_Range >= 1e-8f;
    if (m_Type == kLightSpot)
        return m_Range >= 0.001f && m_SpotAngle >= 0.001f;
    return true;
}

float Light::Attenuate(float distanceSquared) const
{
    // With range 10 this is 1 at the light, 1 / 7.25 or about 0.14 at distance 5, and 1 / 26 or
    // about 0.04 at distance 10. It has no fade to zero, so it ranks lights and doesn't cut them
    // off.
    return 1.0f / (1.0f + distanceSquared * 25.0f / (m_Range * m_Range));
}

int Light::GetShadowResolution() const
{
    if (m_Shadows.m_Resolution != -1)
        return m_Shadows.m_Resolution;
    const QualitySetting* quality = GetCurrentQualitySetting();
    return quality != nullptr ? quality->shadowResolution : 0;
}

const GfxVertexLight& Light::GetVertexLight()
{
    // Filled on demand and kept until a setter or a move clears the flag, so drawing many objects
    // with the same light computes it once.
    if (m_VertexLightValid)
        return m_VertexLight;
    GfxVertexLight& light = m_VertexLight;
    const float color[4] = {m_FinalColor.r, m_FinalColor.g, m_FinalColor.b, m_FinalColor.a};
    std::copy(color, color + 4, light.color);
    light.range = m_Range;
    light.type = m_Type;
    if (m_Type == kLightArea)
    {
        // An area light fills in only colour, range and type; position, direction and attenuation
        // keep what they held.
        m_VertexLightValid = true;
        return light;
    }
    if (m_Type < 0 || m_Type > kLightArea)
    {
        ErrorStringObject("Unsupported light type", GetInstanceID());
        // Marked valid although incomplete, so the error is logged once per change and not on
        // every draw.
        m_VertexLightValid = true;
        return light;
    }
    const Vector3f forward = GetForwardAxis();
    if (m_Type == kLightDirectional)
    {
        // The fourth component tells the two cases apart: 0 for a direction, 1 for a point in the
        // world.
        const float position[4] = {forward.x, forward.y, forward.z, 0.0f};
        std::copy(position, position + 4, light.position);
    }
    else
    {
        const float position[4] = {m_WorldPosition.x, m_WorldPosition.y, m_WorldPosition.z, 1.0f};
        std::copy(position, position + 4, light.position);
    }
    if (m_Type == kLightSpot)
    {
        const float direction[4] = {forward.x, forward.y, forward.z, 0.0f};
        std::copy(direction, direction + 4, light.spotDirection);
    }
    else
    {
        const float direction[4] = {1, 0, 0, 0};
        std::copy(direction, direction + 4, light.spotDirection);
    }
    // The same falloff as Attenuate, written as a factor on the squared distance: range 10 gives
    // 0.25. Zero means a directional light doesn't weaken with distance.
    light.quadAtten = m_Type == kLightDirectional ? 0.0f : 25.0f / (m_Range * m_Range);
    // An angle of -1 marks a light that is not a spot.
    light.spotAngle = m_Type == kLightSpot ? m_SpotAngle : -1.0f;
    m_VertexLightValid = true;
    return light;
}

void Light::SetupVertexLight(int index)
{
    GetGfxDevice().SetLight(index, GetVertexLight());
}

void Light::SetLightColorAndTexture(float multiplier) const
{
    SetBuiltinVector("_LightColor0", Vector4f(m_FinalColor.r * multiplier, m_FinalColor.g * multiplier,
                                              m_FinalColor.b * multiplier, m_FinalColor.a * multiplier));
    // The per-pixel passes sample the attenuation or cookie as a global texture.
    if (Texture* texture = PPtr<Texture>::FromInstanceID(m_LightTexture).Get())
    {
        // The static resolves the property name on the first call only. If no texture is found,
        // the global keeps the one set before.
        static const FastPropertyName lightTexture("_LightTexture0");
        if (PropertySheet* globals = GetGlobalProperties())
            globals->SetTexture(lightTexture, texture);
    }
}

void Light::SetLightKeyword() const
{
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    // Clearing the light keywords first leaves exactly one of them on; otherwise the previous
    // light's kind would stay enabled beside this one.
    keywords.ClearLowMask(kLightKeywordMask);
    keywords.Enable(m_KeywordMode);
}

void Light::ComputeLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const
{
    Matrix4x4f texture;
    switch (m_TextureMatrixKind)
    {
    case 0:
    {
        texture.SetIdentity();
        // Makes w equal 2 * z * tan(half angle) / range, so dividing x by w maps the cone to
        // -0.5..0.5 at every depth. For 30 degrees and range 10, the edge point (2.679, 0, 10)
        // gives x = 0.268 and w = 0.536, hence 0.5.
        texture.Get(3, 2) = 2.0f / m_CotanHalfSpotAngle;
        texture.Get(3, 3) = 0.0f;
        const float scale = 1.0f / m_Range;
        Matrix4x4f scaleMatrix;
        scaleMatrix.SetScale(Vector3f(scale, scale, scale));
        texture.MultiplyInPlace(scaleMatrix);
        break;
    }
    case 1:
    {
        // A point at the full range ends up at length 1, so its squared length is the input that
        // the attenuation curve expects.
        const float scale = 1.0f / m_Range;
        texture.SetScale(Vector3f(scale, scale, scale));
        break;
    }
    case 2:
    {
        // Scales first, then shifts: with cookie size 10, a local x from -5 to 5 becomes 0 to 1.
        // Depth is flattened to 0 because the cookie looks the same at any distance.
        texture.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        Matrix4x4f scaleMatrix;
        scaleMatrix.SetScale(Vector3f(1.0f / m_CookieSize, 1.0f / m_CookieSize, 0.0f));
        texture.MultiplyInPlace(scaleMatrix);
        break;
    }
    default:
        // Leaves out untouched, which is why callers set it to identity beforehand.
        return;
    }
    out = texture;
    out.MultiplyInPlace(worldToLight);
}

void Light::SetupForwardAddLight(float multiplier) const
{
    if (m_Type == kLightDirectional)
    {
        // Shaders get the direction towards the light, hence the minus; GetVertexLight passes the
        // forward axis unnegated.
        const Vector3f direction = -GetForwardAxis();
        SetBuiltinVector("_WorldSpaceLightPos0", Vector4f(direction.x, direction.y, direction.z, 0.0f));
    }
    else
        SetBuiltinVector("_WorldSpaceLightPos0", Vector4f(m_WorldPosition.x, m_WorldPosition.y, m_WorldPosition.z, 1.0f));
    Matrix4x4f lightMatrix;
    lightMatrix.SetIdentity();
    ComputeLightMatrix(m_WorldToLocalMatrix, lightMatrix);
    SetBuiltinMatrix("_LightMatrix0", lightMatrix);
    SetLightKeyword();
    SetLightColorAndTexture(multiplier);
}

void Light::Precalc()
{
    Object* cookie = m_Cookie.Get();
    switch (m_Type)
    {
    case kLightSpot:
    {
        int texture = cookie != nullptr ? cookie->GetInstanceID() : 0;
        // A spot light needs a texture for the shape of its cone, so without a cookie it falls
        // back to the one in the render settings, or to 0 if there is none.
        if (cookie == nullptr)
            if (RenderSettings* settings = GetRenderSettingsIfExists())
                if (Texture2D* spot = settings->GetSpotCookie())
                    texture = spot->GetInstanceID();
        m_LightTexture = texture;
        m_TextureMatrixKind = 0;
        m_KeywordMode = kLightKeywordSpot;
        break;
    }
    case kLightDirectional:
        m_LightTexture = cookie != nullptr ? cookie->GetInstanceID() : 0;
        // Kind 3 is the case in which ComputeLightMatrix writes nothing.
        m_TextureMatrixKind = cookie != nullptr ? 2 : 3;
        m_KeywordMode = cookie != nullptr ? kLightKeywordDirectionalCookie : kLightKeywordDirectional;
        break;
    case kLightPoint:
    {
        Texture2D* attenuation = cookie == nullptr ? GetAttenuationTexture() : nullptr;
        m_LightTexture = cookie != nullptr ? cookie->GetInstanceID() : (attenuation != nullptr ? attenuation->GetInstanceID() : 0);
        m_TextureMatrixKind = 1;
        m_KeywordMode = cookie != nullptr ? kLightKeywordPointCookie : kLightKeywordPoint;
        break;
    }
    // An area light keeps the texture, matrix kind and keyword it had.
    default:
        break;
    }
    const ColorRGBAf color = GammaToActiveColorSpace(m_Color);
    m_FinalColor = ColorRGBAf(color.r * m_Intensity, color.g * m_Intensity, color.b * m_Intensity, color.a * m_Intensity);
    // Half the angle in radians: 30 degrees gives 0.2618, a cotangent of 3.732 and an inverse
    // cosine of 1.035.
    const float half = m_SpotAngle * 0.5f / 360.0f * 2.0f * 3.14159265358979f;
    m_CotanHalfSpotAngle = std::cos(half) / std::sin(half);
    m_InvCosHalfSpotAngle = 1.0f / std::cos(half);
    // These stay last because the flare takes its colour from m_FinalColor, computed just above.
    UpdateHalo();
    UpdateFlare();
}
