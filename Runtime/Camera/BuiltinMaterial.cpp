/*
 * Looks the material up by its cached instance ID and, when that finds none, creates one from the
 * built-in shader and stores its ID, so a destroyed material is made anew.
 */
#include "Runtime/Camera/BuiltinMaterial.h"

#include "Runtime/Misc/BuiltinResources.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

Material* GetBuiltinShaderMaterial(const char* shaderFile, int& materialID)
{
    if (Material* material = PPtr<Material>::FromInstanceID(materialID).Get())
        return material;
    Shader* shader = static_cast<Shader*>(GetBuiltinResources().GetResource(Shader::kClassID, shaderFile));
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(*shader, 13);
    materialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}
