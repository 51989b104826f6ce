#pragma once
// The process's lens flares: one entry per active flare (lens-flare components and lights with a
// flare asset) and, per camera with a flare layer, a fade per entry that rises while the flare
// is in view and unoccluded and falls otherwise. Cameras draw the flares after their scene.
#include <map>
#include <vector>

#include "Runtime/BaseClasses/BaseTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

class Camera;
class Material;

struct FlareEntry
{
    ColorRGBAf color;
    Vector3f position{0, 0, 0};  // world position, or the forward direction of a directional flare
    int flare = 0;               // instance ID of the Flare asset
    UInt32 layerMask = ~0u;
    UInt32 ignoreLayers = ~0u;
    float brightness = 0.0f;
    bool directional = false;
    bool used = true;
};

class FlareManager
{
public:
    // Reuses the first free entry, else appends one; every camera's fade for it starts at 0.
    int AddFlare();
    void UpdateFlare(int handle, const Vector3f& position, int flare, bool directional, float brightness,
                     const ColorRGBAf& color, UInt32 layerMask, UInt32 ignoreLayers);
    // Frees the entry for reuse; its data stays until the next AddFlare takes it.
    void DeleteFlare(int handle);

    // By the camera's instance ID: a flare layer may outlive its camera.
    void AddCamera(int camera);
    void RemoveCamera(int camera);

    // Moves the camera's fades towards what it sees of each flare this frame.
    void UpdateFades(const Camera& camera);
    // Draws every faded-in flare for the render manager's current camera.
    void RenderFlares();

    const std::vector<FlareEntry>& GetEntries() const { return m_Entries; }
    // The camera's fades, or null when it has no flare layer.
    const std::vector<float>* GetFades(const Camera& camera) const;

    // The material of the built-in flare shader, made on first use; null without the shader.
    static Material* GetFlareMaterial();

private:
    std::vector<FlareEntry> m_Entries;
    std::map<int, std::vector<float>> m_Fades;  // by camera instance ID
};

// Made on first use, lives for the process.
FlareManager& GetFlareManager();
