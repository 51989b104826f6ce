#pragma once
// A shader property referred to by one 32-bit integer made from its name once. Ordinary names
// count up from 0 in order of first use; built-in parameters carry their table index tagged in
// the top two bits (see BuiltinShaderParams.h); -1 is "not initialised". Values are not stable
// across runs: files store the name text.
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

struct FastPropertyName
{
    int index = -1;

    FastPropertyName() = default;
    explicit FastPropertyName(int value) : index(value) {}
    // Converts the text; safe on any thread (materials are read on the loading thread).
    explicit FastPropertyName(const char* name) { Init(name); }

    int Init(const char* name);
    // "<noninit>" for -1 and for an ordinary value no name was given.
    const char* GetName() const;

    bool IsValid() const { return index != -1; }
    bool IsBuiltin() const { return IsShaderPropertyBuiltin(index); }
    bool IsBuiltinVector() const { return IsShaderPropertyBuiltinVector(index); }
    bool IsBuiltinMatrix() const { return IsShaderPropertyBuiltinMatrix(index); }
    bool IsBuiltinTexEnv() const { return IsShaderPropertyBuiltinTexEnv(index); }
    int BuiltinIndex() const { return GetShaderPropertyBuiltinIndex(index); }

    // Maps order names as signed integers.
    bool operator<(const FastPropertyName& other) const { return index < other.index; }
    bool operator==(const FastPropertyName& other) const { return index == other.index; }
    bool operator!=(const FastPropertyName& other) const { return index != other.index; }
};

// Frees the name table and the built-in tables at shutdown; the counter of ordinary names is
// kept, so values handed out before never come back for other names.
void CleanupFastPropertyNames();
