#pragma once
// The manager table filled from the main data file and from the loaded levels. The main data
// file stores the global manager of slot k as its object k + 1.
#include <string>

class AwakeFromLoadQueue;

// The five managers start-up needs before the graphics device: slots 0, 1, 11, 6 and 12.
// error stays empty on success.
void PreloadGlobalManagers(std::string& error, const std::string& dataFile);
// Every global manager (slots 0 to 16): read from the file, or created with its defaults.
void PlayerLoadGlobalManagers(std::string& error, const std::string& dataFile);
// Fills every slot again from the loaded managers; a global slot without exactly one manager is
// named in error.
void CollectGlobalManagers(std::string& error);
// Enters the queue's objects and fills every slot again; a missing manager of a known class is
// created.
void LinkLevelGameManagers(AwakeFromLoadQueue& queue);
// Whether the slot's class is part of this build (registered with a factory).
bool IsManagerClassInBuild(int slot);
// Destroys every manager of a level slot.
void DestroyLevelManagers();
