#pragma once
// Builds a data folder from a content folder of scene files (the format is in README.md beside
// this file): "mainData" with the global managers and the first level, "level%d" for the others,
// "sharedassets%d.assets" with each level's assets, "resources.assets" with the Resources table's
// objects and "korva default resources", the built-in resource file.
#include <string>
#include <vector>

struct ContentBuildOptions
{
    std::string contentFolder;               // holds "project.json"
    std::string outputFolder;                // replaced as a whole, and only when the build succeeds
    std::vector<std::string> assemblyPaths;  // the built assemblies the project lists, by file name
    std::string builtinShaderFolder;         // the texts of the built-in shaders
    std::vector<std::string> shaderFolders;  // shader files besides the content folder's own
    std::string builtinFontFile;             // the face of the default font (a TrueType file)
    std::string builtinSkinFolder;           // the GUI skin's description and images; empty: none
    bool targetGLES1 = false;                // the player settings allow only OpenGL ES 1.x
};

// False with the reason ("Levels/Lane.scene: Lane/Pin 3: Rigidbody: m_Mas: no such field in
// Rigidbody"); the output folder is then as it was. The engine must be initialised and the
// scripting runtime not yet started: the build starts it on the copied assemblies.
bool BuildContent(const ContentBuildOptions& options, std::string& error);
