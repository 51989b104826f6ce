#include "Classes/UI/KorvaVideoViewController.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Classes/Korva/GlesHelper.h"
#include "Platform/Shell/Orientation.h"
#include "PlatformDependent/iPhonePlayer/PlatformEntryPoints.h"

namespace
{
constexpr char kVertexShader[] =
    "attribute vec2 position;\n"
    "attribute vec2 texCoord;\n"
    "varying vec2 uv;\n"
    "void main() { uv = texCoord; gl_Position = vec4(position, 0.0, 1.0); }\n";
constexpr char kFragmentShader[] =
    "precision mediump float;\n"
    "uniform sampler2D frame;\n"
    "varying vec2 uv;\n"
    "void main() { gl_FragColor = texture2D(frame, uv); }\n";

unsigned CompileShader(unsigned type, const char* source)
{
    const unsigned shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
    {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        printf("Movie view: shader compilation failed: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The GL state the drawing changes, put back for the engine's device, which keeps its own
// record of it.
struct SavedGLState
{
    int program, arrayBuffer, elementBuffer, texture, activeTexture;
    int viewport[4];
    float clearColor[4];
    bool blend, depthTest, cullFace, scissorTest, stencilTest;
    int attribEnabled[2];

    void Save(int positionAttribute, int texCoordAttribute)
    {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
        blend = glIsEnabled(GL_BLEND);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        cullFace = glIsEnabled(GL_CULL_FACE);
        scissorTest = glIsEnabled(GL_SCISSOR_TEST);
        stencilTest = glIsEnabled(GL_STENCIL_TEST);
        glGetVertexAttribiv(positionAttribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &attribEnabled[0]);
        glGetVertexAttribiv(texCoordAttribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &attribEnabled[1]);
    }

    static void Set(unsigned capability, bool enabled)
    {
        if (enabled)
            glEnable(capability);
        else
            glDisable(capability);
    }

    void Restore(int positionAttribute, int texCoordAttribute) const
    {
        if (!attribEnabled[0])
            glDisableVertexAttribArray(positionAttribute);
        if (!attribEnabled[1])
            glDisableVertexAttribArray(texCoordAttribute);
        glUseProgram(program);
        glBindBuffer(GL_ARRAY_BUFFER, arrayBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);
        glBindTexture(GL_TEXTURE_2D, texture);
        glActiveTexture(activeTexture);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
        Set(GL_BLEND, blend);
        Set(GL_DEPTH_TEST, depthTest);
        Set(GL_CULL_FACE, cullFace);
        Set(GL_SCISSOR_TEST, scissorTest);
        Set(GL_STENCIL_TEST, stencilTest);
    }
};
}

KorvaVideoViewController::KorvaVideoViewController(std::shared_ptr<ShellMovieItem> item)
    : m_MovieView(ShellScreen::mainScreen().bounds()), m_Player(item)
{
    setView(&m_MovieView);
    wantsFullScreenLayout = true;
    std::string error;
    if (item && item->hasVideo())
    {
        m_Reader = item->makeReader(error);
        if (!m_Reader)
            printf("Movie view: %s\n", error.c_str());
    }
}

KorvaVideoViewController::~KorvaVideoViewController()
{
    dismiss();
    ReleaseVideoSampling(m_Sampling);
    if (m_Program != 0)
        glDeleteProgram(m_Program);
}

void KorvaVideoViewController::setBackgroundColor(const float rgba[4])
{
    std::copy(rgba, rgba + 4, m_Background);
}

void KorvaVideoViewController::presentInWindow(ShellWindow& window)
{
    m_MovieView.setFrame(window.bounds());
    window.addSubview(m_MovieView);
    m_Presented = true;
}

void KorvaVideoViewController::dismiss()
{
    if (!m_Presented)
        return;
    m_Presented = false;
    m_MovieView.removeFromSuperview();
    viewDidDisappear();
}

void KorvaVideoViewController::viewDidDisappear()
{
    PlatformSetPaused(false);
}

void KorvaVideoViewController::didRotateFromInterfaceOrientation(int)
{
    SetPendingOrientation(PlatformToEngineOrientation(interfaceOrientation()));
}

bool KorvaVideoViewController::advanceFrames(double time)
{
    if (!m_Reader)
        return false;
    std::string error;
    if (!m_HaveCurrent)
    {
        m_HaveCurrent = m_Reader->ReadFrame(m_Current, error);
        if (m_HaveCurrent)
            m_HaveNext = m_Reader->ReadFrame(m_Next, error);
    }
    bool changed = m_HaveCurrent && !m_Uploaded;
    // Frames whose time has come replace the one shown; the newest of them stays.
    constexpr double kTolerance = 1e-6;
    while (m_HaveNext && m_Next.time <= time + kTolerance)
    {
        std::swap(m_Current, m_Next);
        m_HaveNext = m_Reader->ReadFrame(m_Next, error);
        changed = true;
    }
    if (!error.empty())
        printf("Movie view: %s\n", error.c_str());
    return changed;
}

bool KorvaVideoViewController::ensureProgram()
{
    if (m_Program != 0)
        return true;
    const unsigned vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader);
    const unsigned fragment = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vertex == 0 || fragment == 0)
        return false;
    m_Program = glCreateProgram();
    glAttachShader(m_Program, vertex);
    glAttachShader(m_Program, fragment);
    glLinkProgram(m_Program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    int linked = 0;
    glGetProgramiv(m_Program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        printf("Movie view: the drawing program does not link\n");
        glDeleteProgram(m_Program);
        m_Program = 0;
        return false;
    }
    m_PositionAttribute = glGetAttribLocation(m_Program, "position");
    m_TexCoordAttribute = glGetAttribLocation(m_Program, "texCoord");
    return true;
}

void KorvaVideoViewController::draw(int pixelWidth, int pixelHeight)
{
    if (pixelWidth <= 0 || pixelHeight <= 0 || !ensureProgram())
        return;
    SavedGLState saved;
    saved.Save(m_PositionAttribute, m_TexCoordAttribute);

    if (advanceFrames(m_Player.currentTime()))
    {
        if (m_Sampling.glTex[0] == 0)
            InitVideoSampling(m_Sampling);
        m_Texture = UploadVideoSample(m_Sampling, m_Current);
        m_Uploaded = true;
    }
    glViewport(0, 0, pixelWidth, pixelHeight);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glClearColor(m_Background[0], m_Background[1], m_Background[2], m_Background[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    if (m_Texture != 0 && m_Current.width > 0 && m_Current.height > 0)
    {
        // The frame's rectangle in pixels, centred.
        const float scale = ShellScreen::mainScreen().scale();
        float width = m_Current.width * scale;
        float height = m_Current.height * scale;
        const float fit = std::min(pixelWidth / float(m_Current.width), pixelHeight / float(m_Current.height));
        const float fill = std::max(pixelWidth / float(m_Current.width), pixelHeight / float(m_Current.height));
        if (m_ScalingMode == 1 || m_ScalingMode == 2)
        {
            const float factor = m_ScalingMode == 1 ? fit : fill;
            width = m_Current.width * factor;
            height = m_Current.height * factor;
        }
        else if (m_ScalingMode == 3)
        {
            width = float(pixelWidth);
            height = float(pixelHeight);
        }
        const float x = width / pixelWidth;
        const float y = height / pixelHeight;
        // Rows come top first: the top of the quad samples row 0.
        const float vertices[] = {-x, -y, 0, 1, x, -y, 1, 1, -x, y, 0, 0, x, y, 1, 0};
        glUseProgram(m_Program);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        glUniform1i(glGetUniformLocation(m_Program, "frame"), 0);
        glEnableVertexAttribArray(m_PositionAttribute);
        glEnableVertexAttribArray(m_TexCoordAttribute);
        glVertexAttribPointer(m_PositionAttribute, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), vertices);
        glVertexAttribPointer(m_TexCoordAttribute, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), vertices + 2);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    ReportGLESError(__FILE__, __LINE__);
    saved.Restore(m_PositionAttribute, m_TexCoordAttribute);
}
