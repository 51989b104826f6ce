#pragma once
// The 27 reverb presets; a preset number of 27 or more means the component's own fields.
#include "Platform/AudioKit/KitReverb.h"

inline constexpr int kReverbPresetCount = 27;
// Presets 0..26; null for any other number.
const audiokit::ReverbProperties* GetReverbPreset(int preset);
