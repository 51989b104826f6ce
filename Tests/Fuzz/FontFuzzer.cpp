// Fuzzed bytes as the data of a dynamic font (a font file stored in the font asset): the font is
// awoken as a loaded one, opens its face over the bytes, places a text's characters in its
// texture at several sizes and styles and renders glyphs, then is destroyed. The engine's classes
// and a headless OpenGL ES device start once.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/IMGUI/RichTextTags.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"

namespace
{
constexpr int kScreenSize = 16;
TimeManager* gTime = nullptr;

[[noreturn]] void Fail(const char* what)
{
    fprintf(stderr, "font fuzzer: %s\n", what);
    std::abort();
}

void StartOnce()
{
    EngineStaticInitialize();
    CreatePersistentManager();
    InitializeEngine();
    static EGLTestContext context;
    if (!context.Create(kScreenSize, kScreenSize))
        Fail("no headless OpenGL ES context");
    GetGfxDevicePlatform().describeContext = [](int& apiVersion, int& width, int& height) {
        apiVersion = 2;
        width = height = kScreenSize;
        return true;
    };
    if (!InitializeGfxDevice())
        Fail("the graphics device did not start");
    InitializeEngineGraphics();
    gTime = NewObjectWithLabel<TimeManager>(kMemBaseObject, kMemBaseObject, kCreateObjectDefault);
    Object::AllocateInstanceID(gTime);
    gTime->ResetTime();
    SetManagerByIndex(kTimeManagerSlot, gTime);
}

// Latin letters with descenders and ligature pairs, punctuation, accented and non-Latin
// characters and a code no font has.
const char16_t kText[] = u"Ag W%j, fi\u00E9\u20AC\u0416\u05D0\uFFFD\u4E2D";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (StartOnce(), true);
    (void)started;
    gTime->Update();
    AdvanceFontFrameCounterForTesting();

    Texture2D* texture = CreateTexture2D(kMemBaseObject, kDefaultAwakeFromLoad);
    Font* font = static_cast<Font*>(Object::CreateInstanceOfClass(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    font->ResetToDefaults();
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(16);
    font->SetTexture(PPtr<Texture>(texture));
    font->SetFontData(std::vector<UInt8>(data, data + size));
    font->AwakeFromLoad(kDidLoadFromDisk);

    const UInt16* text = reinterpret_cast<const UInt16*>(kText);
    const int length = int(std::size(kText)) - 1;
    static bool first = true;
    for (int style : {0, int(kFontStyleBold), int(kFontStyleItalic), int(kFontStyleBold | kFontStyleItalic)})
    {
        for (int fontSize : {0, 7, 40})
        {
            font->CacheFontForText(text, length, fontSize, style, std::vector<RichTextTag>());
            for (int i = 0; i < length; ++i)
                font->GetCharacterWidth(text[i], fontSize, style);
        }
        RenderedGlyph glyph;
        const UInt8* rows = font->RenderGlyph('A', 64, style, glyph);
        // The unchanged font must render: when it does not, the cases test nothing.
        if (first && style == 0 && rows == nullptr)
            Fail("the unchanged font renders no 'A'");
    }
    first = false;
    DeleteObject(font);
    DeleteObject(texture);
    return 0;
}
