#pragma once
// Loading, replacing and unloading levels, and the record of the loaded one.
#include <string>
#include <vector>

class AwakeFromLoadQueue;
class Object;

// Which level is loaded; one for the process.
struct LoadedLevelRecord
{
    int levelIndex = -1;          // in the build settings; -1 before the first load and for bundle levels
    bool fromAssetBundle = false;
    std::string levelName;        // of a level from an asset bundle
    std::string pendingName;      // set when such a level is resolved, moved to levelName when it loads
    std::vector<int> dontDestroyOnLoad;  // instance IDs marked to survive level loads
};
LoadedLevelRecord& GetLoadedLevelRecord();
void ResetLoadedLevelRecord(int levelIndex);

// Start-up: the level managers and objects of "mainData", loaded through the preload queue.
void PlayerLoadFirstLevel();

// The files of a level by name (index -1) or by index; false (reported) when the build has no
// such level.
bool GetLevelFileNames(std::string& name, int levelIndex, std::string& dataFile, std::string& sharedAssetsFile,
                       int& foundIndex);
// A level file from a loaded asset bundle ("BuildPlayer-<name>").
bool IsBundleLevelLoaded(const std::string& name);

// Replaces the current level with the queue's objects (loaded from path).
void LoadLevel(int levelIndex, const std::string& path, AwakeFromLoadQueue& queue);
// Adds the queue's objects to the current level; the level managers stay.
void LoadLevelAdditive(const std::string& path, AwakeFromLoadQueue& queue);
// Reloads the level managers and objects of the main data file.
void LoadMainDataLevel(AwakeFromLoadQueue& queue);
// Destroys the level's game objects (those without DontSave) and the level managers.
void UnloadLevel();
// The clean-up and resets after a level was replaced.
void PostLevelLoad();

// Null adds 0, which no object matches.
void MarkDontDestroyOnLoad(Object* object);
int GetLoadedLevel();
std::string GetLoadedLevelName();
int GetLevelCount();
bool IsLoadingLevel();
void PlayerSleepBriefly();
