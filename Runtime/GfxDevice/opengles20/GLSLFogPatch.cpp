/*
 * Adds fog to a pair of GLSL texts by editing them in place as plain strings, without parsing
 * GLSL. PatchGLSLFog puts declarations after each text's leading directives, then fog code after
 * the vertex statement that first mentions gl_Position, then renames the fragment's output to a
 * local variable that is blended and copied back. The steps depend on string offsets, so each
 * insertion must either come after the offset it uses was measured or be added to it.
 */
#include "Runtime/GfxDevice/opengles20/GLSLFogPatch.h"

#include <cstdlib>

namespace
{
bool IsSpace(char c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

// The first position after leading white space and preprocessor lines.
size_t SkipDirectives(const std::string& text)
{
    size_t pos = 0;
    while (pos < text.size())
    {
        if (IsSpace(text[pos]))
            ++pos;
        else if (text[pos] == '#')
        {
            // Stops on the line end itself; the next turn of the outer loop takes it as white
            // space, so several directives in a row are passed.
            while (pos < text.size() && text[pos] != '\n')
                ++pos;
        }
        else
            break;
    }
    return pos;
}

// The number after a leading "#version", or 0.
int ReadVersion(const std::string& text)
{
    size_t pos = 0;
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
    if (pos >= text.size() || text[pos] != '#')
        return 0;
    ++pos;
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
    // With nothing after the "#", pos equals the size, which compare accepts and reports as
    // different.
    if (text.compare(pos, 7, "version") != 0)
        return 0;
    pos += 7;
    if (pos >= text.size() || !IsSpace(text[pos]))
        return 0;
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
    // atoi stops at the first non-digit, so "#version 300 es" gives 300.
    return std::atoi(text.c_str() + pos);
}

// Past the next ";" and the line ends after it; npos when that reaches the end.
size_t AfterStatement(const std::string& text, size_t from)
{
    size_t pos = text.find(';', from);
    if (pos == std::string::npos)
        return std::string::npos;
    ++pos;
    // Only line ends are skipped: "a;\n\nb" from 0 gives 4, the "b", while "a; b" gives 2, the
    // space.
    while (pos < text.size() && (text[pos] == '\n' || text[pos] == '\r'))
        ++pos;
    return pos < text.size() ? pos : std::string::npos;
}

const char* VertexDeclarations(bool modern, bool twoVaryings)
{
    if (twoVaryings)
        return modern ? "uniform highp vec4 _korva_FogParams;\nuniform lowp vec4 _korva_FogColor;\nout lowp vec4 "
                        "_korva_FogColorPreMul;\nout lowp vec4 _korva_FogVar;\n"
                      : "uniform highp vec4 _korva_FogParams;\nuniform lowp vec4 _korva_FogColor;\nvarying lowp vec4 "
                        "_korva_FogColorPreMul;\nvarying lowp vec4 _korva_FogVar;\n";
    return modern ? "uniform highp vec4 _korva_FogParams;\nout lowp float _korva_FogVar;\n"
                  : "uniform highp vec4 _korva_FogParams;\nvarying lowp float _korva_FogVar;\n";
}

const char* FragmentDeclarations(bool modern, bool twoVaryings)
{
    // The vertex stage has already multiplied the fog colour in, so the fragment needs no colour
    // uniform here.
    if (twoVaryings)
        return modern ? "in lowp vec4 _korva_FogColorPreMul;\nin lowp vec4 _korva_FogVar;\n"
                      : "varying lowp vec4 _korva_FogColorPreMul;\nvarying lowp vec4 _korva_FogVar;\n";
    return modern ? "uniform lowp vec4 _korva_FogColor;\nin lowp float _korva_FogVar;\n"
                  : "uniform lowp vec4 _korva_FogColor;\nvarying lowp float _korva_FogVar;\n";
}

std::string VertexFogCode(int mode, bool twoVaryings)
{
    // Reads _korva_FogVar, so it must follow the line that sets it. That line makes the factor's
    // alpha 1, which makes the premultiplied alpha 0 and leaves the output's alpha as it was.
    const char* const premul = "  _korva_FogColorPreMul = _korva_FogColor * (vec4(1.0)-_korva_FogVar);\n";
    if (mode == 1)
        return twoVaryings ? std::string("  _korva_FogVar = vec4(clamp (_korva_FogParams.z * gl_Position.z + "
                                         "_korva_FogParams.w, 0.0, 1.0)); _korva_FogVar.a = 1.0;\n") +
                                 premul
                           : "  _korva_FogVar = clamp (_korva_FogParams.z * gl_Position.z + _korva_FogParams.w, "
                             "0.0, 1.0);\n";
    // Any mode but 1 and 2 gets the squared form, so the caller checks the range. With
    // _korva_FogParams.x at 0.5 and a depth of 4, the product 2 is squared to 4 and the factor is
    // exp2(-4), or 0.0625.
    std::string code = mode == 2 ? "  float _patchFog = _korva_FogParams.y * gl_Position.z;\n"
                                 : "  float _patchFog = _korva_FogParams.x * gl_Position.z;\n"
                                   "  _patchFog = _patchFog * _patchFog;\n";
    if (twoVaryings)
        code += std::string("  _korva_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _korva_FogVar.a = 1.0;\n") +
                premul;
    else
        code += "  _korva_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
    return code;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that contained the searched
    // name could not loop forever.
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}
}

bool PatchGLSLFog(std::string& vertex, std::string& fragment, int mode, bool twoVaryings)
{
    if (mode < 1 || mode > 3)
        return false;
    // A "#version" line must stay ahead of all declarations, so they go in after the directives.
    const size_t vertexInsert = SkipDirectives(vertex);
    const size_t fragmentInsert = SkipDirectives(fragment);
    // One answer serves both texts, so "out" in the vertex text meets "in" in the fragment text:
    // 300 gives that pair, 100 or no version gives "varying".
    const bool modern = ReadVersion(twoVaryings ? vertex : fragment) > 149;

    vertex.insert(vertexInsert, VertexDeclarations(modern, twoVaryings));
    fragment.insert(fragmentInsert, FragmentDeclarations(modern, twoVaryings));

    const size_t position = vertex.find("gl_Position");
    if (position == std::string::npos)
        return false;
    const size_t vertexPoint = AfterStatement(vertex, position);
    if (vertexPoint == std::string::npos)
        return false;
    vertex.insert(vertexPoint, VertexFogCode(mode, twoVaryings));

    const std::string output = fragment.find("gl_FragData[0]") != std::string::npos ? "gl_FragData[0]"
                               : fragment.find("gl_FragColor") != std::string::npos ? "gl_FragColor"
                                                                                     : "";
    if (output.empty())
        return false;
    // Measured before the renaming, which alters nothing ahead of the first match, so the offset
    // stays good. Offsets further on would shift, so blendPoint is found afterwards.
    const size_t firstWrite = fragment.find(output);
    ReplaceAll(fragment, output, "_patchFragColor");
    size_t blendPoint = AfterStatement(fragment, firstWrite);
    if (blendPoint == std::string::npos)
        return false;

    size_t declaration = 0;
    // Walks back to the end of the previous statement or the opening brace, so the variable is
    // declared ahead of the whole statement that first uses it.
    for (size_t pos = firstWrite; pos > 0; --pos)
    {
        if (fragment[pos - 1] == ';' || fragment[pos - 1] == '{')
        {
            declaration = pos;
            break;
        }
    }
    while (declaration < fragment.size() && IsSpace(fragment[declaration]))
        ++declaration;
    const std::string declare = "lowp vec4 _patchFragColor;\n";
    fragment.insert(declaration, declare);
    // The declaration went in ahead of blendPoint and pushed it back by its own length.
    blendPoint += declare.size();

    const std::string blend =
        twoVaryings ? "  _patchFragColor = _patchFragColor * _korva_FogVar + _korva_FogColorPreMul; "
                    : "  _patchFragColor.rgb = mix (_korva_FogColor.rgb, _patchFragColor.rgb, _korva_FogVar); ";
    // Added after the renaming, so this is where the real output name returns. A factor of 1 keeps
    // the shader's colour, 0 gives the fog colour.
    fragment.insert(blendPoint, blend + output + " = _patchFragColor;\n");
    return true;
}
