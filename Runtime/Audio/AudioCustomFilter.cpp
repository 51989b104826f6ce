/*
 * Runs a script's audio callback as a custom kit unit. Init creates the unit and stores this
 * object in it as user data; when the kit calls ReadCallback for a block, that copies the samples
 * into a managed array from the manager's pool, invokes the owner's method and copies the result
 * out. Creation needs a live kit system, so GetOrCreateDSP tries again whenever the unit is
 * missing. Cleanup may run repeatedly and leaves the object ready for another Init.
 */
#include "Runtime/Audio/AudioCustomFilter.h"

#include <cstring>

#include "Platform/AudioKit/KitSystem.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/ScriptBufferPool.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Threads/Thread.h"

AudioCustomFilter::AudioCustomFilter(MonoBehaviour* owner) : m_Owner(owner)
{
    Init();
}

AudioCustomFilter::~AudioCustomFilter()
{
    Cleanup();
}

void AudioCustomFilter::Init()
{
    if (m_DSP == nullptr)
    {
        AudioManager* manager = GetAudioManagerIfExists();
        if (manager == nullptr || manager->GetFMODSystem() == nullptr)
            return;
        audiokit::DSPDescription description;
        std::strncpy(description.name, "OnAudioFilterRead", sizeof(description.name) - 1);
        description.read = &ReadCallback;
        description.userData = this;
        audiokit::DSP* dsp = nullptr;
        if (!CheckFMODError(manager->GetFMODSystem()->createDSP(&description, &dsp)))
            return;
        m_DSP = dsp;
        // A new unit stays bypassed until other code lifts it, as AudioManager::ReloadFMOD does
        // from the owner's enabled state.
        m_DSP->setBypass(true);
    }
    m_Domain = mono_get_root_domain() != nullptr ? mono_domain_get() : nullptr;
}

audiokit::DSP* AudioCustomFilter::GetOrCreateDSP()
{
    if (m_DSP == nullptr)
        Init();
    return m_DSP;
}

void AudioCustomFilter::Cleanup()
{
    if (m_DSP == nullptr)
        return;
    // The source is stopped while the unit still exists, as its playback may run through it.
    if (m_PlayingSource != nullptr)
        m_PlayingSource->Stop(true);
    CheckFMODError(m_DSP->release());
    m_DSP = nullptr;
}

audiokit::Result AudioCustomFilter::ReadCallback(audiokit::DSPState* state, float* inBuffer, float* outBuffer, unsigned length, int inChannels,
                                                 int)
{
    void* userData = nullptr;
    state->instance->getUserData(&userData);
    AudioCustomFilter* filter = static_cast<AudioCustomFilter*>(userData);
    if (filter == nullptr || filter->m_Owner == nullptr || !filter->m_Owner->GetEnabled())
        return audiokit::kOK;
    AudioManager* manager = GetAudioManagerIfExists();
    if (manager == nullptr)
        return audiokit::kOK;
    bool attached = false;
    // Off the main thread, managed code can run only once the thread is attached to the domain
    // that Init stored; without a domain the block is left alone.
    if (!CurrentThreadIsMainThread())
    {
        if (filter->m_Domain == nullptr || AttachThreadToScripting(filter->m_Domain) == ThreadID())
            return audiokit::kOK;
        attached = true;
    }
    // Samples are interleaved, so 1024 frames of 2 channels need 2048 floats.
    const int count = int(length) * inChannels;
    MonoArray* array = manager->GetScriptBufferPool().GetFilterArray(count);
    if (array != nullptr)
    {
        float* elements = reinterpret_cast<float*>(mono_array_addr_with_size(array, 4, 0));
        std::memcpy(elements, inBuffer, sizeof(float) * size_t(count));
        MonoObject* wrapper = GetManagedWrapper(filter->m_Owner);
        ScriptingMethod* method = filter->m_Owner->GetAudioFilterReadMethod();
        if (wrapper != nullptr && method != nullptr)
        {
            ScriptingInvocation invocation(method);
            invocation.target = wrapper;
            invocation.logContext = filter->m_Owner;
            invocation.arguments.AddArray(array);
            invocation.arguments.AddInt(inChannels);
            invocation.Invoke();
            // The script edits the array in place; if it throws, its half-finished samples do not
            // reach outBuffer.
            if (invocation.exception == nullptr)
                std::memcpy(outBuffer, elements, sizeof(float) * size_t(count));
        }
    }
    // Undoes only an attachment made by this call; the main thread keeps its own.
    if (attached)
        ReleaseThreadScriptingAttachment();
    return audiokit::kOK;
}
