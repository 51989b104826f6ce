/*
 * Parses shader texts and keeps each in two forms: the parsed shader, stored by name for fallbacks
 * and property lookups, and a Shader object that materials refer to. Load passes the built-in
 * table through AddShader entry by entry, and a text can fall back on the ones added before it.
 * MaterialFields turns a short material description into the layout of the serialized fields,
 * checking each property against the parsed shader. A shader therefore has to be added before a
 * material that names it is translated.
 */
#include "tools/ContentBuilder/MaterialImport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/FacetryParser.h"
#include "External/facetry/Library/ShaderParser.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Shader.h"

using nlohmann::json;

namespace
{
// OpenGL ES 2.0: the device the builder parses on.
constexpr int kParseRendererKind = 8;

// Fallbacks found among the shaders parsed so far, for the parse in progress.
const std::map<std::string, std::unique_ptr<IntShader>>* gParsedForFallbacks = nullptr;

// Serves as the engine's dependency hook while AddShader parses. It finds only shaders added
// earlier, so a fallback has to come before its users. The map keeps ownership of the result.
IntShader* ResolveParsedShader(const std::string& name, ShaderDependencies&, bool)
{
    if (gParsedForFallbacks == nullptr)
        return nullptr;
    auto found = gParsedForFallbacks->find(name);
    return found != gParsedForFallbacks->end() ? found->second.get() : nullptr;
}

// For size 2, [1, 2] passes, while [1, 2, 3] and [1, "2"] do not.
bool IsNumberArray(const json& value, size_t size)
{
    if (!value.is_array() || value.size() != size)
        return false;
    for (const json& element : value)
    {
        if (!element.is_number())
            return false;
    }
    return true;
}
}

// Table order is parse order, so moving a shader ahead of its fallback leaves that fallback
// unresolved. Names must be unique because AddShader refuses a repeated one, and identifiers
// because the instance ID is derived from them.
const std::vector<BuiltinShaderEntry>& GetBuiltinShaderEntries()
{
    // Static storage keeps the entries at fixed addresses, which matters because AddShader stores
    // pointers to them.
    static const std::vector<BuiltinShaderEntry> kEntries = {
        {"VertexLit.shader", "VertexLit", 20001},
        {"Diffuse.shader", "Diffuse", 20002},
        {"Transparent-VertexLit.shader", "Transparent/VertexLit", 20003},
        {"Transparent-Diffuse.shader", "Transparent/Diffuse", 20004},
        {"Unlit-Texture.shader", "Unlit/Texture", 20005},
        {"Unlit-Transparent.shader", "Unlit/Transparent", 20006},
        {"Particle-AlphaBlended.shader", "Particles/Alpha Blended", 20007},
        {"Particle-Additive.shader", "Particles/Additive", 20008},
        {"TerrainEngine-Splatmap-AddPass.shader", "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", 20009},
        {"Nature-Terrain-Diffuse.shader", "Nature/Terrain/Diffuse", 20010},
        {"TerrainEngine-Details-BillboardWavingDoublePass.shader", "Hidden/TerrainEngine/Details/BillboardWavingDoublePass", 20011},
        {"TerrainEngine-Details-Vertexlit.shader", "Hidden/TerrainEngine/Details/Vertexlit", 20012},
        {"TerrainEngine-Details-WavingDoublePass.shader", "Hidden/TerrainEngine/Details/WavingDoublePass", 20013},
        {"TerrainEngine-BillboardTree.shader", "Hidden/TerrainEngine/BillboardTree", 20014},
        {"Nature-SoftOcclusion-Rendertex.shader", "Hidden/Nature/Soft Occlusion Rendertex", 20015},
        {"Nature-SoftOcclusion.shader", "Nature/Soft Occlusion", 20016},
        // These are in the engine's table of built-in resources under their file names.
        {"Shadow-ScreenBlur.shader", "Hidden/Shadow-ScreenBlur", 60},
        {"Shadow-ScreenBlurRotated.shader", "Hidden/Shadow-ScreenBlurRotated", 67},
        {"Internal-GUITextureClip.shader", "Hidden/Internal-GUITextureClip", 9000},
        {"Internal-GUITextureClipText.shader", "Hidden/Internal-GUITextureClipText", 9001},
        {"Internal-GUITexture.shader", "Hidden/Internal-GUITexture", 9002},
        {"Internal-GUITextureBlit.shader", "Hidden/Internal-GUITextureBlit", 9003},
        {"Internal-BlitCopy.shader", "Hidden/BlitCopy", 66},
        {"Internal-Halo.shader", "Hidden/Internal-Halo", 105},
        {"Font.shader", "GUI/Text Shader", 10101},
        {"Internal-Flare.shader", "Hidden/Internal-Flare", 102},
        {"Camera-DepthTexture.shader", "Hidden/Camera-DepthTexture", 61},
        {"Camera-DepthNormalTexture.shader", "Hidden/Camera-DepthNormalTexture", 62},
        {"Internal-PrePassLighting.shader", "Hidden/Internal-PrePassLighting", 63},
        {"Internal-PrePassCollectShadows.shader", "Hidden/Internal-PrePassCollectShadows", 64},
        {"Internal-CombineDepthNormals.shader", "Hidden/Internal-CombineDepthNormals", 65},
    };
    return kEntries;
}

