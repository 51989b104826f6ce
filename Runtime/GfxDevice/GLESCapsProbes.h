#pragma once
// What both OpenGL ES devices' capability reads share: integer queries and the probe of the
// render-texture formats. Templates over the device's entry-point table, as in GLESStateSetters.h.
#include <GLES2/gl2.h>

#include "Runtime/GfxDevice/GLESStateSetters.h"

// The framebuffer-object entry points of a table: the 2.0 core ones, or those of
// GL_OES_framebuffer_object on 1.x, which take the same arguments.
struct GLFramebufferEntries
{
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
};

// Leaves value unchanged when the query does not answer.
template <typename GL>
int QueryInteger(GL& gl, GLenum name, int value)
{
    GLint result = value;
    gl.glGetIntegerv(name, &result);
    return result;
}

// Whether a framebuffer with an 8 x 8 texture of a definition and a 16-bit depth buffer is
// complete. The bindings found at construction are restored at destruction.
template <typename GL>
class GLESRenderProbe
{
public:
    // enableTexturing: the fixed-function pipeline switches 2D texturing on for the probe's unit.
    GLESRenderProbe(GL& gl, const GLFramebufferEntries& entries, bool enableTexturing)
        : m_GL(gl), m_Entries(entries), m_EnableTexturing(enableTexturing)
    {
        m_GL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_SavedFramebuffer);
        m_GL.glGetIntegerv(GL_RENDERBUFFER_BINDING, &m_SavedRenderbuffer);
        m_Entries.genFramebuffers(1, &m_Framebuffer);
        m_Entries.bindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        m_Entries.genRenderbuffers(1, &m_Depth);
        m_Entries.bindRenderbuffer(GL_RENDERBUFFER, m_Depth);
        m_Entries.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kSize, kSize);
        m_GL.glGenTextures(1, &m_Texture);
    }

    ~GLESRenderProbe()
    {
        m_Entries.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        m_Entries.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        m_Entries.bindFramebuffer(GL_FRAMEBUFFER, GLuint(m_SavedFramebuffer));
        m_Entries.deleteFramebuffers(1, &m_Framebuffer);
        m_Entries.bindRenderbuffer(GL_RENDERBUFFER, GLuint(m_SavedRenderbuffer));
        m_Entries.deleteRenderbuffers(1, &m_Depth);
        m_GL.glDeleteTextures(1, &m_Texture);
    }

    GLESRenderProbe(const GLESRenderProbe&) = delete;
    GLESRenderProbe& operator=(const GLESRenderProbe&) = delete;

    bool Test(GLenum internalFormat, GLenum format, GLenum type)
    {
        if (m_EnableTexturing)
            m_GL.glEnable(GL_TEXTURE_2D);
        m_GL.glBindTexture(GL_TEXTURE_2D, m_Texture);
        GLESStateSetters::SetClampedSampling(m_GL, GL_TEXTURE_2D, GL_NEAREST);
        m_GL.glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, kSize, kSize, 0, format, type, nullptr);
        m_Entries.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Texture, 0);
        m_Entries.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_Depth);
        const GLenum status = m_Entries.checkFramebufferStatus(GL_FRAMEBUFFER);
        m_GL.glBindTexture(GL_TEXTURE_2D, 0);
        return status == GL_FRAMEBUFFER_COMPLETE;
    }

private:
    static constexpr int kSize = 8;
    GL& m_GL;
    GLFramebufferEntries m_Entries;
    bool m_EnableTexturing;
    GLint m_SavedFramebuffer = 0;
    GLint m_SavedRenderbuffer = 0;
    GLuint m_Framebuffer = 0;
    GLuint m_Depth = 0;
    GLuint m_Texture = 0;
};
