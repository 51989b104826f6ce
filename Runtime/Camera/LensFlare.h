#pragma once
// A lens flare placed in the world by its game object (LensFlare), and the camera component that
// makes a camera draw flares (FlareLayer). Both register with the flare manager while active
// and enabled.
#include "Runtime/Camera/BitField.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/PPtr.h"

class LensFlare : public Behaviour
{
    REGISTER_DERIVED_CLASS(LensFlare, Behaviour, 123)
    DECLARE_OBJECT_SERIALIZE()

public:
    LensFlare(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    void JoinManager() override;
    void LeaveManager() override;
    // Copies the component's state into its flare entry while registered.
    void UpdateFlare();

    Flare* GetFlare() const { return m_Flare.Get(); }
    void SetFlare(Flare* flare);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    float GetBrightness() const { return m_Brightness; }
    void SetBrightness(float brightness);
    UInt32 GetIgnoreLayers() const { return m_IgnoreLayers.m_Bits; }
    void SetIgnoreLayers(UInt32 layers) { m_IgnoreLayers.m_Bits = layers; }
    bool GetDirectional() const { return m_Directional; }
    void SetDirectional(bool directional) { m_Directional = directional; }
    int GetHandle() const { return m_Handle; }

private:
    PPtr<Flare> m_Flare;
    ColorRGBAf m_Color{1, 1, 1, 0};
    float m_Brightness = 1.0f;
    BitField m_IgnoreLayers{6};  // layers 1 and 2
    int m_Handle = -1;
    bool m_Directional = false;
};

class FlareLayer : public Behaviour
{
    REGISTER_DERIVED_CLASS(FlareLayer, Behaviour, 124)

public:
    FlareLayer(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void JoinManager() override;
    void LeaveManager() override;

private:
    int m_Camera = 0;  // the camera whose fades it holds, while joined
};

template <class TransferFunction>
void LensFlare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Flare, "m_Flare", 2048);
    transfer.Transfer(m_Color, "m_Color", 2048);
    transfer.Transfer(m_Brightness, "m_Brightness");
    transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
    transfer.Transfer(m_Directional, "m_Directional");
    transfer.Align();
}
