#pragma once
// Wraps every entry of both devices' GL tables so a test sees each GL call the device makes, in
// order, with its scalar arguments (pointers are recorded as 0). Restores the tables on
// destruction.
#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/opengles20/GLES20Functions.h"

class GLCallRecorder
{
public:
    struct Call
    {
        std::string name;
        std::vector<double> args;
    };

    GLCallRecorder();
    ~GLCallRecorder();
    GLCallRecorder(const GLCallRecorder&) = delete;
    GLCallRecorder& operator=(const GLCallRecorder&) = delete;

    void Clear() { m_Calls.clear(); }
    const std::vector<Call>& GetCalls() const { return m_Calls; }
    // The calls as "glName(arg, arg)" lines, for readable comparisons.
    std::vector<std::string> Describe() const;
    int Count(const std::string& name) const;
    // Calls of that name, in order.
    std::vector<Call> Find(const std::string& name) const;

    void Record(const char* name, std::vector<double> args) { m_Calls.push_back({name, std::move(args)}); }

    // The Describe line of a call, to write expected sequences.
    static std::string Format(const char* name, std::initializer_list<double> args);

private:
    GLES20Functions m_Saved;
    std::vector<Call> m_Calls;
};

// The OpenGL ES 1.x table's part of the recorder.
void WrapGLES11Entries(GLCallRecorder* recorder);
void RestoreGLES11Entries();
