#pragma once

#include <string>

// The application's folders, as the scripting API's Application.dataPath, streamingAssetsPath,
// persistentDataPath and temporaryCachePath give them.
//
// On Linux the application bundle is the folder that holds the executable; the bundle's name is
// the executable's file name. The user folders follow the XDG base directories:
//   documents: $XDG_DATA_HOME/Korva/<name>   (default $HOME/.local/share/Korva/<name>)
//   caches:    $XDG_CACHE_HOME/Korva/<name>  (default $HOME/.cache/Korva/<name>)
// A relative or unset XDG variable falls back to the $HOME default; without $HOME the folders
// are "Documents" and "Caches" inside the bundle folder.

// The bundle folder, found on the first call and kept.
std::string GetBundlePath();
// The platform's user documents and caches folders (not created here).
std::string GetDocumentsPath();
std::string GetCachesPath();

// The data folder the player runs on (SetDataFolder), else JoinPath(bundle, "Data").
std::string GetDataFolder();
// The player's data folder when it is not the bundle's (the player's --data).
void SetDataFolder(const std::string& path);
// JoinPath(data folder, "Raw").
std::string GetStreamingAssetsFolder();
// The documents folder, created when missing; empty when it cannot be created.
std::string GetDocumentsFolder();
// The documents folder as scripts and plugins write to it: GetDocumentsFolder, else (it cannot be
// made) a folder of the run's own under $TMPDIR (or /tmp), made once, reported and removed at
// exit; empty only when that fails too.
std::string GetPersistentDataFolder();
// The caches folder, created when missing. When it cannot be, a folder of the run's own under
// $TMPDIR (or /tmp), made once, reported and removed at exit; empty only when that fails too.
std::string GetTemporaryCacheFolder();
