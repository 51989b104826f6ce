/*
 * Sets up what the content builder's tests stand on: a process-wide engine with a graphics device
 * and scripting, runs of the builder as a program of its own, and temporary folders to build from
 * and into.
 */
#include "Tests/Tools/ContentBuilder/ContentBuilderTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"
#include "Tests/Runtime/Scripting/ScriptingTestHost.h"
#include "Tests/Support/TemporaryFolder.h"

namespace fs = std::filesystem;

bool EnsureContentTestHost()
{
    // Both statics are set up once, and a failed start is remembered and returned again without
    // another attempt.
    static EGLTestContext context;
    static const bool started = [] {
        // Textures read back need a device.
        if (!context.Create(4, 4))
            return false;
        SetGfxDevice(CreateGfxDeviceForContext(2, 4, 4));
        // Constructed before the handler is registered, so at exit the handler runs before this
        // string is destroyed.
        static std::string dataFolder;
        // The host lives as long as the program: its data folder goes when the program ends.
        std::atexit([] {
            if (!dataFolder.empty())
                DeleteRecursive(dataFolder);
        });
        return StartScriptingTestHost({{KORVA_ENGINE_ASSEMBLY, "KorvaEngine.dll"},
                                       {KORVA_CONTENT_TEST_SCRIPTS, "ContentTestScripts.dll"}},
                                      dataFolder);
    }();
    return started;
}

ProcessRun RunContentBuilder(const std::string& contentFolder, const std::string& outputFolder)
{
    return RunProcess(std::string("'") + KORVA_CONTENT_BUILDER + "' '" + contentFolder + "' '" + outputFolder + "' '" +
                      KORVA_ENGINE_ASSEMBLY + "' '" + KORVA_CONTENT_TEST_SCRIPTS + "'");
}

TempFolder::TempFolder()
{
    // mkdtemp fills in the name within this buffer. On failure the path stays empty and the
    // destructor removes nothing.
    std::string pattern = TemporaryPattern("korva-content");
    m_Path = mkdtemp(pattern.data()) != nullptr ? pattern : "";
}

TempFolder::~TempFolder()
{
    // Takes the error in place of an exception, which must not leave a destructor.
    std::error_code ignored;
    if (!m_Path.empty())
        fs::remove_all(m_Path, ignored);
}

void TempFolder::Write(const std::string& relativePath, const std::string& text) const
{
    const fs::path path = fs::path(m_Path) / relativePath;
    // An ofstream makes no folders, so they come first.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}
