/*
 * Registers the audio components, assets and manager with the class system by handing over, for
 * each class ID, the function that registers the class. A new audio class needs its own line here.
 */
#include "Runtime/Audio/AudioClasses.h"

#include "Runtime/Audio/AudioBuiltinFilters.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/ClassRegistration.h"

void RegisterAudioClasses()
{
    RegisterClassCallbacks(AudioManager::kClassID, &AudioManager::RegisterClass);
    // The listener and the source also pass an InitializeClass function; the other classes have
    // only the registration step.
    RegisterClassCallbacks(AudioListener::kClassID, &AudioListener::RegisterClass, &AudioListener::InitializeClass);
    RegisterClassCallbacks(AudioSource::kClassID, &AudioSource::RegisterClass, &AudioSource::InitializeClass);
    RegisterClassCallbacks(AudioClip::kClassID, &AudioClip::RegisterClass);
    RegisterClassCallbacks(AudioReverbFilter::kClassID, &AudioReverbFilter::RegisterClass);
    RegisterClassCallbacks(AudioHighPassFilter::kClassID, &AudioHighPassFilter::RegisterClass);
    RegisterClassCallbacks(AudioChorusFilter::kClassID, &AudioChorusFilter::RegisterClass);
    RegisterClassCallbacks(AudioReverbZone::kClassID, &AudioReverbZone::RegisterClass);
    RegisterClassCallbacks(AudioEchoFilter::kClassID, &AudioEchoFilter::RegisterClass);
    RegisterClassCallbacks(AudioLowPassFilter::kClassID, &AudioLowPassFilter::RegisterClass);
    RegisterClassCallbacks(AudioDistortionFilter::kClassID, &AudioDistortionFilter::RegisterClass);
    // These base classes come last, after classes derived from them such as AudioHighPassFilter,
    // so the list must not be read as base first.
    RegisterClassCallbacks(AudioBehaviour::kClassID, &AudioBehaviour::RegisterClass);
    RegisterClassCallbacks(AudioFilter::kClassID, &AudioFilter::RegisterClass);
}
