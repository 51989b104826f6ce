#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"

#include <string>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
void UseProgram(GLuint program)
{
    if (IsGfxDeviceCreated())
        static_cast<GfxDeviceGLES20&>(GetGfxDevice()).UseGLProgram(program);
    else
        gGL.glUseProgram(program);
}
}

FixedFunctionProgramGLES20::FixedFunctionProgramGLES20(GLuint vertexShader, GLuint fragmentShader,
                                                       const std::string& vertexSource,
                                                       const std::string& fragmentSource)
    : m_VertexShader(vertexShader), m_FragmentShader(fragmentShader)
{
    GLint linked = 0;
    GLuint program = 0;
    if (vertexShader != 0 && fragmentShader != 0)
    {
        program = gGL.glCreateProgram();
        BindGLSLAttributeLocations(program);
        gGL.glAttachShader(program, vertexShader);
        gGL.glAttachShader(program, fragmentShader);
        gGL.glLinkProgram(program);
        gGL.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    }
    if (linked == 0)
    {
        if (program != 0)
        {
            ReportGLSLError(program, 2, nullptr);
            gGL.glDeleteProgram(program);
        }
        // Reported once: the key keeps this program and its draws are skipped.
        ErrorString(FormatString("GLES20: failed to link fixed function program:\n%s\n%s", vertexSource.c_str(),
                                 fragmentSource.c_str()));
        return;
    }
    m_Program = program;
    UseProgram(program);
    for (int unit = 0; unit < 8; ++unit)
    {
        const GLint location = gGL.glGetUniformLocation(program, FormatString("u_sampler%d", unit).c_str());
        if (location >= 0)
            gGL.glUniform1i(location, unit);
    }
    GLint count = 0;
    gGL.glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint index = 0; index < count; ++index)
    {
        char name[256] = {};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        gGL.glGetActiveUniform(program, GLuint(index), sizeof(name), &length, &size, &type, name);
        const GLint location = gGL.glGetUniformLocation(program, name);
        const char* alias = GetGLSLBuiltinAlias(name);
        const char* paramName = alias != nullptr ? alias : name;
        switch (type)
        {
            case GL_FLOAT: m_Parameters.AddVectorParam(location, paramName, 1, nullptr); break;
            case GL_FLOAT_VEC2: m_Parameters.AddVectorParam(location, paramName, 2, nullptr); break;
            case GL_FLOAT_VEC3: m_Parameters.AddVectorParam(location, paramName, 3, nullptr); break;
            case GL_FLOAT_VEC4: m_Parameters.AddVectorParam(location, paramName, 4, nullptr); break;
            case GL_FLOAT_MAT3: m_Parameters.AddMatrixParam(location, paramName, 3, 3, nullptr); break;
            case GL_FLOAT_MAT4: m_Parameters.AddMatrixParam(location, paramName, 4, 4, nullptr); break;
            default: break; // samplers are fixed above
        }
    }
    m_Parameters.MakeReady();
}

FixedFunctionProgramGLES20::~FixedFunctionProgramGLES20()
{
    if (m_Program == 0)
        return;
    if (IsGfxDeviceCreated())
        static_cast<GfxDeviceGLES20&>(GetGfxDevice()).ForgetGLProgram(m_Program);
    gGL.glDeleteProgram(m_Program);
}

void FixedFunctionProgramGLES20::ApplyFixedFunctionProgram(const PropertySheet* sheet)
{
    UseProgram(m_Program);
    ApplyGLSLValueParameters(m_Parameters, sheet, m_UniformCache);
}
