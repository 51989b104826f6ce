#pragma once
// Small persistent settings under string keys, usable from any thread. Stored in one file under
// the application's documents folder ("PlayerPrefs.txt"), rewritten atomically by Save. Bad
// entries are reported and skipped, the good ones kept, and a copy of the file is left as
// "<file>.damaged"; a file of another format is reported and renamed to that name. A file that
// exists but cannot be read is reported and never saved over. Temporaries an interrupted save
// left ("<file>.XXXXXX") are removed when the store is read.
#include <string>

namespace PlayerPrefs
{
bool SetInt(const std::string& key, int value);
bool SetFloat(const std::string& key, float value);
bool SetString(const std::string& key, const std::string& value);
// The stored value when it has the asked type, otherwise the default.
int GetInt(const std::string& key, int defaultValue = 0);
float GetFloat(const std::string& key, float defaultValue = 0.0f);
std::string GetString(const std::string& key, const std::string& defaultValue = std::string());
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
// Writes the store; false when the file could not be written, logged once while the saves go
// on failing.
bool Save();

// The file the store reads and writes; reloads from it. Empty: the default path.
void SetStorePath(const std::string& path);
}

