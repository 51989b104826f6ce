#pragma once
// The font and text tests: the engine's classes with the font classes, once per program; a frame
// counter per test; fonts made as code makes them; and the reference values of font_reference.py
// (FreeType through python3-freetype, fontconfig's fc-match, bytes packed with struct).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/GetFonts.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

class TimeManager;
class Texture2D;

// Output of font_reference.py with the arguments; empty when it fails.
std::string RunFontReference(const std::string& arguments);
// fc-match's file and face index for a fontconfig pattern.
OSFontFile MatchFont(const std::string& pattern);

class FontTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A static font (reset, awake mode 4), deleted after the test.
    Font* NewStaticFont();
    // A dynamic font of the families at the size with an Alpha8 texture, awoken.
    Font* NewDynamicFont(const std::vector<std::string>& names, int size);
    Texture2D* NewTexture();
    // Deleted after the test, in reverse order.
    template <class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }
    // Advances the frame counters of fonts (passes) and of text layouts (rendered frames).
    void NextFrame();
    int Frame() const;

    TimeManager* m_Time = nullptr;
    std::vector<Object*> m_Objects;
};

// With the engine's device on a headless Mesa context: dynamic fonts upload their texture.
class DynamicFontTest : public FontTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<MesaDevice> m_Device;
};
