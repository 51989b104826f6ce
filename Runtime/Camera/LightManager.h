#pragma once
// The registry of active lights: the main directional light, the lights culled for the camera
// being rendered, and the choice, per visible object, of its main light, additive per-pixel
// lights, up to four per-vertex lights and the rest folded into its spherical harmonics.
#include <vector>

#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/SphericalHarmonics.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

class Camera;
class Light;

struct ActiveLight
{
    Light* light = nullptr;
    bool insideShadowDistance = false;
    bool visible = false;
    float viewDepth = 0.0f;
    Vector3f boundsCenter;
    Vector3f boundsExtents;
};

struct ObjectLight
{
    Light* light = nullptr;
    float score = 0.0f;
    bool pixelAllowed = false;
};

// The lights of one object for the forward loop: a fixed header followed by the lights, the
// additive ones first. Kept in a byte buffer that moves when it grows: refer to it by offset.
struct ForwardLightsBlock
{
    float sh[kSHCoefficientCount];
    const Light* mainLight;
    int addLightCount;
    int vertexLightCount;
    float lastAddLightBlend;
    float lastVertexLightBlend;

    const Light* const* GetLights() const { return reinterpret_cast<const Light* const*>(this + 1); }
    int GetLightCount() const { return addLightCount + vertexLightCount; }
    size_t GetSize() const { return sizeof(ForwardLightsBlock) + sizeof(Light*) * size_t(GetLightCount()); }
};

class LightManager
{
public:
    LightManager();
    ~LightManager();
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;

    void AddLight(Light& light);
    void RemoveLight(Light& light);
    // A destroyed light that was still listed: it is no longer the main light.
    void ForgetLight(const Light* light);
    void UpdateMainLight(Light& light);
    void RecalculateMainLight();
    Light* GetMainLight() const { return m_MainLight; }
    const List<Light>& GetAllLights() const { return m_Lights; }

    // Culls the lights for a camera render: with useJob (deferred lighting) as one job of the
    // job scheduler, which WaitForActiveLights waits for; otherwise at once.
    void FindActiveLights(const ShadowCullData& data, bool useJob);
    void WaitForActiveLights();
    bool GetActiveLightsReady() const { return m_ResultsReady; }
    void EndCameraRender();
    const std::vector<ActiveLight>& GetActiveLights() const { return m_ActiveLights; }

    // Appends the lights reaching the object to temp, best first; returns their count.
    int FindObjectLights(const VisibleNode& node, UInt32 layerMask, std::vector<ObjectLight>& temp, bool lightmapped,
                         bool dualLightmaps) const;
    // Appends one block to blocks (a byte buffer).
    void FindForwardLights(const VisibleNode& node, bool isLightmapped, bool dualLightmaps, bool vertexLitOnly,
                           int pixelLightCount, bool noAddLights, const ColorRGBAf& ambient,
                           std::vector<UInt8>& blocks, std::vector<ObjectLight>& temp) const;
    // Appends the best n lights to out, n = min(their count, the device's lights, 8).
    void FindVertexLights(const VisibleNode& node, bool isLightmapped, std::vector<const Light*>& out,
                          std::vector<ObjectLight>& temp, bool dualLightmaps) const;

private:
    static int CullLightsJob(void* manager);
    void CullLights(std::vector<ActiveLight>& out) const;

    List<Light> m_Lights;
    std::vector<ActiveLight> m_ActiveLights;
    std::vector<ActiveLight> m_JobLights;   // written by the culling job, swapped in by the wait
    ShadowCullData m_CullData;              // the running cull's camera, copied for the job
    float m_CullFarClip = 0.0f;
    int m_CullingJob = -1;                  // job group of the running cull, -1 without
    bool m_ResultsReady = false;
    Light* m_MainLight = nullptr;
    float m_MainLightScore = 0.0f;
    bool m_CullingStarted = false;
};

// The choice behind FindForwardLights, from the object's lights sorted best first and the main
// light: the block appended to blocks.
// probeLit: the object is lit by light probes instead of baked lights; probeSH, when given, is added
// to its harmonics (not for vertex-lit-only objects).
void BuildForwardLightsBlock(const VisibleNode& node, const ObjectLight* sorted, int count, const Light* mainLight,
                             bool isLightmapped, bool vertexLitOnly, int pixelLightCount, bool noAddLights,
                             const ColorRGBAf& ambient, std::vector<UInt8>& blocks, bool probeLit = false,
                             const float* probeSH = nullptr);

class LightProbes;
class Renderer;
// The renderer component that takes its ambient light from the scene's probes, or null.
Renderer* ProbeLitRenderer(const VisibleNode& node, const LightProbes* probes);
// Where the renderer samples the probes: its anchor's position, else its bounds' centre.
Vector3f LightProbePosition(const Renderer& renderer, const VisibleNode& node);

LightManager& GetLightManager();
LightManager* GetLightManagerPtr();
void InitializeLightManager();
void CleanupLightManager();

// The forward base pass: spherical harmonics, the four vertex lights and the main light.
void SetupForwardBaseLights(const ForwardLightsBlock& block);
// The first min(count, device lights) lights into the device's fixed-function slots.
void SetupVertexLights(int count, const Light* const* lights);
// Sets the device scissor to a light's screen rectangle (fractions of the viewport).
void SetLightScissorRect(const Rectf& rect, const Rectf& viewport, bool noOffset);
void RestoreScissorRect(bool wasEnabled, const int rect[4]);
