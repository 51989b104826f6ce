#pragma once
// A GL program linked from a generated vertex and fragment shader, with the uniforms it reads.
// The shaders belong to the device's shader caches; the program to its program cache.
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/opengles20/GLES20Functions.h"
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"

class PropertySheet;

class FixedFunctionProgramGLES20
{
public:
    // Links the two shaders; the program is 0 (and the failure reported with both texts) when
    // either shader is 0 or linking fails.
    FixedFunctionProgramGLES20(GLuint vertexShader, GLuint fragmentShader, const std::string& vertexSource,
                               const std::string& fragmentSource);
    ~FixedFunctionProgramGLES20();
    FixedFunctionProgramGLES20(const FixedFunctionProgramGLES20&) = delete;
    FixedFunctionProgramGLES20& operator=(const FixedFunctionProgramGLES20&) = delete;

    // Makes the program current and sends its values from the sheet (and the built-ins).
    void ApplyFixedFunctionProgram(const PropertySheet* sheet);
    GLuint GetGLProgram() const { return m_Program; }
    // The context that held the program is gone: the destructor then deletes nothing.
    void AbandonGLProgram() { m_Program = 0; }
    GpuProgramParameters& GetParameters() { return m_Parameters; }
    UniformCacheGLES20& GetUniformCache() { return m_UniformCache; }

private:
    UniformCacheGLES20 m_UniformCache;
    GLuint m_Program = 0;
    GLuint m_VertexShader;
    GLuint m_FragmentShader;
    GpuProgramParameters m_Parameters;
};
