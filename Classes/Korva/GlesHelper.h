#pragma once
// The OpenGL ES objects of a display's drawing surface and the routines that make, remake and
// present them.
//
// On EGL the layer's storage is not a renderbuffer of our own: it is the drawable (an EGL
// surface) and so framebuffer 0 of the context, and the depth buffer of that framebuffer comes
// with the drawable. systemFB and systemColorRB therefore stay 0; whether the system framebuffer
// exists is whether the layer has a drawable. An off-screen target (a rendering size other than
// the layer's) has its own framebuffer, texture and depth renderbuffer. Mesa offers no
// multisampled display framebuffer (Apple's extension), so msaaSamples is always 0.

class ShellGLESContext;
class ShellGLLayer;

struct KorvaRenderingSurface
{
    ShellGLLayer* layer = nullptr;
    ShellGLESContext* context = nullptr;
    void* korvaColorBuffer = nullptr; // the engine's record of the colour buffer
    void* korvaDepthBuffer = nullptr; // the engine's record of the depth buffer
    unsigned systemFB = 0;            // framebuffer of the layer's storage: 0, the drawable
    unsigned systemColorRB = 0;       // 0: the drawable's colour buffer
    unsigned targetFB = 0;            // off-screen framebuffer when the rendering size differs, else 0
    unsigned targetColorRT = 0;       // its colour texture
    unsigned depthRB = 0;             // depth (and stencil) renderbuffer of targetFB
    unsigned systemW = 0, systemH = 0; // layer size in pixels
    unsigned targetW = 0, targetH = 0; // rendering size in pixels
    unsigned colorFormat = 0;          // 0x8058 RGBA8 or 0x8D62 RGB565
    unsigned depthFormat = 0;          // 0x81A5 16-bit, 0x81A6 24-bit, 0x88F0 24-bit with 8-bit stencil
    int msaaSamples = 0;
    bool use32bitColor = false;
    bool use24bitDepth = false;
    bool allowScreenshot = false; // a pending script screenshot may be taken at present time
};

// Set once by ProbeGLESExtensions through the engine's extension query.
struct GLESCapabilities
{
    bool discardSupported = false;            // "GL_EXT_discard_framebuffer"
    bool packedDepthStencilSupported = false; // "GL_OES_packed_depth_stencil"
};
const GLESCapabilities& GetGLESCapabilities();
void ProbeGLESExtensions();

// Prints "OpenGLES error 0x%04X in %s:%i" when GL reports an error; run after every GL call.
void ReportGLESError(const char* file, int line);
#define GLES_CHK(expression)                     \
    do                                           \
    {                                            \
        expression;                              \
        ReportGLESError(__FILE__, __LINE__);     \
    } while (0)

// Makes the context current for the scope when it is not, and restores the previous one.
class GLESContextScope
{
public:
    explicit GLESContextScope(ShellGLESContext* context);
    ~GLESContextScope();
    GLESContextScope(const GLESContextScope&) = delete;
    GLESContextScope& operator=(const GLESContextScope&) = delete;

private:
    ShellGLESContext* m_Previous;
    bool m_Switched;
};

bool HasSystemFramebuffer(const KorvaRenderingSurface& surface);
// The layer's storage, made again with the surface's colour and depth choices.
void CreateSystemRenderingSurface(KorvaRenderingSurface& surface);
void DestroySystemRenderingSurface(KorvaRenderingSurface& surface);
// The off-screen target when the rendering size differs from the layer size.
void CreateRenderingSurface(KorvaRenderingSurface& surface);
void DestroyRenderingSurface(KorvaRenderingSurface& surface);
// The depth format of the choices and, for an off-screen target, its depth renderbuffer.
void CreateSharedDepthbuffer(KorvaRenderingSurface& surface);
void DestroySharedDepthbuffer(KorvaRenderingSurface& surface);
// The engine's records of the buffers rendered into.
void CreateKorvaRenderingSurfaces(KorvaRenderingSurface& surface);
void DestroyKorvaRenderingSurfaces(KorvaRenderingSurface& surface);
// Binds the framebuffer that is rendered into: targetFB, else systemFB.
void BindSurfaceDrawFramebuffer(const KorvaRenderingSurface& surface);
// Everything of the surface, GL objects and engine records (its context must still exist).
void DestroyRenderingSurfaceCompletely(KorvaRenderingSurface& surface);
