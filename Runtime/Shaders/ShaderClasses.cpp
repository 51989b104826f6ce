/*
 * Registers the callbacks of the shader and material classes under their class IDs; nothing is
 * created here.
 */
#include "Runtime/Shaders/ShaderClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Shaders/CGProgram.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

void RegisterShaderClasses()
{
    RegisterClassCallbacks(Material::kClassID, &Material::RegisterClass, &Material::InitializeClass);
    // The one class here with a cleanup callback: through it the error shader and the parser's
    // globals are freed at shutdown.
    RegisterClassCallbacks(Shader::kClassID, &Shader::RegisterClass, &Shader::InitializeClass, nullptr, &Shader::CleanupClass);
    RegisterClassCallbacks(ComputeShader::kClassID, &ComputeShader::RegisterClass);
    RegisterClassCallbacks(ScriptMapper::kClassID, &ScriptMapper::RegisterClass);
    RegisterClassCallbacks(CGProgram::kClassID, &CGProgram::RegisterClass);
}
