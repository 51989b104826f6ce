#pragma once
// What the content builder's tests share: the engine with the scripting runtime on the test
// scripts (started once per process), and runs of the builder program.
#include <string>

#include "Tests/Support/ProcessRun.h"

// Starts the engine host once; false when it could not start.
bool EnsureContentTestHost();

// Runs korva-contentbuilder on the content folder into the output folder, with the engine and
// test-script assemblies.
ProcessRun RunContentBuilder(const std::string& contentFolder, const std::string& outputFolder);

// A temporary folder, removed with everything in it.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return m_Path; }
    // Writes the text to a file below the folder, making its folders.
    void Write(const std::string& relativePath, const std::string& text) const;

private:
    std::string m_Path;
};
