/*
 * Draws one texture over a framebuffer with OpenGL ES 2. LinkOverlayProgram builds the program and
 * hands back the attribute locations that DrawOverlayQuad later needs, and ClearForOverlay
 * prepares the target in between. The functions need a current GL context and leave its state
 * changed, so a caller sharing the context saves and restores it around them.
 */
#include "Classes/UI/OverlayDrawing.h"

#include <cstdio>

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

unsigned CompileShader(unsigned type, const char* source, const char* who)
{
    const unsigned shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // On failure the log is printed under the caller's name and 0, which is never a valid shader,
    // is returned.
    if (!compiled)
    {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        printf("%s: shader compilation failed: %s\n", who, log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}

void ClearForOverlay(int pixelWidth, int pixelHeight, const float clearColor[4])
{
    glViewport(0, 0, pixelWidth, pixelHeight);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glClear(GL_COLOR_BUFFER_BIT);
}

unsigned LinkOverlayProgram(const char* who, int& positionAttribute, int& texCoordAttribute)
{
    const unsigned vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader, who);
    const unsigned fragment = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader, who);
    // glDeleteShader ignores 0, so this releases whichever of the two did compile.
    if (vertex == 0 || fragment == 0)
    {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return 0;
    }
    unsigned program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; it goes away with the program, so there
    // are no shader names to keep.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    int linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        printf("%s: the drawing program does not link\n", who);
        glDeleteProgram(program);
        return 0;
    }
    positionAttribute = glGetAttribLocation(program, "position");
    texCoordAttribute = glGetAttribLocation(program, "texCoord");
    return program;
}

void DrawOverlayQuad(unsigned program, int positionAttribute, int texCoordAttribute, unsigned texture, float x,
                     float y)
{
    // Four vertices of x, y, u, v in strip order: bottom left, bottom right, top left, top right.
    // v is 1 at the bottom, which puts row 0 at the top; x = y = 1 fills the viewport.
    const float vertices[] = {-x, -y, 0, 1, x, -y, 1, 1, -x, y, 0, 0, x, y, 1, 0};
    glUseProgram(program);
    // With no buffer bound, the attribute pointers below are read as client memory, not as buffer
    // offsets. The array is local, so the draw has to happen before returning.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(program, "frame"), 0);
    glEnableVertexAttribArray(positionAttribute);
    glEnableVertexAttribArray(texCoordAttribute);
    glVertexAttribPointer(positionAttribute, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), vertices);
    glVertexAttribPointer(texCoordAttribute, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), vertices + 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}
