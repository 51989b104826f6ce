/*
 * Gives font and text tests their common ground: classes registered once per program, a time
 * manager per test, fonts and textures that are cleaned up, and reference values from a Python
 * script. FontTest puts its time manager in the global slot and starts a first frame; the
 * factories hand what they make to Keep, and TearDown deletes it in reverse. DynamicFontTest wraps
 * this with a graphics device that is made after the base setup and released after the base
 * teardown.
 */
#include "Tests/Runtime/Filters/Misc/TextTestSupport.h"

#include <sstream>

#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/Misc/FontClasses.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/TextMeshGenerator.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Scene/TimeManager.h"
#include "Tests/Support/ProcessRun.h"

namespace
{
// Added during static initialisation, so googletest runs SetUp once before the first test; it also
// owns and deletes the object.
class TextClassEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterFontClasses();
        EnsureRenderingRuntime();
    }
};
::testing::Environment* const gTextClassEnvironment = ::testing::AddGlobalTestEnvironment(new TextClassEnvironment);
}

std::string RunFontReference(const std::string& arguments)
{
    // Callers quote their own arguments. Output of a failed run is dropped, so that nobody parses
    // half a result.
    const ProcessRun run = RunProcess(std::string("/usr/bin/python3 '") + KORVA_FONT_REFERENCE_SCRIPT + "' " + arguments);
    return run.status == 0 ? run.output : std::string();
}

OSFontFile MatchFont(const std::string& pattern)
{
    std::istringstream lines(RunFontReference("match '" + pattern + "'"));
    OSFontFile file;
    // Stays -1, with an empty path, when the script fails: the failed getline makes the next
    // extraction leave the index alone.
    file.faceIndex = -1;
    std::getline(lines, file.path);
    lines >> file.faceIndex;
    return file;
}

void FontTest::SetUp()
{
    m_Time = NewObjectWithLabel<TimeManager>(kMemBaseObject, kMemBaseObject, kCreateObjectDefault);
    Object::AllocateInstanceID(m_Time);
    m_Time->ResetTime();
    SetManagerByIndex(kTimeManagerSlot, m_Time);
    NextFrame();
}

void FontTest::TearDown()
{
    // Cached layouts are dropped while the fonts still exist.
    TextMeshGenerator::FlushCache();
    // Newest first, so a dynamic font goes before the texture that was kept ahead of it.
    for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
        DeleteObject(*object);
    m_Objects.clear();
    SetManagerByIndex(kTimeManagerSlot, nullptr);
    DeleteObject(m_Time);
    m_Time = nullptr;
}

void FontTest::NextFrame()
{
    m_Time->Update();
    AdvanceFontFrameCounterForTesting();
}

int FontTest::Frame() const
{
    return GetFontFrameCounter();
}

Font* FontTest::NewStaticFont()
{
    Font* font = static_cast<Font*>(Object::CreateInstanceOfClass(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    font->ResetToDefaults();
    font->AwakeFromLoad(kDefaultAwakeFromLoad);
    return Keep(font);
}

Texture2D* FontTest::NewTexture()
{
    return Keep(CreateTexture2D(kMemBaseObject, kDefaultAwakeFromLoad));
}

Font* FontTest::NewDynamicFont(const std::vector<std::string>& names, int size)
{
    Texture2D* texture = NewTexture();
    Font* font = static_cast<Font*>(Object::CreateInstanceOfClass(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    font->ResetToDefaults();
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(size);
    font->SetFontNames(names);
    font->SetTexture(PPtr<Texture>(texture));
    // Awakes last, with type, size, names and texture in place.
    font->AwakeFromLoad(kDefaultAwakeFromLoad);
    return Keep(font);
}

void DynamicFontTest::SetUp()
{
    FontTest::SetUp();
    m_Device = std::make_unique<MesaDevice>(64, 64);
    ASSERT_TRUE(m_Device->IsReady()) << "no headless EGL device";
}

void DynamicFontTest::TearDown()
{
    // Textures have to be deleted while the device still exists.
    FontTest::TearDown();
    m_Device.reset();
}