// Defaulted where IntShader is a complete type, which the unique_ptrs in m_Parsed need in order to
// delete what they own.
BuiltinShaderLibrary::BuiltinShaderLibrary() = default;
BuiltinShaderLibrary::~BuiltinShaderLibrary() = default;

// Parses one text, settles its name, then creates the Shader object. The entry's address is kept,
// so the entry must outlive the library. declaredName is filled in before the checks, from the
// syntax tree if there is one.
bool BuiltinShaderLibrary::AddShader(const BuiltinShaderEntry& entry, const std::string& source, const std::string& path,
                                     const std::string& filePathName, std::string& declaredName, std::string& error)
{
    InitializeFacetryGlobals();
    // The hook is shared by the whole engine. The previous one is saved here and put back straight
    // after the parse, ahead of the first return.
    IntShader* (*const savedHook)(const std::string&, ShaderDependencies&, bool) = IntShader::s_ResolveShaderDependency;
    IntShader::s_ResolveShaderDependency = &ResolveParsedShader;
    gParsedForFallbacks = &m_Parsed;
    ShaderDependencies dependencies;
    ShaderErrors errors;
    Facetry::ParserShader* tree = nullptr;
    IntShader* parsed = ParseShader(source.data(), source.size(), dependencies, true, &tree, errors, kParseRendererKind);
    declaredName = tree != nullptr ? tree->name : std::string();
    delete tree;
    gParsedForFallbacks = nullptr;
    IntShader::s_ResolveShaderDependency = savedHook;
    // A shader that comes with errors is refused too, so it may have to be freed here; deleting a
    // null pointer does nothing.
    if (parsed == nullptr || HasShaderErrors(errors))
    {
        delete parsed;
        error = "the shader " + path + " does not parse" + (errors.empty() ? std::string() : ": " + errors.begin()->message);
        return false;
    }
    // The entry's name wins over the one in the text, which counts only when the entry has none.
    // The result is the key in m_Parsed and so must be neither empty nor taken.
    const std::string name = entry.shaderName != nullptr ? std::string(entry.shaderName) : declaredName;
    if (name.empty() || m_Parsed.count(name) != 0)
    {
        delete parsed;
        error = "the shader " + path + (name.empty() ? " declares no name" : " is named \"" + name + "\" like another shader");
        return false;
    }
    // From here on the map owns the parsed shader, and later parses can find it as a fallback.
    m_Parsed[name].reset(parsed);

    // A content shader has no place in the built-in resource file: the builder places it.
    const int instanceID =
        entry.localIdentifier != 0 ? GetPersistentManager().GetInstanceIDFromPathAndFileID(filePathName, entry.localIdentifier) : 0;
    Shader* shader = static_cast<Shader*>(Object::CreateInstanceOfClass(Shader::kClassID, instanceID, kMemBaseObject, kCreateObjectDefault));
    shader->ResetToDefaults();
    shader->SetName(name.c_str());
    shader->AssignScriptText(source);
    m_Shaders.push_back({&entry, shader});
    return true;
}

// Stops at the first shader that cannot be read or added. Those added before it stay in the
// library.
bool BuiltinShaderLibrary::Load(const std::string& folder, const std::string& filePathName, std::string& error)
{
    for (const BuiltinShaderEntry& entry : GetBuiltinShaderEntries())
    {
        const std::filesystem::path path = std::filesystem::path(folder) / entry.fileName;
        std::ifstream stream(path, std::ios::binary);
        std::stringstream text;
        text << stream.rdbuf();
        // Copying through rdbuf() leaves the state of the stream itself alone, so this test
        // catches a file that did not open.
        if (!stream.good() && !stream.eof())
        {
            error = "the built-in shader " + path.string() + " cannot be read";
            return false;
        }
        std::string declaredName;
        if (!AddShader(entry, text.str(), "built-in " + path.string(), filePathName, declaredName, error))
            return false;
    }
    return true;
}

