#pragma once

#include <string>
#include <vector>

// Path strings are "/"-separated. A path is absolute when it begins with "/"; every relative
// path the engine opens is taken relative to the engine's current directory below.

bool IsAbsolutePath(const std::string& path);
// The path itself when absolute, else the current directory joined with it.
std::string PathToAbsolutePath(const std::string& path);
// a and b with exactly one "/" between them; either side empty gives the other.
std::string JoinPath(const std::string& a, const std::string& b);
std::string AppendPathExtension(const std::string& path, const std::string& extension);
// The text after the last "." of the last component; empty when that component has none.
std::string GetPathExtension(const std::string& path);
std::string RemovePathExtension(const std::string& path);
std::string GetLastPathComponent(const std::string& path);
// The text before the last "/", empty when there is none.
std::string RemoveLastPathComponent(const std::string& path);
// True when path begins with folder (ASCII case ignored) and the match ends at a component boundary.
bool PathStartsWithFolder(const std::string& path, const std::string& folder);
// The script loader's path to the file system; paths are already native here.
std::string ToFileSystemPath(const std::string& path);
// The non-empty pieces of text between separator characters, in order.
std::vector<std::string> SplitString(const char* text, size_t length, char separator);

// The engine's current directory: empty at start, set during start-up only.
const std::string& GetCurrentDirectoryString();
void SetCurrentDirectoryString(const std::string& path);
// Called at engine shutdown.
void ClearCurrentDirectory();
