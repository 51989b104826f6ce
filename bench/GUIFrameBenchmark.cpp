// A frame of the immediate-mode GUI with 100 labels and 20 buttons drawn by an OnGUI script on the
// real embedded runtime with the built-in skin (a press on no control and a repaint, each with its
// layout pass), against drawing the same bordered quads and cached text meshes directly. Both end
// with the device finishing its work. Prints the time per frame of both and the ratio GUI / direct.
// The built-in skin, shaders and font come from the GUI end-to-end content's built-in file.
#include <cstdio>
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

namespace
{
// The run starts the scripting runtime, then the graphics device, then makes an object carrying
// the GUIFrame script and draws one frame with it. Only then is the script asked, through
// Describe, which background, borders and font it used; those answers and the script's own
// rectangles fill a DirectFrame, so both sides draw from the same inputs. Each side gets an
// untimed frame before BestSeconds times it, the GUI first. A failure in any earlier step leaves
// the description empty, which ends the run with exit code 1.
const char kScriptsAssembly[] = "GUIFrameScripts.dll";
constexpr int kWidth = 960;
constexpr int kHeight = 640;
constexpr int kFrames = 200;
constexpr int kRuns = 5;

bool StartDevice(EGLTestContext& context)
{
    // The context comes first because the device is initialised on top of it. If either fails,
    // main creates no scene and goes to its error exit.
    if (!context.Create(kWidth, kHeight))
        return false;
    // Reports the size the context was created with, so the context, the device and the screen
    // manager all work from the same two constants.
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
    // The object is built by hand instead of being loaded from a scene, so its defaults, name and
    // components are set here one by one.
    GameObject* gameObject =
        static_cast<GameObject*>(Object::CreateInstanceOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->ResetToDefaults();
    gameObject->SetName("GUI");
    AddComponentUnchecked(*gameObject, Transform::kClassID, nullptr);
    MonoScript* script =
        static_cast<MonoScript*>(Object::CreateInstanceOfClass(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The class is looked up by name in the scripts assembly, with an empty namespace. The
    // behaviour refers to the script by instance ID, so the script has to be set up before
    // SetScript.
    script->Init("GUIFrame", "", kScriptsAssembly);
    script->SetName("GUIFrame");
    script->AwakeFromLoad(kDefaultAwakeFromLoad);
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(AddComponentUnchecked(*gameObject, MonoBehaviour::kClassID, nullptr));
    behaviour->SetScript(script->GetInstanceID());
    // Activation is last, so the behaviour already has its script when the object becomes active.
    gameObject->Activate();
}

void GUIFrame()
{
    // The point (500, 630) lies inside the 960 by 640 screen, near the edge at y = 640. Moving it
    // onto a control would change what the input half of the frame measures.
    EventRecord press;
    press.type = kGUIMouseDown;
    press.mousePosition = Vector2f(500.0f, 630.0f);
    press.clickCount = 1;
    GetGUIManager().DispatchEvent(press, GUIManager::kDispatchInput);
    GetGUIManager().Repaint();
    GetGfxDevice().FinishRendering();
}

Rectf ManagedRect(MonoClass* frame, const char* method, int index)
{
    // Mono takes value-type arguments by address, hence the pointer to index. The returned struct
    // arrives boxed and is copied out of the managed object at once, which relies on Rectf having
    // the same layout as the managed rectangle. A null result becomes a default Rectf.
    void* arguments[] = {&index};
    MonoObject* boxed = CallStaticMethodInClass(frame, method, arguments);
    return boxed != nullptr ? *static_cast<Rectf*>(mono_object_unbox(boxed)) : Rectf();
}

// The same frame without the GUI: for every control its background (buttons) and its text,
// through the same drawing calls and the same text-mesh cache.
struct DirectFrame
{
    Texture* background = nullptr;
    int border[4] = {};
    GUIStyle style;  // only its font is used
    // Rectangles and texts are parallel lists: Draw loops over the rectangles and uses the same
    // index for the text, so each pair must be filled to the same length.
    std::vector<Rectf> labelRects, buttonRects;
    std::vector<UTF16String> labelTexts, buttonTexts;

    void DrawText(const Rectf& rect, const UTF16String& text, int alignment, ColorRGBA32 color)
    {
        GUIContent content;
        content.text = text;
        // The same alignment goes into the mesh request here and into CalcContentRects below, so
        // that lines and block are placed alike. With no generator there is nothing to draw and
        // the text is skipped.
        TextMeshGenerator* generator = GetGUIContentGenerator(rect, content, style.GetCurrentFont(), alignment, false,
                                                              true, color, 0, 0, 0);
        if (generator == nullptr)
            return;
        const Rectf& extent = generator->GetTextRect();
        Rectf textRect, imageRect;
        float totalWidth, totalHeight;
        // Places the measured text extent inside the control's rectangle, with zero image size and
        // no offsets. Only textRect is used afterwards; the other outputs are just required by the
        // call.
        CalcContentRects(rect, 0.0f, 0.0f, extent.width, extent.height, &imageRect, &textRect, &totalWidth,
                         &totalHeight, 0, alignment, 0.0f, 0.0f);
        DrawGUITextMesh(style, textRect, *generator);
    }

    void Draw()
    {
        GfxDevice& device = GetGfxDevice();
        // Viewport, matrices and clip rectangle are set anew in every frame, so the result does
        // not depend on the state a GUI frame left on the device.
        device.SetViewport(0, 0, kWidth, kHeight);
        Matrix4x4f projection;
        // Bottom is 640 and top is 0, so y grows downwards as in GUI coordinates: (0, 0) is the
        // top left corner and (960, 640) the bottom right.
        projection.SetOrtho(0.0f, float(kWidth), float(kHeight), 0.0f, -1.0f, 100.0f);
        device.SetProjectionMatrix(projection);
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetViewMatrix(identity.GetPtr());
        device.SetWorldMatrix(identity.GetPtr());
        SetGUIClipRect(Rectf(0.0f, 0.0f, float(kWidth), float(kHeight)));
        const ColorRGBA32 white(255, 255, 255, 255), black(0, 0, 0, 255);
        for (size_t i = 0; i < labelRects.size(); ++i)
            DrawText(labelRects[i], labelTexts[i], 0, black);
        for (size_t i = 0; i < buttonRects.size(); ++i)
        {
            // The background goes first so that the button's text lands on top of it.
            DrawGUITextureWithBorders(buttonRects[i], background, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), float(border[0]),
                                      float(border[1]), float(border[2]), float(border[3]));
            DrawText(buttonRects[i], buttonTexts[i], 4, white);
        }
        device.FinishRendering();
    }
};
}

int main()
{
    InitializeEngineRuntime();
    std::string dataFolder;
    bool ready = StartScriptingTestHost({{KORVA_ENGINE_ASSEMBLY, "KorvaEngine.dll"}, {KORVA_GUI_FRAME_ASSEMBLY, kScriptsAssembly}},
                                        dataFolder);
    EGLTestContext context;
    ready = ready && StartDevice(context);
    if (ready)
    {
        GetPersistentManager().SetPathRemap("library/korva default resources", KORVA_GUI_BUILTIN_FILE);
        SetDefaultGUIFont(nullptr);
        AddGUIFrameObject();
        // This untimed frame gives Describe something to report and keeps first-use work out of
        // the measurement.
        GUIFrame();
    }
    MonoClass* frame = ready ? GetMonoManager().FindClassInAssembly(kScriptsAssembly, "", "GUIFrame") : nullptr;
    const std::string described =
        frame != nullptr ? ManagedStringToUtf8(reinterpret_cast<MonoString*>(CallStaticMethodInClass(frame, "Describe", nullptr)))
                         : std::string();
    DirectFrame direct;
    int backgroundID = 0, fontID = 0;
    std::istringstream fields(described);
    // Expects six integers separated by whitespace: texture ID, four borders, font ID. For
    // example, "12 6 6 4 4 30" gives texture 12, borders 6, 6, 4, 4 and font 30. The texture is
    // looked up only once all six have been read.
    if (!(fields >> backgroundID >> direct.border[0] >> direct.border[1] >> direct.border[2] >> direct.border[3] >> fontID) ||
        (direct.background = PPtr<Texture>::FromInstanceID(backgroundID).Get()) == nullptr)
    {
        std::fprintf(stderr, "the GUI frame did not draw the built-in skin (\"%s\")\n", described.c_str());
        if (!dataFolder.empty())
            DeleteRecursive(dataFolder);
        return 1;
    }
    // Has to be set before the first Draw, since DrawText takes its font from this style.
    direct.style.m_Font = PPtr<Object>::FromInstanceID(fontID);
    for (int i = 0; i < 100; ++i)
    {
        direct.labelRects.push_back(ManagedRect(frame, "LabelRect", i));
        direct.labelTexts.push_back(UTF16String(("Label " + std::to_string(i)).c_str()));
    }
    for (int i = 0; i < 20; ++i)
    {
        direct.buttonRects.push_back(ManagedRect(frame, "ButtonRect", i));
        direct.buttonTexts.push_back(UTF16String(("Button " + std::to_string(i)).c_str()));
    }
    // Requests every text mesh once before timing, so the timed frames can find them in the cache.
    direct.Draw();

    // BestSeconds covers kFrames frames, so dividing by 200 and multiplying by 1e6 gives
    // microseconds per frame: 0.1 s becomes 500 us.
    const double gui = BestSeconds(kRuns, [] {
        for (int i = 0; i < kFrames; ++i)
            GUIFrame();
    }) / kFrames * 1e6;
    const double drawn = BestSeconds(kRuns, [&] {
        for (int i = 0; i < kFrames; ++i)
            direct.Draw();
    }) / kFrames * 1e6;
    std::printf("%d frames of 100 labels and 20 buttons, best of %d runs\n", kFrames, kRuns);
    std::printf("GUI (press and repaint, each with layout)     %9.2f us/frame\n", gui);
    std::printf("the same quads and text meshes drawn directly %9.2f us/frame\n", drawn);
    std::printf("ratio GUI / direct                            %9.2f\n", gui / drawn);
    if (!dataFolder.empty())
        DeleteRecursive(dataFolder);
    return 0;
}
