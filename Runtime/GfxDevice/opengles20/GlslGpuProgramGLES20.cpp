/*
 * Builds and applies the GL programs of one shader text, with a slot per fog mode in each array of
 * four. The constructor splits the text, has CompileAndLink build slot 0 and lets
 * DiscoverGLSLUniforms turn its uniforms into parameters. ApplyGlslProgram asks GetFogProgramIndex
 * for a slot, which is patched and linked on first use from the stored sources, then sends values
 * through that slot's own uniform cache. Slot 0 must have linked first, because the variants take
 * their sources and attribute locations from it.
 */
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/Program.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/GLSLFogPatch.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// One row ties a GLSL attribute name to a GL location and to the mesh channel that feeds it.
// CompileAndLink looks the name up as plain text in the vertex source.
struct AttributeBinding
{
    const char* name;
    int location; // -1: none (its use always fails)
    int channel;  // -1: no channel feeds it
    // The target given to ChannelAssigns::Bind together with channel; not read when channel is -1.
    int input;
};

// Texture coordinate n sits at location 3 + n. With a limit of 8 attributes the last usable row is
// _glesMultiTexCoord4 at 7, and a shader naming _glesMultiTexCoord5 at 8 is refused. Rows with
// channel -1 still get their location but bind no mesh data.
const AttributeBinding kAttributes[12] = {
    {"_glesVertex", 0, kShaderChannelVertex, kVertexInputPosition},
    {"_glesColor", 1, kShaderChannelColor, kVertexInputColor},
    {"_glesNormal", 2, kShaderChannelNormal, kVertexInputNormal},
    {"_gles_unused__", -1, -1, kVertexInputTexCoord},
    {"_glesMultiTexCoord0", 3, kShaderChannelTexCoord0, kVertexInputTexCoord0},
    {"_glesMultiTexCoord1", 4, kShaderChannelTexCoord1, kVertexInputTexCoord0 + 1},
    {"_glesMultiTexCoord2", 5, -1, kVertexInputTexCoord0 + 2},
    {"_glesMultiTexCoord3", 6, -1, kVertexInputTexCoord0 + 3},
    {"_glesMultiTexCoord4", 7, -1, kVertexInputTexCoord0 + 4},
    {"_glesMultiTexCoord5", 8, -1, kVertexInputTexCoord0 + 5},
    {"_glesMultiTexCoord6", 9, -1, kVertexInputTexCoord0 + 6},
    {"_glesMultiTexCoord7", 10, -1, kVertexInputTexCoord0 + 7},
};

struct BuiltinAlias
{
    std::string glslName;
    std::string builtinName;
};

// Built on the first call and left unchanged afterwards, which matters because GetGLSLBuiltinAlias
// hands out pointers into these strings.
const std::vector<BuiltinAlias>& BuiltinAliases()
{
    static const std::vector<BuiltinAlias> aliases = [] {
        std::vector<BuiltinAlias> table = {
            {"gl_ProjectionMatrix", "glstate_matrix_projection"},
            {"gl_NormalMatrix", "_glesNormalMatrix"},
            {"gl_ModelViewProjectionMatrix", "glstate_matrix_mvp"},
            {"gl_ModelViewMatrixTranspose", "glstate_matrix_transpose_modelview0"},
            {"gl_ModelViewMatrixInverseTranspose", "glstate_matrix_invtrans_modelview0"},
            {"gl_ModelViewMatrix", "glstate_matrix_modelview0"},
        };
        for (int i = 0; i < 8; ++i)
            table.push_back({"gl_TextureMatrix" + std::to_string(i), "glstate_matrix_texture" + std::to_string(i)});
        // The second column is a format taking the light index: light 2 with "diffuse" maps
        // _glesLightSource[2].diffuse to korva_LightColor2.
        const char* const members[4][2] = {{"diffuse", "korva_LightColor%d"},
                                           {"position", "korva_LightPosition%d"},
                                           {"spotDirection", "glstate_light%d_spotDirection"},
                                           {"atten", "korva_LightAtten%d"}};
        for (const auto& member : members)
        {
            for (int light = 0; light < 4; ++light)
                table.push_back({FormatString("_glesLightSource[%d].%s", light, member[0]),
                                 FormatString(member[1], light)});
        }
        table.push_back({"_glesLightModel.ambient", "glstate_lightmodel_ambient"});
        return table;
    }();
    return aliases;
}

