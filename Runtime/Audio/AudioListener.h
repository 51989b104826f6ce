#pragma once
// The ear of the scene: while active and enabled it hands its position, velocity and orientation
// to the kit's listener and puts the filters of its game object onto the mix.
#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Math/Vector3.h"

class AudioListener : public AudioBehaviour
{
    REGISTER_DERIVED_CLASS(AudioListener, AudioBehaviour, 81)
    DECLARE_OBJECT_SERIALIZE()

public:
    AudioListener(MemLabelId label, ObjectCreationMode mode);
    ~AudioListener() override;
    static void InitializeClass();

    void Update() override;
    void FixedUpdate() override;
    void JoinManager() override;
    void LeaveManager() override;

    void ApplyFilters();
    void ReleaseFilters();
    const Vector3f& GetPosition() const { return m_LastPosition; }
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    void SetVelocityUpdateMode(int mode) { m_VelocityUpdateMode = mode; }
    AudioListenerNode& GetListNode() { return m_Node; }

private:
    void Update3DAttributes(float inverseDeltaTime);
    Vector3f m_LastPosition = Vector3f(0.0f, 0.0f, 0.0f);
    int m_VelocityUpdateMode = 0;
    AudioListenerNode m_Node;
};

template <class TransferFunction>
void AudioListener::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
