#pragma once
// Small persistent settings under string keys. Stored in one file under the application's
// documents folder ("PlayerPrefs.txt"), rewritten atomically by Save. A damaged file is
// reported, renamed to "<file>.damaged" and the store starts empty.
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
// Writes the store; false (and logged) when the file could not be written.
bool Save();

// The file the store reads and writes; reloads from it. Empty: the default path.
void SetStorePath(const std::string& path);
}

// String entries "yes" / "no"; anything else reads as the default.
bool GetPlayerPrefBool(const std::string& key, bool defaultValue);
void SetPlayerPrefBool(const std::string& key, bool value);