// Null until the graphics device has been created, so helpers that may run earlier need a path
// without it.
GfxDeviceGLES20* Device()
{
    return IsGfxDeviceCreated() ? static_cast<GfxDeviceGLES20*>(&GetGfxDevice()) : nullptr;
}

// Goes through the device when there is one, so that it learns of the change instead of GL being
// switched behind its back.
void UseProgram(GLuint program)
{
    if (GfxDeviceGLES20* device = Device())
        device->UseGLProgram(program);
    else
        gGL.glUseProgram(program);
}

// Counts plain text matches, including those inside comments or longer words. The search moves on
// by one character, so overlapping matches count too.
int CountOccurrences(const std::string& text, const char* what)
{
    int count = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++count;
    return count;
}

// The fragment text with the precision statement after its leading preprocessor lines.
std::string WithPrecision(const std::string& source)
{
    size_t pos = 0;
    // GLSL ES wants #version first and #extension ahead of other tokens, so the precision line
    // cannot simply go at the top. The scan passes white space and whole # lines and stops at
    // anything else: in "#extension X : enable\nvoid main()" the insertion point is just before
    // "void". A comment also stops it.
    while (pos < source.size())
    {
        const char c = source[pos];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
            ++pos;
        else if (c == '#')
        {
            while (pos < source.size() && source[pos] != '\n')
                ++pos;
        }
        else
            break;
    }
    // A software rasteriser computes mediump in emulated half floats, several times the cost of
    // its native single precision (about a third of the sample bundle's frame on llvmpipe).
    const char* precision = gGraphicsCaps.isAdrenoGPU || gGraphicsCaps.isSoftwareRasterizer ? "precision highp float;\n"
                                                                                            : "precision mediump float;\n";
    return source.substr(0, pos) + precision + source.substr(pos);
}
}

