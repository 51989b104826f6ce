/*
 * Answers extension questions from a cached copy of the GL extension string and derives one
 * capability flag from others already filled in. The first question fetches the string through
 * QueryGLString, so a source set by SetGLStringQuery after that does not change the answers until
 * ResetGLExtensionString drops the copy.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <cstring>

#include "Runtime/GfxDevice/opengles20/GLES20Functions.h"

GraphicsCaps gGraphicsCaps;

GraphicsCaps::GraphicsCaps()
{
    for (int format = 0; format < kTexFormatCount; ++format)
        supportsTextureFormat[format] = format <= kTexFormatRGBA4444;
    for (int format = 0; format < kRTFormatCount; ++format)
        supportsRenderTextureFormat[format] = format == kRTFormatDefault || format == 9;
}

void GraphicsCaps::ComputeDerivedFlags(int physicalMemoryMB)
{
    // The other fields must hold their final values by now. A memory size of 0 skips the memory
    // condition; otherwise 450 passes and 449 fails.
    hasRenderPath2Support = shaderCaps >= 30 && hasRenderToTexture && supportsRenderTextureFormat[kRTFormatDepth] &&
                            hasRenderTargetStencil && hasTwoSidedStencil &&
                            (physicalMemoryMB == 0 || physicalMemoryMB >= 450);
}

namespace
{
struct ExtensionString
{
    bool fetched = false;
    std::string text;
    bool present = false;
};
ExtensionString gExtensions;
GLStringQuery gStringQuery = nullptr;
}

void SetGLStringQuery(GLStringQuery query)
{
    gStringQuery = query;
}

const unsigned char* QueryGLString(unsigned int name)
{
    return gStringQuery != nullptr ? gStringQuery(name) : gGL.glGetString(name);
}

bool IsExtensionInList(const char* extensionList, const char* extension)
{
    if (extensionList == nullptr || extension == nullptr || *extension == '\0' || std::strchr(extension, ' '))
        return false;
    const size_t length = std::strlen(extension);
    for (const char* found = std::strstr(extensionList, extension); found; found = std::strstr(found + 1, extension))
    {
        // For GL_EXT_a in the list "GL_EXT_ab GL_EXT_a" the first hit is followed by b and
        // rejected; the search goes on one character later and accepts the second.
        const bool startsWord = found == extensionList || found[-1] == ' ';
        const char after = found[length];
        if (startsWord && (after == ' ' || after == '\0'))
            return true;
    }
    return false;
}

bool IsGLExtensionSupported(const char* extension)
{
    if (!gExtensions.fetched)
    {
        const GLubyte* text = QueryGLString(GL_EXTENSIONS);
        // Set even when the query returned null, so a failed query counts as no extensions and is
        // not repeated before a reset.
        gExtensions.fetched = true;
        gExtensions.present = text != nullptr;
        gExtensions.text = text ? reinterpret_cast<const char*>(text) : "";
    }
    return gExtensions.present && IsExtensionInList(gExtensions.text.c_str(), extension);
}

void ResetGLExtensionString()
{
    gExtensions = ExtensionString();
}
