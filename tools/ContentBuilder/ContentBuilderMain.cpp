// korva-contentbuilder [--gles1] [--shaders <folder>]... <content folder> <output data folder> <assembly>...
// Builds the data folder from the content folder's scene files (README.md beside this file).
// --gles1: the player settings allow only OpenGL ES 1.x, so the player makes a 1.1 context.
// --shaders: a folder of shader files the content uses besides its own.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Shell/GLESContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "tools/ContentBuilder/ContentBuild.h"

int main(int argc, char** argv)
{
    const char* program = argv[0];
    bool targetGLES1 = false;
    std::vector<std::string> shaderFolders;
    for (;;)
    {
        const std::string option = argc > 1 ? argv[1] : "";
        if (option == "--gles1")
            targetGLES1 = true;
        else if (option == "--shaders" && argc > 2)
            shaderFolders.push_back(argv[2]), --argc, ++argv;
        else
            break;
        --argc, ++argv;
    }
    if (argc < 3)
    {
        fprintf(stderr, "usage: %s [--gles1] [--shaders <folder>]... <content folder> <output data folder> <assembly>...\n",
                program);
        return 2;
    }
    InitializeEngineRuntime();
    // Textures are made on a device: a headless OpenGL ES 2.0 context without a surface.
    std::unique_ptr<ShellGLESContext> context;
    if (ShellEGL::open(false))
        context = ShellGLESContext::create(2, nullptr);
    if (context == nullptr || !ShellGLESContext::setCurrentContext(context.get()))
    {
        fprintf(stderr, "%s: no OpenGL ES 2.0 context for the textures\n", program);
        return 1;
    }
    SetGfxDevice(CreateGfxDeviceForContext(2, 1, 1));
    CreatePersistentManager();
    InitializeEngine();
    InitializeEngineGraphics();

    ContentBuildOptions options;
    options.contentFolder = argv[1];
    options.outputFolder = argv[2];
    options.assemblyPaths.assign(argv + 3, argv + argc);
    options.builtinShaderFolder = KORVA_BUILTIN_SHADER_FOLDER;
    options.builtinFontFile = KORVA_BUILTIN_FONT_FILE;
    options.builtinSkinFolder = KORVA_BUILTIN_SKIN_FOLDER;
    options.targetGLES1 = targetGLES1;
    options.shaderFolders = shaderFolders;
    std::string error;
    const bool built = BuildContent(options, error);
    if (!built)
        fprintf(stderr, "%s: %s\n", program, error.c_str());
    // What the build made is freed as the player frees its objects at exit, so that a leak
    // report of a build names what was really lost.
    CleanupEngine();
    CleanupScriptingRuntime();
    DestroyPersistentManager();
    DestroyGfxDevice();
    ShellGLESContext::setCurrentContext(nullptr);
    context.reset();
    ShellEGL::close();
    return built ? 0 : 1;
}
