#pragma once
#include <GLES2/gl2.h>

// What the shell's views that draw over the engine's surface share (the movie, the splash
// screen): a program drawing one texture on a quad, and the GL state such drawing changes,
// saved and put back for the engine's device, which keeps its own record of it.

// The whole framebuffer of the given size in pixels as the viewport, cleared to the colour,
// with blending, depth, culling, scissor and stencil off.
void ClearForOverlay(int pixelWidth, int pixelHeight, const float clearColor[4]);
unsigned LinkOverlayProgram(const char* who, int& positionAttribute, int& texCoordAttribute);
// A quad of half-extents x, y (in clip space) about the centre, the texture's row 0 at its top.
void DrawOverlayQuad(unsigned program, int positionAttribute, int texCoordAttribute, unsigned texture, float x,
                     float y);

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
