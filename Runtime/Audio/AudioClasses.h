#pragma once
// Claims the audio classes' IDs (manager, clip, source, listener, filters, reverb zone) before the
// class table is built.
void RegisterAudioClasses();
