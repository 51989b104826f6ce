#pragma once
// Soft glowing discs around points: the Halo component, the HaloLayer class (no effect), and the
// scene's halo manager, which draws every halo as one batch at render queue 3000.
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/SerializeUtility.h"

class Material;

class Halo : public Behaviour
{
    REGISTER_DERIVED_CLASS(Halo, Behaviour, 122)
    DECLARE_OBJECT_SERIALIZE()

public:
    Halo(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    void JoinManager() override;
    void LeaveManager() override;
    // Writes position, colour, size and layer into the manager's record while registered.
    void UpdateHalo();

    ColorRGBA32 GetColor() const { return m_Color; }
    void SetColor(ColorRGBA32 color) { m_Color = color; }
    float GetSize() const { return m_Size; }
    void SetSize(float size) { m_Size = size; }
    int GetHandle() const { return m_Handle; }

private:
    ColorRGBA32 m_Color{128, 128, 128, 255};
    float m_Size = 5.0f;
    int m_Handle = 0;
};

class HaloLayer : public Behaviour
{
    REGISTER_DERIVED_CLASS(HaloLayer, Behaviour, 125)

public:
    HaloLayer(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
};

struct HaloRecord
{
    Vector3f position{0, 0, 0};
    ColorRGBA32 color{0, 0, 0, 255};
    float size = 1.0f;
    int id = 0;
    UInt32 layerMask = 1;
};

class HaloManager : public LevelGameManager, public Renderable
{
    REGISTER_DERIVED_CLASS(HaloManager, LevelGameManager, 127)

public:
    static constexpr int kMaxHalos = 3120;  // 21 vertices each stay within 16-bit indexing
    static constexpr int kVerticesPerHalo = 21;

    HaloManager(MemLabelId label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    ~HaloManager() override;

    void AwakeFromLoad(int awakeMode) override;
    void RenderRenderable(bool replacementShader) override;

    // Ids rise from 1; an id freed at the end of the list is given out again.
    int AddHalo();
    void UpdateHalo(int id, const Vector3f& position, ColorRGBA32 color, float size, UInt32 layerMask);
    void DeleteHalo(int id);
    const std::vector<HaloRecord>& GetHalos() const { return m_Halos; }

    // The triangle strip of the halos a camera sees (camera space), at most kMaxHalos of the
    // list; answers how many halos it wrote.
    int BuildVertices(const Matrix4x4f& worldToCamera, UInt32 cullingMask, GUIQuadVertex* out) const;

    // The material of the built-in halo shader; null without it.
    static Material* GetHaloMaterial();

private:
    std::vector<HaloRecord> m_Halos;
    bool m_Registered = false;
};

// Null when the scene has no halo manager.
HaloManager* GetHaloManagerIfExists();

template <class TransferFunction>
void Halo::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    UInt32 rgba = m_Color.GetUInt32();
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        transfer.BeginTransfer("m_Color", "ColorRGBA", reinterpret_cast<char*>(&m_Color), 2048);
        transfer.SetVersion(2);
        transfer.TransferWithTypeString(rgba, "rgba", "UInt32", 0);
        transfer.EndTransfer();
    }
    else
        transfer.Transfer(rgba, "m_Color", 2048);
    if constexpr (TransferFunction::IsReading())
        m_Color = ColorRGBA32::FromUInt32(rgba);
    transfer.Transfer(m_Size, "m_Size", 2048);
}
