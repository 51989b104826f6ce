// A thousand texture widgets of the widget kit in one panel, rendered for 600 frames with every
// widget changing colour each frame, and with one widget changing each frame, against the same
// quads in one mesh that native code writes every frame (positions, texture coordinates,
// colours), on the headless ES 2.0 device of the managed test host; then 500 sprites and 500
// one-character labels in one atlas, still and with one label changing its text each frame.
// Prints the milliseconds per frame of each, the managed bytes allocated per frame and the
// kit / native ratios.
#include <cstdio>
#include <string>
#include <vector>

#include <mono/metadata/object.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Managed/EngineHost/HostInternalCalls.h"
#include "Tests/Runtime/Scripting/ScriptingTestHost.h"

namespace
{
const char kScriptsAssembly[] = "WidgetPanelScripts.dll";
constexpr int kFrames = 600;
// The layout of WidgetPanelLoops: 1,000 quads of 16 units, 40 to a row, 24 units apart.
constexpr int kQuads = 1000;
constexpr int kColumns = 40;
constexpr float kStep = 24.0f;
constexpr float kHalf = 8.0f;

struct QuadArrays
{
    std::vector<Vector3f> vertices = std::vector<Vector3f>(kQuads * 4);
    std::vector<Vector2f> uvs = std::vector<Vector2f>(kQuads * 4);
    std::vector<ColorRGBA32> colours = std::vector<ColorRGBA32>(kQuads * 4);
};

void WidgetPanelLoops_WriteQuadsNatively(MonoObject* wrapper, int frame)
{
    static QuadArrays arrays;
    Mesh* mesh = ManagedWrapperToNativeOrThrow<Mesh>(wrapper);
    if (mesh == nullptr)
        return;
    for (int i = 0; i < kQuads; ++i)
    {
        const float x = float(i % kColumns) * kStep - 468.0f;
        const float y = float(i / kColumns) * kStep - 300.0f;
        Vector3f* v = &arrays.vertices[size_t(i) * 4];
        v[0] = Vector3f(x - kHalf, y - kHalf, 0.0f);
        v[1] = Vector3f(x - kHalf, y + kHalf, 0.0f);
        v[2] = Vector3f(x + kHalf, y - kHalf, 0.0f);
        v[3] = Vector3f(x + kHalf, y + kHalf, 0.0f);
        Vector2f* uv = &arrays.uvs[size_t(i) * 4];
        uv[0] = Vector2f(0.0f, 0.0f);
        uv[1] = Vector2f(0.0f, 1.0f);
        uv[2] = Vector2f(1.0f, 0.0f);
        uv[3] = Vector2f(1.0f, 1.0f);
        const ColorRGBA32 colour(uint8_t((i + frame) & 255), uint8_t((i * 3 + frame) & 255), 200, 255);
        for (int k = 0; k < 4; ++k)
            arrays.colours[size_t(i) * 4 + k] = colour;
    }
    mesh->SetVertices(arrays.vertices.data(), kQuads * 4);
    mesh->SetUV(0, arrays.uvs.data(), kQuads * 4);
    mesh->SetColors32(arrays.colours.data(), kQuads * 4);
}
}

int main()
{
    InitializeEngineRuntime();
    std::string dataFolder;
    const bool started = StartScriptingTestHost({{KORVA_ENGINE_ASSEMBLY, "KorvaEngine.dll"},
                                                 {KORVA_NET_ASSEMBLY, "KorvaNet.dll"},
                                                 {KORVA_GAME_ASSEMBLY, "KorvaGame.dll"},
                                                 {KORVA_WIDGET_PANEL_ASSEMBLY, kScriptsAssembly}},
                                                dataFolder);
    MonoClass* loops = started ? GetMonoManager().FindClassInAssembly(kScriptsAssembly, "", "WidgetPanelLoops") : nullptr;
    if (loops != nullptr)
    {
        RegisterTestHostInternalCalls();
        static const InternalCall kCalls[] = {
            KORVA_ICALL("WidgetPanelLoops::WriteQuadsNatively", WidgetPanelLoops_WriteQuadsNatively),
        };
        RegisterInternalCalls(kCalls);
        int frames = kFrames;
        void* arguments[] = {CreateManagedStringFromStd(KORVA_KIT_SHADERS), &frames};
        CallStaticMethodInClass(loops, "Run", arguments);
    }
    if (!dataFolder.empty())
        DeleteRecursive(dataFolder);
    std::fflush(stdout);
    return loops != nullptr ? 0 : 1;
}