Shader* BuiltinShaderLibrary::Find(const std::string& shaderName) const
{
    for (const auto& [entry, shader] : m_Shaders)
    {
        if (shaderName == entry->shaderName)
            return shader;
    }
    return nullptr;
}

// Produces input for ApplyFields. m_Shader is set before the properties are checked, so after a
// false return `fields` may be half filled and should not be applied.
bool BuiltinShaderLibrary::MaterialFields(const json& spec, json& fields, std::string& error) const
{
    if (!spec.contains("shader") || !spec["shader"].is_string())
    {
        error = "a material needs \"shader\", a shader's name";
        return false;
    }
    const std::string shaderName = spec["shader"].get<std::string>();
    // Both forms are needed: the object supplies the instance ID for the reference, the parsed
    // shader the declared properties.
    Shader* shader = Find(shaderName);
    auto parsed = m_Parsed.find(shaderName);
    if (shader == nullptr || parsed == m_Parsed.end())
    {
        error = "shader: no built-in shader named \"" + shaderName + "\" (nor a content shader of that name)";
        return false;
    }
    fields["m_Shader"] = {{"$instance", shader->GetInstanceID()}};
    const json& properties = spec.value("properties", json::object());
    if (!properties.is_object())
    {
        error = "\"properties\" must map property names to values";
        return false;
    }
    const PropertySheet* declared = parsed->second->GetProperties();
    json floats = json::array(), colors = json::array(), textures = json::array();
    for (const auto& [name, value] : properties.items())
    {
        const FastPropertyName id(name.c_str());
        const std::string where = "properties: " + name + ": ";
        // Refuses a misspelt property instead of saving a value under a name that the shader does
        // not declare. A shader without a property sheet accepts none.
        if (declared == nullptr ||
            (declared->GetFloat(id) == nullptr && declared->GetVector(id) == nullptr && declared->GetTexEnv(id) == nullptr))
        {
            error = where + "the shader " + shaderName + " has no such property";
            return false;
        }
        const json key = {{"name", name}};
        // The shader's declaration, not the JSON value, picks the list: texture first, then
        // vector, and float for what is left.
        if (declared->GetTexEnv(id) != nullptr)
        {
            if (!value.is_object() || !value.contains("texture"))
            {
                error = where + "a texture is {\"texture\": reference, \"scale\": [x, y], \"offset\": [x, y]}";
                return false;
            }
            // Scale and offset need defaults here because ApplyFields writes zero for fields
            // missing in an array element, and a zero scale would reduce the texture to a single
            // point. The texture reference is passed on unchecked, for the resolver to judge.
            json texEnv = {{"m_Texture", value["texture"]}, {"m_Scale", json::array({1, 1})}, {"m_Offset", json::array({0, 0})}};
            for (const auto& [partName, part] : value.items())
            {
                if (partName == "texture")
                    continue;
                if ((partName != "scale" && partName != "offset") || !IsNumberArray(part, 2))
                {
                    error = where + "\"" + partName + "\": a texture takes \"scale\" and \"offset\", each two numbers";
                    return false;
                }
                texEnv[partName == "scale" ? "m_Scale" : "m_Offset"] = part;
            }
            textures.push_back({{"first", key}, {"second", texEnv}});
        }
        else if (declared->GetVector(id) != nullptr)
        {
            if (!IsNumberArray(value, 4))
            {
                error = where + "a colour or vector is four numbers";
                return false;
            }
            // The four numbers stay an array, which the field writer assigns to the structure's
            // fields by position.
            colors.push_back({{"first", key}, {"second", value}});
        }
        else
        {
            if (!value.is_number())
            {
                error = where + "a float is a number";
                return false;
            }
            floats.push_back({{"first", key}, {"second", value}});
        }
    }
    // Each list is written even when empty and replaces the material's old list whole, so a
    // property not named in the description loses its saved value.
    fields["m_SavedProperties"] = {{"m_TexEnvs", textures}, {"m_Floats", floats}, {"m_Colors", colors}};
    return true;
}
