/*
 * Keeps the ribbon's history in two parallel deques, positions and recording times, which must be
 * pushed and popped together. Transform messages raise a flag, the update turns it into points and
 * bounds, and drawing reads the points and refits the bounds. Settings and colours are serialized,
 * while the history, bounds and flags are runtime state.
 */
#pragma once
// Leaves a fading camera-facing ribbon behind a moving game object: its world position is
// recorded when it has moved far enough, points older than the trail's time drop off, and the
// trail can destroy its game object once it has died out.
#include <deque>

#include "Runtime/Filters/Mesh/LineBuilder.h"
#include "Runtime/Filters/Renderer/Renderer.h"

// The five colours stored as a "Gradient" of "m_Color[0]" .. "m_Color[4]".
struct TrailColors
{
    // Not owned; must point at five colours, which a reading transfer overwrites in place.
    ColorRGBA32* colors;
    static const char* GetTypeString() { return "Gradient"; }
    static constexpr bool kMightContainPPtr = false;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[5] = {"m_Color[0]", "m_Color[1]", "m_Color[2]", "m_Color[3]", "m_Color[4]"};
        for (int i = 0; i < 5; ++i)
            transfer.Transfer(colors[i], kNames[i]);
    }
};

class TrailRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(TrailRenderer, Renderer, 96)
    DECLARE_OBJECT_SERIALIZE()

public:
    TrailRenderer(MemLabelId label, ObjectCreationMode mode);
    static void InitializeClass();

    void ResetToDefaults() override;
    void UpdateRenderer() override;
    void UpdateTransformInfo() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    void TransformChangedTrail();

    float GetTime() const { return m_Time; }
    void SetTime(float time) { m_Time = time; }
    float GetStartWidth() const { return m_Parameters.startWidth; }
    void SetStartWidth(float width) { m_Parameters.startWidth = width; }
    float GetEndWidth() const { return m_Parameters.endWidth; }
    void SetEndWidth(float width) { m_Parameters.endWidth = width; }
    bool GetAutodestruct() const { return m_Autodestruct; }
    void SetAutodestruct(bool on) { m_Autodestruct = on; }
    void SetMinVertexDistance(float distance) { m_MinVertexDistance = distance; }
    // Gives access to the five stored colours themselves, so writes show in the next draw.
    ColorRGBA32* GetColors() { return m_Colors; }
    // Newest first.
    const std::deque<Vector3f>& GetPoints() const { return m_Points; }

private:
    // Raised by a transform change or a reset and cleared at the end of each update.
    bool m_Moved = false;
    bool m_HadTrail = false;
    std::deque<Vector3f> m_Points;
    // Entry i is the clock time at which m_Points[i] was recorded, not its expiry, so a changed
    // m_Time also applies to points already laid.
    std::deque<float> m_PointTimes;
    // World-space box, already widened by half the ribbon's larger width.
    Vector3f m_TrailBoundsMin = Vector3f(0, 0, 0);
    Vector3f m_TrailBoundsMax = Vector3f(0, 0, 0);
    ColorRGBA32 m_Colors[5];
    LineParameters m_Parameters;
    float m_Time = 0.0f;
    float m_MinVertexDistance = 0.0f;
    bool m_Autodestruct = false;
    // Stays set once the destruction is requested, so later updates do not request it again.
    bool m_DestroyScheduled = false;
};

template <class TransferFunction>
void TrailRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Time, "m_Time");
    transfer.Transfer(m_Parameters.startWidth, "m_StartWidth");
    transfer.Transfer(m_Parameters.endWidth, "m_EndWidth");
    TrailColors colors{m_Colors};
    transfer.Transfer(colors, "m_Colors");
    transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
    transfer.Transfer(m_Autodestruct, "m_Autodestruct");
    if constexpr (TransferFunction::IsReading())
    {
        // Forgets a ribbon that ended before this read. Otherwise, switching autodestruct on later
        // would destroy the object at the next update, before a new trail had formed.
        if (!m_Autodestruct)
            m_HadTrail = false;
    }
}
