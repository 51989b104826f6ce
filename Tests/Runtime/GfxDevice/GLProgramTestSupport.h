#pragma once
// GL programs that tests draw or read back with directly, beside the engine's device.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <initializer_list>

// The program of the two GLSL texts, its attributes bound to locations 0, 1, ... in the order
// named; a text that does not compile or a program that does not link fails the test.
inline GLuint LinkTestProgram(const char* vertexText, const char* fragmentText,
                              std::initializer_list<const char*> attributes)
{
    auto compile = [](GLenum type, const char* text) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint compiled = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        EXPECT_EQ(compiled, GL_TRUE) << text;
        return shader;
    };
    const GLuint program = glCreateProgram();
    const GLuint vertexShader = compile(GL_VERTEX_SHADER, vertexText);
    const GLuint fragmentShader = compile(GL_FRAGMENT_SHADER, fragmentText);
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    GLuint location = 0;
    for (const char* attribute : attributes)
        glBindAttribLocation(program, location++, attribute);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    // The program keeps them until it is deleted.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    return program;
}
