/*
 * Feeds the kit's listener from a transform and places the game object's filters on the shared
 * mix. JoinManager links the listener into the manager's list; the manager then calls Update and
 * FixedUpdate, of which just one moves the ear, depending on m_VelocityUpdateMode. ApplyFilters
 * can be repeated at will and runs on joining, when a component is added and after the audio
 * system is reloaded.
 */
#include "Runtime/Audio/AudioListener.h"

#include <cmath>

#include "Platform/AudioKit/KitSystem.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(AudioBehaviour, true)
IMPLEMENT_OBJECT_SERIALIZE(AudioBehaviour)
IMPLEMENT_CLASS(AudioListener, false)
IMPLEMENT_OBJECT_SERIALIZE(AudioListener)

namespace
{
// A vector too short to divide by gives zero rather than infinities or NaN.
Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length < 0.00001f ? Vector3f(0.0f, 0.0f, 0.0f) : v / length;
}
}  // namespace

AudioListener::AudioListener(MemLabelId label, ObjectCreationMode mode) : AudioBehaviour(label, mode), m_Node(this)
{
}

AudioListener::~AudioListener()
{
    m_Node.RemoveFromList();
}

void AudioListener::InitializeClass()
{
    // A component added later may be a filter, so the whole set is applied again.
    RegisterMessageCallback(kClassID, kOnDidAddComponent, [](Object* receiver, int, MessageData&) {
        static_cast<AudioListener*>(receiver)->ApplyFilters();
    }, 0);
}

void AudioListener::JoinManager()
{
    // Starting from the current position keeps the first velocity from spanning the distance moved
    // while disabled.
    m_LastPosition = (*GetGameObject().GetTransformPtr()).GetPosition();
    if (AudioManager* manager = GetAudioManagerIfExists())
    {
        manager->AddAudioListener(*this);
        ApplyFilters();
    }
}

void AudioListener::LeaveManager()
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->RemoveAudioListener(*this);
    m_Node.RemoveFromList();
}

void AudioListener::Update()
{
    // Mode 0 means undecided; the first update of either kind settles it, and the answer is kept
    // even if the hierarchy changes later.
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == 2)
        Update3DAttributes(GetTimeManager().GetInvDeltaTime());
}

void AudioListener::FixedUpdate()
{
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObject());
    // Mode 1 moves the ear in the fixed step and mode 2 in the frame update, so a position change
    // is measured once.
    if (m_VelocityUpdateMode == 1)
        Update3DAttributes(GetTimeManager().GetInvDeltaTime());
}

void AudioListener::Update3DAttributes(float inverseDeltaTime)
{
    const Transform& transform = (*GetGameObject().GetTransformPtr());
    const Vector3f position = transform.GetPosition();
    // A move of 0.1 units in a 0.02 second step is multiplied by 50 and gives 5 units per second.
    const Vector3f velocity = (position - m_LastPosition) * inverseDeltaTime;
    const Vector3f up = NormalizedOrZero(transform.TransformDirection(Vector3f(0.0f, 1.0f, 0.0f)));
    const Vector3f forward = NormalizedOrZero(transform.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)));
    GetAudioManager().UpdateListenerAttributes(position, velocity, up, forward);
    m_LastPosition = position;
}

void AudioListener::ApplyFilters()
{
    AudioManager* manager = GetAudioManagerIfExists();
    if (manager == nullptr || manager->GetChannelGroup_FX_IgnoreVolume() == nullptr)
        return;
    GameObject& gameObject = GetGameObject();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component& component = gameObject.GetComponentAtIndex(i);
        audiokit::DSP* dsp = nullptr;
        if (AudioFilter* filter = DynamicCastToAudioFilter(&component))
            dsp = filter->GetDSP();
        // Script components can supply a unit as well; those without one leave dsp null and are
        // skipped.
        if (dsp == nullptr && Object::IsDerivedFromClassID(component.GetClassID(), MonoBehaviour::kClassID))
            dsp = static_cast<MonoBehaviour&>(component).GetOrCreateAudioFilterDSP();
        if (dsp == nullptr)
            continue;
        // The unit is taken off wherever it was first, so running this again does not chain it
        // twice.
        CheckFMODError(dsp->remove(), GetInstanceID());
        CheckFMODError(manager->GetChannelGroup_FX_IgnoreVolume()->addDSP(dsp), GetInstanceID());
    }
}

void AudioListener::ReleaseFilters()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    // Only built-in filters are released here; AudioManager::CloseFMOD cleans up the script
    // filters itself.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        if (AudioFilter* filter = DynamicCastToAudioFilter(&gameObject->GetComponentAtIndex(i)))
            filter->Cleanup();
}
