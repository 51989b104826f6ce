#pragma once
// Shared by the web-stream and web-request tests: fixture files, member contents, waiting.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Member k of the Python fixtures: byte i is (i * (k + 3) + k) & 0xFF.
std::vector<uint8_t> PythonFixtureMember(int k, size_t size);
extern const char* const kPythonFixtureNames[3];
extern const size_t kPythonFixtureSizes[3];

// Runs the Python fixture writer into a new temporary folder; empty on failure.
std::string MakePythonFixtures();
std::vector<uint8_t> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Calls step until done answers true or about 20 s pass (a guard against a hang, not a timing
// check); true when done.
bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& step);
