#pragma once
// A GLSL ES program of a shader pass: one text holds both stages (VERTEX and FRAGMENT blocks
// after a common part). Attributes sit at the device's fixed locations, uniforms become the
// pass's parameters, and each fog mode in use gets a variant patched from the same text.
#include <map>
#include <string>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/opengles20/GLES20Functions.h"
#include "Runtime/Math/Vector4.h"

class ChannelAssigns;
class PropertySheet;
class SubProgram;

// Values last sent per uniform location; GL is called only for a change.
class UniformCacheGLES20
{
public:
    // count components (1 to 4) of values.
    void SetVector(GLint location, const float* values, int count);
    void Clear() { m_Values.clear(); }

private:
    std::map<GLint, Vector4f> m_Values;
};

// The block named by "#ifdef <name>" up to its matching "#endif"; rest (when given) gets the
// text without the block. Empty when the block is missing or unclosed (rest unchanged).
std::string ExtractIfdefBlock(const std::string& name, const std::string& text, std::string* rest);
// The built-in parameter a GLSL built-in uniform stands for ("gl_ModelViewProjectionMatrix" is
// glstate_matrix_mvp), or null.
const char* GetGLSLBuiltinAlias(const char* name);
// Compiles one shader; on failure reports its log and the source (failure: a format taking the
// source) and answers 0.
GLuint CompileGLSLShader(GLenum type, const std::string& source, const char* failure);
// Binds every vertex attribute name the device feeds to its fixed location.
void BindGLSLAttributeLocations(GLuint program);
// Prints the info log of a shader (kind 1) or program (kind 2), with the source when given.
void ReportGLSLError(GLuint object, int kind, const char* source);
// Uniforms of a linked program into the parameter block; samplers take units 0, 1, 2 ... in
// discovery order. Answers the highest location of a single vector uniform.
int DiscoverGLSLUniforms(GLuint program, GpuProgramParameters& params, PropertyNamesSet* names);
// Sends the block's values from the sheet (vectors through the cache, matrices directly).
void ApplyGLSLValueParameters(GpuProgramParameters& params, const PropertySheet* sheet, UniformCacheGLES20& cache);

class GlslGpuProgramGLES20 : public GpuProgramGL
{
public:
    // text: what follows the "!!GLES" marker. Fills owner's parameters (one set per fog mode)
    // and channel bindings.
    GlslGpuProgramGLES20(SubProgram& owner, const char* text, PropertyNamesSet* names);
    ~GlslGpuProgramGLES20() override;

    // Makes the program of the device's fog mode current and sends its parameters; answers the
    // fog mode of the program used (0 without fog, -1 when there is no program).
    int ApplyGlslProgram(const PropertySheet* sheet);
    GpuProgramParameters& GetParameters(int fogMode);
    UniformCacheGLES20& GetUniformCache(int fogMode) { return m_UniformCaches[fogMode]; }
    GLuint GetGLProgram(int fogMode) const { return m_Programs[fogMode]; }
    const std::string& GetVertexSource() const { return m_VertexSource; }
    const std::string& GetFragmentSource() const { return m_SourceText; }
    // The fog variant for a mode, made on first use; 0 when it cannot be made.
    int GetFogProgramIndex(int fogMode);

private:
    bool CompileAndLink(int fogMode, const std::string& vertexSource, const std::string& fragmentSource);

    SubProgram& m_Owner;
    UniformCacheGLES20 m_UniformCaches[4];
    std::string m_VertexSource;
    GLuint m_VertexShaders[4] = {0, 0, 0, 0};
    GLuint m_FragmentShaders[4] = {0, 0, 0, 0};
    GLint m_FogColorLocations[4] = {-1, -1, -1, -1};
    GLint m_FogParamsLocations[4] = {-1, -1, -1, -1};
    bool m_FogFailed[4] = {false, false, false, false};
    unsigned m_ContextGeneration = 0;  // the device's context when the program was made
};