GLuint CompileGLSLShader(GLenum type, const std::string& source, const char* failure)
{
    GLuint shader = gGL.glCreateShader(type);
    const char* text = source.c_str();
    // The null length array tells GL to read the text up to its terminating zero.
    gGL.glShaderSource(shader, 1, &text, nullptr);
    gGL.glCompileShader(shader);
    GLint compiled = 0;
    gGL.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == 0)
    {
        // The log has to be read before the shader is deleted. ReportGLSLError prints nothing for
        // an empty log, so the failure text with the source is printed separately in either case.
        ReportGLSLError(shader, 1, text);
        ConsolePrintf(failure, text);
        ErrorString(FormatString(failure, text));
        gGL.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Locations bound here count only from the program's next link. Rows outside the attribute limit
// are passed over without an error, unlike in CompileAndLink, and testing for -1 first keeps it
// from becoming a huge unsigned index.
void BindGLSLAttributeLocations(GLuint program)
{
    for (const AttributeBinding& attribute : kAttributes)
    {
        if (attribute.location >= 0 && attribute.location < gGraphicsCaps.maxVertexAttribs)
            gGL.glBindAttribLocation(program, GLuint(attribute.location), attribute.name);
    }
}

// Text helpers ----------------------------------------------------------------------------------

std::string ExtractIfdefBlock(const std::string& name, const std::string& text, std::string* rest)
{
    // The search is textual and takes the first match, so the directive must be written with
    // exactly one space.
    const std::string directive = "#ifdef " + name;
    const size_t start = text.find(directive);
    if (start == std::string::npos)
        return std::string();
    const size_t blockStart = start + directive.size();
    size_t scan = blockStart;
    int depth = 1;
    size_t endif = std::string::npos;
    // Each pass compares the next #endif with the next "#if", which also matches #ifdef and
    // #ifndef. In "#ifdef VERTEX a #if B b #endif c #endif" depth goes 1, 2, 1, 0, and endif ends
    // on the second #endif. Running out of #endif means the block is unclosed, and rest has not
    // been touched by then.
    while (depth > 0)
    {
        endif = text.find("#endif", scan);
        if (endif == std::string::npos)
            return std::string();
        const size_t nestedIf = text.find("#if", scan);
        if (nestedIf != std::string::npos && nestedIf < endif)
        {
            ++depth;
            scan = nestedIf + 3;
        }
        else
        {
            --depth;
            scan = endif + 6;
        }
    }
    // The block starts right behind the name and so keeps the line break there. A block with no
    // lines in it is therefore still not an empty string, which callers use to tell it from an
    // absent one.
    std::string block = text.substr(blockStart, endif - blockStart);
    if (rest != nullptr)
    {
        // Seven characters are "#endif" plus the line break after it. The limit matters when the
        // text ends right at #endif, since substr throws for a start beyond the size.
        const size_t after = std::min(endif + 7, text.size());
        *rest = text.substr(0, start) + text.substr(after);
    }
    return block;
}

// Needs an exact match of the whole name. The pointer belongs to the static table, so callers
// don't free it.
const char* GetGLSLBuiltinAlias(const char* name)
{
    for (const BuiltinAlias& alias : BuiltinAliases())
    {
        if (alias.glslName == name)
            return alias.builtinName.c_str();
    }
    return nullptr;
}

void ReportGLSLError(GLuint object, int kind, const char* source)
{
    if (kind != 1 && kind != 2)
    {
        ErrorString("Unknown error type");
        return;
    }
    // GL cuts a longer log to this size and still terminates it.
    std::vector<char> log(4096, '\0');
    GLsizei length = 0;
    if (kind == 1)
        gGL.glGetShaderInfoLog(object, GLsizei(log.size()), &length, log.data());
    else
        gGL.glGetProgramInfoLog(object, GLsizei(log.size()), &length, log.data());
    if (length <= 0)
        return;
    if (source != nullptr)
        ConsolePrintf("-------- GLSL source: \n%s", source);
    ConsolePrintf("-------- GLSL error: %s\n\n", log.data());
}

int DiscoverGLSLUniforms(GLuint program, GpuProgramParameters& params, PropertyNamesSet* names)
{
    // The program has to be current because glUniform1i below writes to the current program. It
    // stays current on return.
    UseProgram(program);
    GLint count = 0;
    gGL.glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    int highestVectorLocation = -1;
    for (GLint index = 0; index < count; ++index)
    {
        char rawName[1024] = {};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        gGL.glGetActiveUniform(program, GLuint(index), sizeof(rawName), &length, &size, &type, rawName);
        std::string name(rawName);
        // ApplyGlslProgram sends these two from the device's fog settings through stored
        // locations, so they must not become sheet parameters.
        if (name == "_korva_FogParams" || name == "_korva_FogColor")
            continue;
        const char* alias = GetGLSLBuiltinAlias(name.c_str());
        // A built-in without an alias has no parameter that could feed it.
        if (alias == nullptr && name.compare(0, 3, "gl_") == 0)
            continue;
        const GLint location = gGL.glGetUniformLocation(program, name.c_str());

        // Drivers may report an array as "_Bones[0]". The suffix marks an array even when size is
        // 1, and the length test demands at least one character before it.
        const bool endsWithZero = name.size() >= 4 && name.compare(name.size() - 3, 3, "[0]") == 0;
        const bool isArray = size > 1 || endsWithZero;
        // A uniform array of 120 elements is registered as 0 to 98; the remaining elements get no
        // parameter.
        if (size > 99)
        {
            ErrorString("GLSL: array sizes larger than 99 not supported");
            size = 99;
        }
        const std::string baseName = endsWithZero ? name.substr(0, name.size() - 3) : name;

        int vectorColumns = 0, matrixSize = 0, textureDimension = 0;
        switch (type)
        {
            case GL_FLOAT: vectorColumns = 1; break;
            case GL_FLOAT_VEC2: vectorColumns = 2; break;
            case GL_FLOAT_VEC3: vectorColumns = 3; break;
            case GL_FLOAT_VEC4: vectorColumns = 4; break;
            case GL_FLOAT_MAT3: matrixSize = 3; break;
            case GL_FLOAT_MAT4: matrixSize = 4; break;
            case GL_SAMPLER_2D:
            case 0x8B62: textureDimension = kTexDim2D; break;
            case GL_SAMPLER_CUBE: textureDimension = kTexDimCUBE; break;
            // This continues the outer loop, so types not listed, such as integers, booleans and
            // 2x2 matrices, get no parameter.
            default: continue;
        }

        if (textureDimension != 0)
        {
            // The count of samplers found so far is the next unit, which keeps units dense. The
            // program remembers the sampler's unit, so setting it once here is enough, and
            // ApplyGlslProgram relies on the same numbering when it uses the list position as the
            // unit.
            const int unit = int(params.GetTextureParams().size());
            gGL.glUniform1i(location, unit);
            params.AddTextureParam(unit, unit, alias != nullptr ? alias : baseName.c_str(), textureDimension, names);
            continue;
        }
        const int elements = isArray ? std::max(size, 1) : 1;
        for (int element = 0; element < elements; ++element)
        {
            std::string paramName = alias != nullptr ? std::string(alias) : baseName;
            GLint elementLocation = location;
            if (isArray)
            {
                // ES 2.0 does not promise consecutive locations for array elements, so each is
                // asked for by name. Element 2 of "_Bones" is looked up as "_Bones[2]" and stored
                // as parameter "_Bones2"; an alias is not used for arrays.
                elementLocation = gGL.glGetUniformLocation(program, (baseName + "[" + std::to_string(element) + "]").c_str());
                paramName = baseName + std::to_string(element);
            }
            if (vectorColumns != 0)
            {
                params.AddVectorParam(elementLocation, paramName.c_str(), vectorColumns, names);
                // Only vectors outside arrays count towards the result, which stays -1 when there
                // are none.
                if (!isArray)
                    highestVectorLocation = std::max(highestVectorLocation, int(elementLocation));
            }
            else
                params.AddMatrixParam(elementLocation, paramName.c_str(), matrixSize, matrixSize, names);
        }
    }
    params.MakeReady();
    return highestVectorLocation;
}

// The program that owns the location must be current, and one cache must serve one program only,
// because GL keeps uniform values per program. Negative locations and counts outside 1 to 4 are
// ignored.
void UniformCacheGLES20::SetVector(GLint location, const float* values, int count)
{
    if (location < 0 || count < 1 || count > 4)
        return;
    // A new entry says nothing about what GL holds, so inserted forces the first send even if the
    // values happen to match.
    auto [it, inserted] = m_Values.try_emplace(location);
    float* cached = it->second.GetPtr();
    // The comparison is by bits over count components: 0.0 after -0.0 is sent again, while an
    // identical NaN is not.
    if (!inserted && std::memcmp(cached, values, size_t(count) * sizeof(float)) == 0)
        return;
    std::copy(values, values + count, cached);
    switch (count)
    {
        case 1: gGL.glUniform1fv(location, 1, values); break;
        case 2: gGL.glUniform2fv(location, 1, values); break;
        case 3: gGL.glUniform3fv(location, 1, values); break;
        default: gGL.glUniform4fv(location, 1, values); break;
    }
}

// Writes to the current program, so the caller must have made current the one these parameters
// were discovered from.
void ApplyGLSLValueParameters(GpuProgramParameters& params, const PropertySheet* sheet, UniformCacheGLES20& cache)
{
    for (const GpuProgramParameters::ValueParameter& param : params.GetValueParams())
    {
        // A single row is a scalar or vector: one column is looked up as a float property, more as
        // a vector property. Everything else takes the matrix path, which sends on every call.
        if (param.arraySize == 1 && param.rowCount == 1)
        {
            const float* value = param.colCount == 1 ? FindFloatProperty(sheet, param.name)
                                                     : FindVectorProperty(sheet, param.name);
            cache.SetVector(param.location, value, param.colCount);
            continue;
        }
        const float* matrix = FindMatrixProperty(sheet, param.name, 16, nullptr);
        if (param.rowCount == 3)
        {
            // Takes the first three entries of the first three groups of four, leaving out indices
            // 3, 7, 11 and 12 to 15. The order stays column by column, as GL_FALSE for transpose
            // requires; ES 2.0 accepts no other value there.
            const float upperLeft[9] = {matrix[0], matrix[1], matrix[2], matrix[4], matrix[5],
                                        matrix[6], matrix[8], matrix[9], matrix[10]};
            gGL.glUniformMatrix3fv(param.location, 1, GL_FALSE, upperLeft);
        }
        else
            gGL.glUniformMatrix4fv(param.location, 1, GL_FALSE, matrix);
    }
}

// The program ---------------------------------------------------------------------------------

GlslGpuProgramGLES20::GlslGpuProgramGLES20(SubProgram& owner, const char* text, PropertyNamesSet* names)
    : m_Owner(owner)
{
    // Lets the destructor tell whether the GL names still belong to the current context.
    if (const GfxDeviceGLES20* device = Device())
        m_ContextGeneration = device->GetContextGeneration();
    m_Kind = kGpuProgramGLSLES;
    owner.ResizeParameters(true);
    // Slot 0 then stays 0, and ApplyGlslProgram answers -1.
    if (text == nullptr || text[0] == '\0')
        return;
    m_Programs[0] = gGL.glCreateProgram();
    std::string rest;
    const std::string vertexBlock = ExtractIfdefBlock("VERTEX", text, &rest);
    std::string common;
    // Both being empty means that no VERTEX block was found, as rest is written only on success.
    // The whole text then goes on to the FRAGMENT search, and the same test below makes it common
    // to both stages.
    if (vertexBlock.empty() && rest.empty())
        rest = text;
    const std::string fragmentBlock = ExtractIfdefBlock("FRAGMENT", rest, &common);
    if (fragmentBlock.empty() && common.empty())
        common = rest;
    // For "A\n#ifdef VERTEX\nV\n#endif\n#ifdef FRAGMENT\nF\n#endif\n" common is "A\n", the vertex
    // source "A\n\nV\n" and the fragment source "A\n\nF\n".
    const std::string vertexSource = common + vertexBlock;
    const std::string fragmentSource = common + fragmentBlock;

    if (!CompileAndLink(0, vertexSource, fragmentSource))
    {
        m_NotSupported = true;
        if (m_VertexShaders[0] == 0 || m_FragmentShaders[0] == 0)
            return; // the compile failure is reported
        ReportGLSLError(m_Programs[0], 2, nullptr);
        char source[16384];
        for (GLuint shader : {m_VertexShaders[0], m_FragmentShaders[0]})
        {
            if (shader == 0)
                continue;
            GLsizei length = 0;
            // GL cuts a source longer than the buffer, so the console may show only its beginning;
            // the error string below carries the full texts.
            gGL.glGetShaderSource(shader, sizeof(source), &length, source);
            ConsolePrintf(shader == m_VertexShaders[0] ? "Vertex Shader:\n%s\n" : "Fragment Shader:\n%s\n", source);
        }
        // Reported once, here; the program is never drawn with.
        ErrorString(FormatString("GLES20: failed to link GLSL program:\n%s\n%s", vertexSource.c_str(),
                                 fragmentSource.c_str()));
        return;
    }
    // Stored only after a successful link: an empty m_SourceText is what stops GetFogProgramIndex
    // from building variants of a failed program. The fragment text is kept without its precision
    // line because CompileAndLink adds one at each build.
    m_VertexSource = vertexSource;
    m_SourceText = fragmentSource;
    GpuProgramParameters& params = GetParameters(0);
    DiscoverGLSLUniforms(m_Programs[0], params, names);
    // The program has linked, but its samplers would need units beyond the limit, so
    // ApplyGlslProgram will refuse it.
    if (int(params.GetTextureParams().size()) > gGraphicsCaps.maxTexUnits)
        m_NotSupported = true;
}

GlslGpuProgramGLES20::~GlslGpuProgramGLES20()
{
    // A shader destroyed while its pass is bound must not leave the next draw reading this program.
    if (GfxDeviceGLES20* device = Device())
        device->ForgetGLSLProgram(this);
    // Names of a lost context are not deleted: the new one may have given them out again.
    if (const GfxDeviceGLES20* device = Device(); device != nullptr && device->GetContextGeneration() != m_ContextGeneration)
        return;
    // Zero marks a slot with nothing to delete. After a successful link the shader slots are
    // already zero; they are still filled when slot 0 failed to link.
    for (int mode = 0; mode < 4; ++mode)
    {
        if (m_VertexShaders[mode] != 0)
            gGL.glDeleteShader(m_VertexShaders[mode]);
        if (m_FragmentShaders[mode] != 0)
            gGL.glDeleteShader(m_FragmentShaders[mode]);
        if (m_Programs[mode] != 0)
        {
            // Done before the deletion, since GL may hand the same name to a later program.
            if (GfxDeviceGLES20* device = Device())
                device->ForgetGLProgram(m_Programs[mode]);
            gGL.glDeleteProgram(m_Programs[mode]);
        }
    }
}

GpuProgramParameters& GlslGpuProgramGLES20::GetParameters(int fogMode)
{
    return m_Owner.GetParameters(fogMode);
}

// Expects a created program in the slot. All attribute locations must be bound before the link, as
// later bindings would not affect it. On false the shader slots are left as they are, so the
// caller can report and clean up.
bool GlslGpuProgramGLES20::CompileAndLink(int fogMode, const std::string& vertexSource,
                                          const std::string& fragmentSource)
{
    const GLuint program = m_Programs[fogMode];
    ChannelAssigns& channels = m_Owner.GetChannels();
    if (fogMode == 0)
    {
        // Channels are bound only for mode 0, because the variants share the owner's one set.
        for (const AttributeBinding& attribute : kAttributes)
        {
            if (vertexSource.find(attribute.name) == std::string::npos)
                continue;
            if (attribute.location < 0 || attribute.location >= gGraphicsCaps.maxVertexAttribs)
            {
                ErrorString("Shader uses too many vertex attributes for this platform");
                return false;
            }
            gGL.glBindAttribLocation(program, GLuint(attribute.location), attribute.name);
            if (attribute.channel >= 0)
                channels.Bind(attribute.channel, attribute.input);
        }
        // One mention of TANGENT binds nothing; two are needed. The tangent channel then takes the
        // first of the inputs for texture coordinates 2 to 6 that has no source yet, and if all
        // five are taken it is left unbound.
        if (CountOccurrences(vertexSource, "TANGENT") >= 2)
        {
            for (int input = kVertexInputTexCoord0 + 2; input <= kVertexInputTexCoord0 + 6; ++input)
            {
                if (channels.GetSourceForTarget(input) != -1)
                    continue;
                channels.Bind(kShaderChannelTangent, input);
                gGL.glBindAttribLocation(program, GLuint(input - 2), "_glesTANGENT");
                break;
            }
        }
    }
    else
    {
        // The fog variant reads the same attributes at the same places.
        GLint count = 0;
        // Asks the linked slot 0 rather than the table, which also carries over where _glesTANGENT
        // was put. Built-in attributes report location -1 and are skipped.
        gGL.glGetProgramiv(m_Programs[0], GL_ACTIVE_ATTRIBUTES, &count);
        for (GLint index = 0; index < count; ++index)
        {
            char name[256] = {};
            GLsizei length = 0;
            GLint size = 0;
            GLenum type = 0;
            gGL.glGetActiveAttrib(m_Programs[0], GLuint(index), sizeof(name), &length, &size, &type, name);
            const GLint location = gGL.glGetAttribLocation(m_Programs[0], name);
            if (location >= 0)
                gGL.glBindAttribLocation(program, GLuint(location), name);
        }
    }

    m_VertexShaders[fogMode] = CompileGLSLShader(GL_VERTEX_SHADER, vertexSource, "GLES20: failed to compile vertex shader:\n%s\n");
    if (m_VertexShaders[fogMode] == 0)
        return false;
    // Only the fragment stage needs the added line: GLSL ES gives floats a default precision in
    // vertex shaders but none in fragment shaders.
    m_FragmentShaders[fogMode] =
        CompileGLSLShader(GL_FRAGMENT_SHADER, WithPrecision(fragmentSource), "GLES20: failed to compile fragment shader:\n%s\n");
    if (m_FragmentShaders[fogMode] == 0)
        return false;
    gGL.glAttachShader(program, m_VertexShaders[fogMode]);
    gGL.glAttachShader(program, m_FragmentShaders[fogMode]);
    gGL.glLinkProgram(program);
    GLint linked = 0;
    gGL.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0)
        return false; // the shaders stay for the failure's report of their sources
    // A linked program needs its shaders no more: detached and deleted, the driver frees their
    // sources and compiled forms (nothing relinks the program).
    for (GLuint* shader : {&m_VertexShaders[fogMode], &m_FragmentShaders[fogMode]})
    {
        // Deleting an attached shader would only mark it, so it is detached first. Zeroing the
        // slot keeps the destructor from deleting the name again.
        gGL.glDetachShader(program, *shader);
        gGL.glDeleteShader(*shader);
        *shader = 0;
    }
    return true;
}

