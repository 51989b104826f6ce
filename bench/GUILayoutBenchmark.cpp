// Automatic layout of 200 labels in nested groups (a row of 10 columns of 20) by an OnGUI script on
// the real embedded runtime with the built-in skin, against the same labels at the fixed
// rectangles the layout gave them: a repaint frame (its layout pass, then the drawing, the device
// finishing its work) and an input frame (its layout pass and a press on no control, nothing
// drawn). Prints the time per frame of both, the ratios laid out / fixed and the load average
// before and after the runs. The built-in skin, shaders and font come from the GUI end-to-end
// content's built-in file.
// `--profile N` runs only input frames, 20 to warm up and N laid out, then the same at the fixed
// rectangles, for instruction counts under callgrind: collected in GUIManager::DispatchEvent and
// split with --dump-before=CallStaticMethodInClass (the mode is set before each run of frames).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/IMGUI/DefaultGUIFont.h"
#include "Runtime/IMGUI/GUIClipTexture.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/TextMeshGenerator.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"
#include "Tests/Runtime/Scripting/ScriptingTestHost.h"
#include "bench/BestSeconds.h"
#include "bench/LoadAverage.h"

namespace
{
const char kScriptsAssembly[] = "GUILayoutScripts.dll";
constexpr int kWidth = 960;
constexpr int kHeight = 640;
constexpr int kFrames = 200;
constexpr int kRuns = 5;

bool StartDevice(EGLTestContext& context)
{
    if (!context.Create(kWidth, kHeight))
        return false;
    GetGfxDevicePlatform().describeContext = [](int& apiVersion, int& width, int& height) {
        apiVersion = 2;
        width = kWidth;
        height = kHeight;
        return true;
    };
    if (!InitializeGfxDevice())
        return false;
    GetScreenManager().SetScreenSize(kWidth, kHeight);
    return true;
}

void AddGUIFrameObject()
{
    GameObject* gameObject =
        static_cast<GameObject*>(Object::CreateInstanceOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->ResetToDefaults();
    gameObject->SetName("GUI");
    AddComponentUnchecked(*gameObject, Transform::kClassID, nullptr);
    MonoScript* script =
        static_cast<MonoScript*>(Object::CreateInstanceOfClass(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    script->Init("GUILayoutFrame", "", kScriptsAssembly);
    script->SetName("GUILayoutFrame");
    script->AwakeFromLoad(kDefaultAwakeFromLoad);
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(AddComponentUnchecked(*gameObject, MonoBehaviour::kClassID, nullptr));
    behaviour->SetScript(script->GetInstanceID());
    gameObject->Activate();
}

void RepaintFrame()
{
    GetGUIManager().Repaint();
    GetGfxDevice().FinishRendering();
}

void InputFrame()
{
    EventRecord press;
    press.type = kGUIMouseDown;
    press.mousePosition = Vector2f(950.0f, 630.0f);
    press.clickCount = 1;
    GetGUIManager().DispatchEvent(press, GUIManager::kDispatchInput);
}

void SetMode(MonoClass* frame, int mode)
{
    void* arguments[] = {&mode};
    CallStaticMethodInClass(frame, "SetMode", arguments);
}

double MicrosecondsPerFrame(void (*frameFunction)())
{
    return BestSeconds(kRuns, [frameFunction] {
        for (int i = 0; i < kFrames; ++i)
            frameFunction();
    }) / kFrames * 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    const int profileFrames = argc == 3 && std::strcmp(argv[1], "--profile") == 0 ? std::atoi(argv[2]) : 0;
    InitializeEngineRuntime();
    std::string dataFolder;
    bool ready = StartScriptingTestHost({{KORVA_ENGINE_ASSEMBLY, "KorvaEngine.dll"}, {KORVA_GUI_LAYOUT_ASSEMBLY, kScriptsAssembly}},
                                        dataFolder);
    EGLTestContext context;
    ready = ready && StartDevice(context);
    if (ready)
    {
        GetPersistentManager().SetPathRemap("library/korva default resources", KORVA_GUI_BUILTIN_FILE);
        SetDefaultGUIFont(nullptr);
        AddGUIFrameObject();
        RepaintFrame();
    }
    MonoClass* frame = ready ? GetMonoManager().FindClassInAssembly(kScriptsAssembly, "", "GUILayoutFrame") : nullptr;
    MonoObject* placed = frame != nullptr ? CallStaticMethodInClass(frame, "Placed", nullptr) : nullptr;
    if (placed == nullptr || !*static_cast<bool*>(mono_object_unbox(placed)))
    {
        std::fprintf(stderr, "the laid-out frame did not place its labels\n");
        if (!dataFolder.empty())
            DeleteRecursive(dataFolder);
        return 1;
    }
    if (profileFrames > 0)
    {
        // Each mode set again after its warm-up frames (the code compiled on first use), so that
        // the counts split into warm-up and measured frames.
        for (int mode : {1, 0})
        {
            SetMode(frame, mode);
            for (int i = 0; i < 20; ++i)
                InputFrame();
            SetMode(frame, mode);
            for (int i = 0; i < profileFrames; ++i)
                InputFrame();
        }
        if (!dataFolder.empty())
            DeleteRecursive(dataFolder);
        return 0;
    }
    PrintLoadAverage("before");
    const double laidOutRepaint = MicrosecondsPerFrame(RepaintFrame);
    const double laidOutInput = MicrosecondsPerFrame(InputFrame);
    SetMode(frame, 0);
    RepaintFrame();
    const double fixedRepaint = MicrosecondsPerFrame(RepaintFrame);
    const double fixedInput = MicrosecondsPerFrame(InputFrame);
    std::printf("%d frames of 200 labels in a row of 10 columns, best of %d runs\n", kFrames, kRuns);
    std::printf("repaint (layout pass and drawing), laid out %9.2f us/frame\n", laidOutRepaint);
    std::printf("repaint at the fixed rectangles             %9.2f us/frame\n", fixedRepaint);
    std::printf("ratio laid out / fixed, repaint             %9.2f\n", laidOutRepaint / fixedRepaint);
    std::printf("input (layout pass and a press), laid out   %9.2f us/frame\n", laidOutInput);
    std::printf("input at the fixed rectangles               %9.2f us/frame\n", fixedInput);
    std::printf("ratio laid out / fixed, input               %9.2f\n", laidOutInput / fixedInput);
    PrintLoadAverage("after");
    if (!dataFolder.empty())
        DeleteRecursive(dataFolder);
    return 0;
}
