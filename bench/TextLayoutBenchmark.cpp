// Laying out a 2,000-character text with a 16-pixel dynamic font (DejaVu Sans): cold (the font's
// texture emptied first, so every distinct glyph is rendered, packed and uploaded) and warm (the
// glyphs cached, only the layout made again), against FreeType rendering each of the 2,000
// characters itself (FT_Load_Char with rendering, no packing). Prints Google Benchmark's table,
// then each run's time in microseconds and its ratio to FreeType.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/FontClasses.h"
#include "Runtime/Filters/Misc/GetFonts.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/TextMeshGenerator.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"
#include "bench/RatioReporter.h"

namespace
{
// Registers three benchmarks that share one Scene: the font, the text as bytes and as UTF-16, and
// a FreeType face opened on the font's file. The first benchmark to run builds the scene through
// GetScene, and it is kept until the process ends. Both layout benchmarks call the same Layout;
// they differ in whether the font's texture is emptied inside the loop. The FreeType loop gives
// the time the layouts are compared with.
constexpr int kSize = 16;

// Repeats the paragraph until it reaches 2,000 bytes, then cuts it to exactly that. The text is
// plain ASCII, so bytes, characters and UTF-16 units are the same in number.
std::string MakeText()
{
    const std::string paragraph =
        "Strike! The ball rolls down lane 7 at 27.4 km/h, hooks late and scatters all ten pins; "
        "spare conversions (9/10) and splits like 7-10 decide the frame.\n";
    std::string text;
    while (text.size() < 2000)
        text += paragraph;
    text.resize(2000);
    return text;
}

struct Scene
{
    MesaDevice* device = nullptr;
    Font* font = nullptr;
    std::string text;
    UTF16String units;
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    // Stops with false at the first step that fails, leaving the later members null or empty;
    // GetScene then ends the process, so no benchmark sees a half-built scene.
    bool Create()
    {
        RegisterFontClasses();
        EnsureRenderingRuntime();
        device = new MesaDevice(64, 64);
        if (!device->IsReady())
            return false;
        Texture2D* texture = CreateTexture2D(kMemBaseObject, kDefaultAwakeFromLoad);
        font = static_cast<Font*>(Object::CreateInstanceOfClass(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        font->ResetToDefaults();
        font->SetConvertCase(Font::kDynamicFont);
        font->SetFontSize(kSize);
        font->SetFontNames({"DejaVu Sans"});
        font->SetTexture(PPtr<Texture>(texture));
        font->AwakeFromLoad(kDefaultAwakeFromLoad);
        text = MakeText();
        units = UTF16String(text.c_str());

        // Looks the same family up in the system's font map, so that FreeType opens the file and
        // face listed there.
        auto found = GetOSFontMap().find(FontFaceKey{"DejaVu Sans", 0});
        if (found == GetOSFontMap().end() || FT_Init_FreeType(&library) != 0)
            return false;
        // FreeType takes the size in 64ths of a point: 16 * 64 = 1024 is 16 points, and at 72 dpi
        // a point is one pixel, which matches the font's size. The width of 0 means the same as
        // the height.
        return FT_New_Face(library, found->second.path.c_str(), found->second.faceIndex, &face) == 0 &&
               FT_Set_Char_Size(face, 0, kSize * 64, 72, 72) == 0;
    }

    // Flushes the generator's cache first, so that Get has to make the layout again instead of
    // returning the previous one.
    void Layout()
    {
        TextMeshGenerator::FlushCache();
        TextMeshGenerator* layout = TextMeshGenerator::Get(units, font, 0, 0, 0.0f, 4.0f, 1.0f, false, false,
                                                           ColorRGBA32(255, 255, 255, 255), 0, 0);
        benchmark::DoNotOptimize(layout->GetTextRect());
    }
};

Scene& GetScene()
{
    static Scene scene;
    static bool created = false;
    if (!created)
    {
        created = true;
        if (!scene.Create())
        {
            std::fprintf(stderr, "no headless device or no DejaVu Sans\n");
            std::exit(1);
        }
    }
    return scene;
}

// The reset is inside the timed loop, so its own cost counts in the cold figure.
void LayoutCold(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        scene.font->ResetCachedTexture();
        scene.Layout();
    }
}

// The layout before the loop puts the glyphs into the font's texture, so the first timed pass is
// already warm.
void LayoutWarm(benchmark::State& state)
{
    Scene& scene = GetScene();
    scene.Layout();
    for (auto _ : state)
        scene.Layout();
}

// Renders repeated characters again each time, whereas a cold layout renders each distinct glyph
// once.
void FreeTypeDirect(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        for (char c : scene.text)
        {
            // The cast through UInt8 keeps a negative char from turning into a huge character
            // code. Each load replaces the bitmap in the face's one glyph slot, so it is used
            // before the next load.
            FT_Load_Char(scene.face, FT_ULong(UInt8(c)), FT_LOAD_NO_HINTING | FT_LOAD_RENDER);
            benchmark::DoNotOptimize(scene.face->glyph->bitmap.buffer);
        }
    }
}
}

int main(int argc, char** argv)
{
    InitializeEngineRuntime();
    benchmark::RegisterBenchmark("FreeType", FreeTypeDirect)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("layout, cold", LayoutCold)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("layout, warm", LayoutWarm)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    // "FreeType" repeats the name the first benchmark is registered under, and "us" matches the
    // microsecond unit of all three; a change to either has to be made in both places.
    RatioReporter reporter("2,000 characters, DejaVu Sans 16", "us", "FreeType", 1.0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