int GlslGpuProgramGLES20::GetFogProgramIndex(int fogMode)
{
    // Answers the base program for no fog, for modes outside 1 to 3 and when no source was stored.
    // A mode that failed once is remembered, so the patch and build are not repeated on every
    // draw.
    if (fogMode <= 0 || fogMode > 3 || m_FogFailed[fogMode] || m_SourceText.empty())
        return 0;
    if (m_Programs[fogMode] != 0)
        return fogMode;
    // Patching works on copies, as the stored texts must remain the unpatched base for the other
    // modes.
    std::string vertex = m_VertexSource, fragment = m_SourceText;
    // The patch may use two more varyings only if they fit: with a limit of 8, six matches of
    // "varying " allow it and seven do not.
    const bool twoVaryings = gGraphicsCaps.maxVaryings >= CountOccurrences(vertex, "varying ") + 2;
    if (!PatchGLSLFog(vertex, fragment, fogMode, twoVaryings))
    {
        m_FogFailed[fogMode] = true;
        return 0;
    }
    m_Programs[fogMode] = gGL.glCreateProgram();
    if (!CompileAndLink(fogMode, vertex, fragment))
    {
        // The log is read before the program is deleted. Everything then returns to zero and the
        // mode is marked as failed, so draws continue with slot 0.
        ReportGLSLError(m_Programs[fogMode], 2, nullptr);
        for (GLuint* shader : {&m_VertexShaders[fogMode], &m_FragmentShaders[fogMode]})
        {
            if (*shader != 0)
                gGL.glDeleteShader(*shader);
            *shader = 0;
        }
        gGL.glDeleteProgram(m_Programs[fogMode]);
        m_Programs[fogMode] = 0;
        m_FogFailed[fogMode] = true;
        return 0;
    }
    // Each linked program has its own uniform locations, so the variant fills its own parameter
    // set.
    DiscoverGLSLUniforms(m_Programs[fogMode], GetParameters(fogMode), nullptr);
    // The location is -1 when the linked variant has no such active uniform, which
    // ApplyGlslProgram checks before sending.
    m_FogParamsLocations[fogMode] = gGL.glGetUniformLocation(m_Programs[fogMode], "_korva_FogParams");
    m_FogColorLocations[fogMode] = gGL.glGetUniformLocation(m_Programs[fogMode], "_korva_FogColor");
    return fogMode;
}

