/*
 * Starts the engine parts that GUI tests need, packs the built-in shaders into a temporary
 * resource file, runs the Python reference and reads pixels back. The two Ensure functions do
 * their work once per program. EnsureGUIRuntime() has to come first, since the shader file is
 * registered with the persistent manager whose existence it ensures.
 */
#include "Tests/Runtime/Camera/GUI/GUITestSupport.h"

#include <GLES2/gl2.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Filters/Misc/FontClasses.h"
#include "Runtime/Misc/BuiltinResources.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Support/ProcessRun.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// An unreadable file gives an empty string and no error.
std::string ReadFile(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

bool WriteBuiltinFile()
{
    std::string pattern = TemporaryPattern("korva-gui");
    if (mkdtemp(pattern.data()) == nullptr)
        return false;
    // Static, so the captureless exit handler can reach it. It is constructed before atexit() is
    // called, so the handler runs before the string is destroyed.
    static std::string folder;
    folder = pattern;
    atexit([] { DeleteRecursive(folder); });
    const std::string path = JoinPath(pattern, "builtin");
    struct ShaderFile
    {
        const char* file;
        int localIdentifier;
    };
    const ShaderFile shaders[] = {
        {"Internal-GUITexture.shader", 9002}, {"Internal-BlitCopy.shader", 66}, {"Internal-Halo.shader", 105},
        {"Internal-Flare.shader", 102}};
    SerializedFileWriter writer;
    std::vector<Object*> objects;
    bool ok = true;
    // A failure is noted and the loop goes on, so one run reports each bad shader and the objects
    // are still deleted below.
    for (const ShaderFile& entry : shaders)
    {
        Shader* shader = static_cast<Shader*>(Object::CreateInstanceOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        shader->ResetToDefaults();
        if (!shader->SetScript(ReadFile(std::string(KORVA_BUILTIN_SHADERS) + "/" + entry.file)))
            ADD_FAILURE() << entry.file << " does not parse", ok = false;
        if (!writer.AddObject(*shader, entry.localIdentifier))
            ADD_FAILURE() << entry.file << " not added", ok = false;
        objects.push_back(shader);
    }
    if (ok && !writer.WriteToFile(path))
        ADD_FAILURE() << "cannot write " << path, ok = false;
    for (Object* object : objects)
        DeleteObject(object);
    if (!ok)
        return false;
    // The remap has to come before Fill(), so that the resource path already leads to the new
    // file.
    GetPersistentManager().SetPathRemap(BuiltinResources::kResourcePath, path);
    GetBuiltinResources().Fill();
    return true;
}
}

void EnsureGUIRuntime()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    if (!IsPersistentManagerCreated())
        CreatePersistentManager();
    RegisterFontClasses();
    EnsureRenderingRuntime();
}

bool EnsureGUIBuiltinResources()
{
    // A failed attempt is remembered too and is not repeated for later tests.
    static const bool ready = WriteBuiltinFile();
    return ready;
}

std::vector<std::string> RunGUIReference(const std::string& arguments)
{
    const ProcessRun run =
        RunProcess("/usr/bin/python3 '" + std::string(KORVA_GUI_FIXTURES) + "/gui_reference.py' " + arguments);
    std::vector<std::string> lines;
    if (run.status != 0)
        return lines;
    std::istringstream stream(run.output);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::vector<UInt8> ReadPixels(int width, int height)
{
    std::vector<UInt8> pixels(size_t(width) * height * 4);
    // Rows of four-byte pixels need no padding at the default pack alignment, so the buffer size
    // is exact. The bottom row comes first.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
