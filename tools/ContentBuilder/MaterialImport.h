#pragma once
// The engine's built-in shaders as the builder writes them into the built-in resource file, and
// materials authored by shader name and properties.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Runtime/Serialize/SerializeUtility.h"

class IntShader;
class Shader;

struct BuiltinShaderEntry
{
    const char* fileName;    // in the built-in shader folder, and its built-in resource name; null
                             // for a content shader, which has no built-in resource name
    const char* shaderName;  // the name its text declares, as materials and Shader.Find give it
    SInt32 localIdentifier;  // in the built-in resource file; 0 for a content shader
};
// Each shader's fallback comes before it.
const std::vector<BuiltinShaderEntry>& GetBuiltinShaderEntries();

// The built-in shaders read from their folder, with their texts parsed on the current device
// so that materials can be checked against the properties they declare.
class BuiltinShaderLibrary
{
public:
    BuiltinShaderLibrary();
    ~BuiltinShaderLibrary();

    // Makes one Shader object per entry, with the instance ID the persistent manager gives its
    // place in the file of that path name; false with the reason when a text is missing or does
    // not parse.
    bool Load(const std::string& folder, const std::string& filePathName, std::string& error);
    // The content's own shader files (ShaderImport.cpp): every ".shader" file below the folders,
    // in path order, each a shader of the name its text declares, listed after the built-in ones
    // and found by materials like them; false with the reason when a text does not parse or its
    // name is taken. They have no file of their own: the builder places them in the main data.
    bool LoadContentShaders(const std::vector<std::string>& folders, std::string& error);
    const std::vector<std::pair<const BuiltinShaderEntry*, Shader*>>& GetShaders() const { return m_Shaders; }
    // By the name its text declares; null when there is none.
    Shader* Find(const std::string& shaderName) const;

    // The fields of a material ("m_Shader" and "m_SavedProperties") from "shader" (a built-in
    // shader's name) and "properties": a number for a float or range, four numbers for a colour
    // or vector, {"texture": reference, "scale": [x, y], "offset": [x, y]} for a texture; every
    // name must be one the shader declares, with a value of its kind.
    bool MaterialFields(const nlohmann::json& spec, nlohmann::json& fields, std::string& error) const;

private:
    // Parses one shader's text and makes its Shader object; the entry's name is the one the text
    // must declare (null: whatever it declares, returned in declaredName).
    bool AddShader(const BuiltinShaderEntry& entry, const std::string& source, const std::string& path,
                   const std::string& filePathName, std::string& declaredName, std::string& error);

    std::vector<std::pair<const BuiltinShaderEntry*, Shader*>> m_Shaders;
    // The content shaders' entries and the shader names they point at; deques keep them in place.
    std::deque<BuiltinShaderEntry> m_ContentEntries;
    std::deque<std::string> m_ContentNames;
    std::map<std::string, std::unique_ptr<IntShader>> m_Parsed;  // by shader name
};