int GlslGpuProgramGLES20::ApplyGlslProgram(const PropertySheet* sheet)
{
    if (m_Programs[0] == 0 || m_NotSupported)
        return -1;
    GfxDeviceGLES20* device = Device();
    const GfxFogParams& fog = device->GetFogParams();
    // A negative mode counts as no fog. The index can be 0 although fog is on, when the variant
    // could not be made; the draw then goes without fog.
    const int index = GetFogProgramIndex(std::max(fog.mode, 0));
    // Must follow GetFogProgramIndex, which may itself switch programs while building a variant,
    // and precede every uniform sent below.
    UseProgram(m_Programs[index]);
    GpuProgramParameters& params = GetParameters(index);
    UniformCacheGLES20& cache = m_UniformCaches[index];
    ApplyGLSLValueParameters(params, sheet, cache);
    const auto& textures = params.GetTextureParams();
    for (size_t unit = 0; unit < textures.size(); ++unit)
    {
        TexEnv* texEnv = FindTexEnvProperty(sheet, textures[unit].name, textures[unit].dimension);
        // Without a texture environment the unit keeps whatever was bound to it before.
        if (texEnv == nullptr)
            continue;
        TexEnvData data;
        texEnv->PrepareData(textures[unit].name, sheet, data);
        ApplyTexEnvData(int(unit), int(unit), data);
    }
    if (index > 0)
    {
        if (m_FogColorLocations[index] >= 0)
            cache.SetVector(m_FogColorLocations[index], fog.color, 4);
        if (m_FogParamsLocations[index] >= 0)
        {
            float values[4] = {fog.density * 1.2011224f, fog.density * 1.442695f, 0.0f, 0.0f};
            const float range = fog.end - fog.start;
            // A range close to zero leaves both linear terms at 0 instead of dividing by it.
            if (fog.mode == kFogLinear && std::abs(range) > 0.0001f)
            {
                // With start 10 and end 60 the range is 50 and the terms are -0.02 and 1.2, so z *
                // -0.02 + 1.2 is 1 at distance 10 and 0 at distance 60.
                values[2] = -1.0f / range;
                values[3] = fog.end / range;
            }
            cache.SetVector(m_FogParamsLocations[index], values, 4);
        }
    }
    return index;
}
