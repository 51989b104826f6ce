/*
 * Drives procedural materials from load to uploaded pixels and compares the results with images
 * computed by a separate Python reference. A material's changed inputs are queued, a worker thread
 * links and computes, and an integration step on the main thread uploads the results, so the tests
 * wait for the material before they read a texture. Further tests cover the cache files on disk,
 * presets as XML text, image inputs, shared linked data, and objects destroyed while work is
 * pending. Inputs and outputs are known to the reference by number: 1 is the tint, 2 the cells, 3
 * the mix, 4 the random seed, and 100 to 103 are the output textures.
 */
#include <dirent.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <locale>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Misc/Caching/CacheFiles.h"
#include "Runtime/Misc/Caching/CachingManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Tests/Runtime/Graphics/Procedural/ProceduralTestSupport.h"
#include "Tests/Support/ProcessRun.h"
#include "Tests/Support/TestLogCapture.h"

// Declared here by hand, so the signature must match the definition exactly or the tests will not
// link. It fills the list with the comma-separated parts of one attribute and returns how many
// there are.
int ParsePresetAttribute(const std::string& name, const std::string& line, std::vector<std::string>& values);

namespace
{
// Loads the material and blocks until its work is done. Without the wait a test would read
// textures that the worker has not computed yet.
void Generate(ProceduralMaterial& material)
{
    material.AwakeFromLoad(kDefaultAwakeFromLoad | 1);
    GetSubstanceSystem()->WaitForMaterial(&material);
}

// A file that can't be opened gives an empty string, not an error, so callers check the size or
// the content before they index into it.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
}

// Load path: linked and computed on the worker, uploaded by the main thread's integration.
TEST_F(ProceduralTest, GeneratedOutputsEqualThePythonReference)
{
    ProceduralMaterial* material = MakeMaterial();
    Generate(*material);
    ASSERT_FALSE(material->IsBroken());
    ASSERT_NE(material->GetSubstanceHandle(), nullptr);
    EXPECT_FALSE(material->IsProcessing());
    const auto reference = Reference();
    for (uint32_t uid : {100u, 101u, 102u, 103u})
    {
        ProceduralTexture* texture = TextureOf(*material, uid);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->HasBeenGenerated());
        // The reference is keyed by output number, so a result uploaded to the wrong texture fails
        // here as well.
        ExpectPixels(*texture, reference.at(uid));
    }
}

TEST_F(ProceduralTest, TheWorkerIsAThreadOfItsOwnName)
{
    // The worker names itself when it starts: poll for a while.
    bool found = false;
    // The number of tries is bounded, so a worker that never starts fails the test instead of
    // hanging it.
    for (int attempt = 0; attempt < 500 && !found; ++attempt)
    {
        if (DIR* tasks = opendir("/proc/self/task"))
        {
            // Linux keeps at most 15 characters of a thread name, and the searched text is exactly
            // 15 long. The file also ends in a newline, so only the start is compared. A thread
            // that has exited in the meantime reads as empty and does not match.
            while (dirent* entry = readdir(tasks))
                if (ReadFile(std::string("/proc/self/task/") + entry->d_name + "/comm").rfind("KorvaSubstanceT", 0) == 0)
                    found = true;
            closedir(tasks);
        }
        if (!found)
            Thread::Sleep(0.002);
    }
    EXPECT_TRUE(found);
}

TEST_F(ProceduralTest, InputsChangedAndRebuiltChangeThePixels)
{
    ProceduralMaterial* material = MakeMaterial();
    Generate(*material);
    const float green[4] = {0, 1, 0, 1};
    material->SetProceduralVector("tint", green);
    material->SetProceduralFloat("mix", 0.75f);
    material->SetProceduralFloat("cells", 2.6f);  // integer input: rounds to 3
    // Only asks for the work: the material counts as processing until the results are in. The
    // immediate variant below returns with them finished.
    material->RebuildTextures();
    EXPECT_TRUE(material->IsProcessing());
    material->RebuildTexturesImmediately();
    EXPECT_FALSE(material->IsProcessing());
    EXPECT_FLOAT_EQ(material->GetProceduralFloat("cells"), 3.0f);
    // The reference is given 3 cells, not 2.6, so the pixels also prove that the rounding happened
    // before the computation.
    const auto reference = Reference(R"({"1": [0, 1, 0, 1], "3": [0.75], "2": [3]})");
    for (uint32_t uid : {100u, 101u, 103u})
        ExpectPixels(*TextureOf(*material, uid), reference.at(uid));
}

TEST_F(ProceduralTest, AChangeWithoutARebuildIsDroppedAtTheNextIntegration)
{
    ProceduralMaterial* material = MakeMaterial();
    Generate(*material);
    material->SetProceduralFloat("mix", 0.9f);
    // This integration runs with a value waiting but no rebuild asked for, and that is what drops
    // the 0.9. The rebuild after it therefore works with 0.25, the value the material was made
    // with.
    GetSubstanceSystem()->Integrate(false);
    material->RebuildTexturesImmediately();
    EXPECT_FLOAT_EQ(material->GetProceduralFloat("mix"), 0.25f);
    ExpectPixels(*TextureOf(*material, 103), Reference().at(103));
}

TEST_F(ProceduralTest, AnImageInputIsReadFromItsTexture)
{
    ProceduralMaterial* material = MakeMaterial({103});
    auto* overlay = static_cast<Texture2D*>(
        Object::CreateInstanceOfClass(Texture2D::kClassID, 0, kMemTexture, kCreateObjectDefault));
    m_Objects.push_back(overlay);
    // The output's size, so that the engine's scaling to the requested size keeps every texel.
    ASSERT_TRUE(overlay->InitTexture(4, 4, kTexFormatRGBA32));
    ImageReference image;
    ASSERT_TRUE(overlay->GetWriteImageReference(&image));
    std::string topFirst;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // Red follows the column, green the row, and blue falls as red rises, so a mirrored,
            // turned or channel-swapped image can't pass for the right one.
            const uint8_t texel[4] = {uint8_t(x * 60), uint8_t(y * 70), uint8_t(255 - x * 20), 255};
            std::memcpy(image.GetRowPtr(y) + x * 4, texel, 4);
        }
    // Row 0 of the texture is the bottom one, so the rows are written from 3 down to 0 for the
    // reference. Each row is 4 texels x 4 bytes = 16 bytes, as two hex digits each.
    for (int y = 3; y >= 0; --y)
        for (int x = 0; x < 16; ++x)
            topFirst += FormatString("%02x", image.GetRowPtr(y)[x]);
    Generate(*material);
    ExpectPixels(*TextureOf(*material, 103), Reference().at(103));  // no texture: a white image

    material->SetProceduralTexture("overlay", overlay);
    EXPECT_EQ(material->GetProceduralTexture("overlay"), nullptr);  // not yet applied: queued for the worker
    material->RebuildTexturesImmediately();
    EXPECT_EQ(material->GetProceduralTexture("overlay"), overlay);
    // The kit reads image inputs top row first.
    ExpectPixels(*TextureOf(*material, 103),
                 Reference(R"({"image:5": {"width": 4, "height": 4, "rgba": ")" + topFirst + R"("}})").at(103));
}

TEST_F(ProceduralTest, InstanceCopiesLinkOnceAndShareThePackagesLinkedData)
{
    ProceduralMaterial* source = MakeMaterial();
    Generate(*source);
    ProceduralMaterial* first = ProceduralMaterial::Clone(*source);
    ProceduralMaterial* second = ProceduralMaterial::Clone(*source);
    m_Objects.push_back(first);
    m_Objects.push_back(second);
    for (ProceduralMaterial* copy : {first, second})
    {
        EXPECT_NE(copy->GetFlags() & ProceduralMaterial::kFlagFreshClone, 0u);
        EXPECT_NE(copy->GetFlags() & ProceduralMaterial::kFlagInstanceCopy, 0u);
        // A fresh copy still shows its source's textures. Only its own rebuild gives it textures
        // of its own, which the end of the test checks.
        EXPECT_EQ(copy->GetGeneratedTextures(), source->GetGeneratedTextures());
    }
    // Generating the source does not store linked data in the package; the first copy to link
    // does. This check has to come before that rebuild.
    EXPECT_FALSE(m_Archive->IsLinkedDataSaved("Tiles"));
    first->RebuildTexturesImmediately();
    ASSERT_TRUE(m_Archive->IsLinkedDataSaved("Tiles"));
    // The address is kept, not the content: both copies must point at this very block, not at
    // equal copies of it.
    const uint8_t* stored = m_Archive->GetLinkedData("Tiles");
    second->RebuildTexturesImmediately();
    ASSERT_NE(first->GetLinkedSubstance(), nullptr);
    ASSERT_NE(second->GetLinkedSubstance(), nullptr);
    EXPECT_EQ(first->GetLinkedSubstance()->linkedData, stored);
    EXPECT_EQ(second->GetLinkedSubstance()->linkedData, stored);
    // The block belongs to the package and the first copy uses it too, so the second must not
    // count itself as its owner.
    EXPECT_FALSE(second->GetLinkedSubstance()->ownsLinkedData);
    const auto reference = Reference();
    for (ProceduralMaterial* copy : {first, second})
        for (uint32_t uid : {100u, 101u, 102u, 103u})
        {
            ProceduralTexture* texture = TextureOf(*copy, uid);
            EXPECT_NE(texture, TextureOf(*source, uid));
            ExpectPixels(*texture, reference.at(uid));
        }
}

TEST_F(ProceduralTest, MaterialsLinkedTogetherShareOneHandleAndPushThePackageOnce)
{
    ProceduralMaterial* a = MakeMaterial({100});
    ProceduralMaterial* b = MakeMaterial({101}, 1, false);  // identifiers read from the package first
    // Both materials are resolved before they are linked together in one call.
    a->ResolveDependencies(false);
    b->ResolveDependencies(false);
    PackSubstances({a, b});
    ASSERT_NE(a->GetSubstanceHandle(), nullptr);
    EXPECT_EQ(a->GetSubstanceHandle(), b->GetSubstanceHandle());
    // One reference for each of the two materials on the shared handle.
    EXPECT_EQ(a->GetLinkedSubstance()->referenceCount, 2);
    // This material was made without its identifiers, so the 3 can only have come from the
    // package.
    EXPECT_EQ(b->FindInput("mix")->internalIdentifier, 3u);
    EXPECT_EQ(m_Archive->m_Pushed, 0);
}

TEST_F(ProceduralTest, ALinkingPassTakesAtMostTwentyMaterials)
{
    std::vector<ProceduralMaterial*> materials;
    for (int i = 0; i < 30; ++i)
    {
        materials.push_back(MakeMaterial({100}, 0));
        materials.back()->ResolveDependencies(false);
        GetSubstanceSystem()->QueueForLinking(materials.back());
    }
    SubstanceSystem& system = *GetSubstanceSystem();
    EXPECT_EQ(system.GetLinkListSizeForTests(), 30u);
    // The first pass takes 20 of the 30 and leaves 10 in the list; the second takes the rest.
    system.QueuePendingMaterials();
    EXPECT_EQ(system.GetLinkListSizeForTests(), 10u);
    system.QueuePendingMaterials();
    EXPECT_EQ(system.GetLinkListSizeForTests(), 0u);
    // Behaviour 0: linked, not computed.
    EXPECT_FALSE(system.IsMaterialBusy(materials.front()));
    EXPECT_FALSE(TextureOf(*materials.front(), 100)->HasBeenGenerated());
}

TEST_F(ProceduralTest, CacheFilesAreWrittenAndReadBackOnTheNextLoad)
{
    ProceduralMaterial* first = MakeMaterial({100, 101}, 4);
    // The cache entry is named after the hash, so the hash has to be set before the material is
    // generated. Bytes 1 and 22 appear in the name as the hex pairs 01 and 16.
    first->GetHash().bytes[0] = 1;
    first->GetHash().bytes[1] = 22;
    Generate(*first);
    // The material was made with behaviour 4; once its outputs are saved in the cache it reports
    // 1.
    EXPECT_EQ(first->GetLoadingBehavior(), 1);
    const std::string entry = first->GetCacheEntryPath();
    ASSERT_FALSE(entry.empty());
    EXPECT_NE(entry.find("01-16-00-00"), std::string::npos);
    // The file layout, read here byte by byte: 12-byte record, count, pixels.
    const std::string file = ReadFile(entry + "/100.cache");
    // 16 bytes of header, 8 x 8 x 4 = 256 for the first level and 4 x 4 x 4 = 64 for the second:
    // 336 in all.
    ASSERT_EQ(file.size(), 16u + 8 * 8 * 4 + 4 * 4 * 4);
    // Reads two bytes, low byte first. The casts to an unsigned byte keep values from 128 up from
    // turning negative.
    auto u16 = [&](size_t at) { return unsigned(uint8_t(file[at])) | unsigned(uint8_t(file[at + 1])) << 8; };
    // The first four bytes are the record's address word, which must be zero in a file, since an
    // address means nothing to a later run.
    EXPECT_EQ(u16(0) | u16(2), 0u);
    EXPECT_EQ(u16(4), 8u);
    EXPECT_EQ(u16(6), 8u);
    // The count is 4 bytes long, but 256 + 64 = 320 fits in the lower two.
    EXPECT_EQ(u16(12), 8u * 8 * 4 + 4 * 4 * 4);
    const auto reference = Reference();
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 16, file.begin() + 16 + 256), reference.at(100).rgba);

    // A second run: a new material of the same hash takes its outputs from the files.
    DestroySubstanceSystem();
    // The caching manager goes as well as the substance system, so the second material starts
    // without anything either of them held in memory.
    DestroyCachingManager();
    CreateSubstanceSystem();
    // Mark the file so that only a read from the cache can produce these pixels.
    std::string changed = file;
    // Byte 16 is the first one after the header, the red of the first texel.
    changed[16] = char(17);
    WriteBytesToFile(changed.data(), int(changed.size()), entry + "/100.cache");
    ProceduralMaterial* second = MakeMaterial({100, 101}, 4);
    // The same hash leads to the same entry. It has to be copied before the load looks for the
    // files.
    second->GetHash() = first->GetHash();
    Generate(*second);
    EXPECT_EQ(second->GetLoadingBehavior(), 1);
    std::vector<uint8_t> pixels = ReadTexture(*TextureOf(*second, 100));
    EXPECT_EQ(pixels[0], 17);
    ExpectPixels(*TextureOf(*second, 101), reference.at(101));
}

// One output's file gone: the other output still comes from its file, the missing one is
// computed, and the entry lists both again.
TEST_F(ProceduralTest, AnOutputMissingFromTheCacheIsComputedBesideTheOnesRead)
{
    ProceduralMaterial* first = MakeMaterial({100, 101}, 4);
    Generate(*first);
    const std::string entry = first->GetCacheEntryPath();
    std::string kept = ReadFile(entry + "/100.cache");
    ASSERT_EQ(kept.size(), 16u + 8 * 8 * 4 + 4 * 4 * 4);
    kept[16] = char(17);
    WriteBytesToFile(kept.data(), int(kept.size()), entry + "/100.cache");
    // Only the pixel file goes; the entry itself and its other file stay.
    ASSERT_EQ(std::remove((entry + "/101.cache").c_str()), 0);
    DestroySubstanceSystem();
    DestroyCachingManager();
    CreateSubstanceSystem();

    ProceduralMaterial* second = MakeMaterial({100, 101}, 4);
    Generate(*second);
    EXPECT_EQ(ReadTexture(*TextureOf(*second, 100))[0], 17) << "read from its file";
    ExpectPixels(*TextureOf(*second, 101), Reference().at(101));
    // More than the 16 header bytes means that pixels were written too.
    EXPECT_GT(ReadFile(entry + "/101.cache").size(), 16u) << "saved again";
    const std::string info = ReadFile(entry + "/__info");
    EXPECT_NE(info.find("100.cache"), std::string::npos) << info;
    EXPECT_NE(info.find("101.cache"), std::string::npos) << info;
}

TEST_F(ProceduralTest, ACacheFileWithABadCountIsDeletedAndTheOutputComputed)
{
    ProceduralMaterial* first = MakeMaterial({100}, 4);
    Generate(*first);
    const std::string entry = first->GetCacheEntryPath();
    std::string file = ReadFile(entry + "/100.cache");
    ASSERT_GE(file.size(), 16u);
    // Byte 15 is the highest byte of the count, so 320 becomes 0x7F000140, more than two thousand
    // million.
    file[15] = char(0x7F);  // a count far beyond the file and the record's size
    WriteBytesToFile(file.data(), int(file.size()), entry + "/100.cache");
    DestroySubstanceSystem();
    DestroyCachingManager();
    CreateSubstanceSystem();
    ProceduralMaterial* second = MakeMaterial({100}, 4);
    Generate(*second);
    ExpectPixels(*TextureOf(*second, 100), Reference().at(100));
    // Computed again and saved again with the right count.
    const std::string rewritten = ReadFile(entry + "/100.cache");
    ASSERT_GE(rewritten.size(), 16u);
    // The right count, 320, is 0x140, which leaves the highest byte at zero.
    EXPECT_EQ(uint8_t(rewritten[15]), 0);
}

// A texture asked for twice reads its cache file once: a second read wrote over the first
// record, and the first pixel buffer was never freed. (A material whose list names a texture
// twice is refused by the linker before its outputs are loaded, so the load is called here.)
// The entry is written by Python from the file format.
TEST_F(ProceduralTest, ATextureAskedForTwiceIsReadFromItsCacheFileOnce)
{
    MemoryManager& memory = GetMemoryManager();
    // The material is never generated here: the test needs only its texture and the path of its
    // entry.
    ProceduralMaterial* material = MakeMaterial({100}, 4);
    ProceduralTexture& texture = *material->GetTexturePPtrs().front();
    const std::string entry = material->GetCacheEntryPath();
    ASSERT_FALSE(entry.empty());
    const std::string script = TempPath("write_entry.py");
    // The header packs to 4 + 2 + 2 + 4 x 1 + 4 = 16 bytes. The two levels have different colours,
    // 64 texels of the first and 16 of the second.
    const std::string writer =
        "import struct, sys\n"
        "pixels = bytes([17, 34, 51, 255]) * 64 + bytes([68, 85, 102, 255]) * 16\n"
        "# the kit's record (address word, width, height, format RGBA8, kit byte, one more level,\n"
        "# kit byte), the pixel byte count, the pixels\n"
        "with open(sys.argv[1] + '/100.cache', 'wb') as f:\n"
        "    f.write(struct.pack('<IHHBBBBI', 0, 8, 8, 0, 0, 1, 0, len(pixels)) + pixels)\n";
    WriteBytesToFile(writer.data(), int(writer.size()), script);
    const ProcessRun run = RunProcess("/usr/bin/python3 " + script + " " + entry);
    ASSERT_EQ(run.status, 0) << run.output;

    // Measured after the material exists and before anything is loaded, so the difference at the
    // end comes from the load alone.
    const size_t before = memory.GetAllocatedMemoryForLabel(kMemSubstance);
    SubstanceResults results;
    std::string path;
    EXPECT_TRUE(material->LoadCachedOutput(path, results, entry, texture));
    // The second request for the same texture also succeeds but must leave the single record as it
    // is.
    EXPECT_TRUE(material->LoadCachedOutput(path, results, entry, texture));
    EXPECT_EQ(path, entry + "/100.cache");
    ASSERT_EQ(results.size(), 1u);
    const SubstanceOutputRecord& record = results.begin()->second;
    EXPECT_EQ(record.width, 8);
    // Counts the levels after the first: 8 x 8 plus one of 4 x 4.
    EXPECT_EQ(record.mipmapCount, 1);
    ASSERT_NE(record.buffer, nullptr);
    EXPECT_EQ(static_cast<const uint8_t*>(record.buffer)[1], 34);
    // The buffer isn't released along with the results, so it is freed by hand before measuring. A
    // second read would still leave its 320 bytes allocated.
    FreeWithLabel(record.buffer, kMemSubstance);
    EXPECT_EQ(memory.GetAllocatedMemoryForLabel(kMemSubstance), before) << "a pixel buffer left behind";
}

TEST(ProceduralCacheNames, DifferentHashesNeverShareAName)
{
    Hash128 a, b, zero;
    a.bytes[0] = 1;
    a.bytes[1] = 22;
    // Written in decimal without fixed widths, 1 then 22 and 12 then 2 would both read 122. Two
    // hex digits per byte and a dash keep them apart: 01-16 and 0c-02.
    b.bytes[0] = 12;
    b.bytes[1] = 2;
    EXPECT_NE(ProceduralMaterial::CacheEntryName(a), ProceduralMaterial::CacheEntryName(b));
    EXPECT_EQ(ProceduralMaterial::CacheEntryName(zero), "00-00-00-00-00-00-00-00-00-00-00-00-00-00-00-00");
}

TEST(ProceduralInputClamping, ValuesAreClampedByKindAndRange)
{
    struct Case
    {
        int internalType;
        bool ranged;
        float minimum, maximum, given, expected;
    };
    // Kind 4 holds whole numbers, kind 0 does not. The whole-number results agree with adding 0.5
    // and cutting toward zero: 2.5 becomes 3.0, and -1.7 becomes -1.2, cut to -1. With a range,
    // 10.6 ends at the maximum of 10.
    const Case cases[] = {
        {4, false, 0, 0, 2.5f, 3.0f},     {4, false, 0, 0, -1.7f, -1.0f}, {4, true, 0, 10, 10.6f, 10.0f},
        {4, true, 0, 10, -3.0f, 0.0f},    {0, true, 0, 1, 1.5f, 1.0f},    {0, false, 0, 0, 1.5f, 1.5f},
        {0, true, 0, 1, -0.5f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SubstanceInput input;
        input.internalType = c.internalType;
        // Without this flag the limits mean nothing: the first case has 0 for both and still gives
        // 3.
        input.flags = c.ranged ? uint32_t(SubstanceInput::kHasRange) : 0u;
        input.minimum = c.minimum;
        input.maximum = c.maximum;
        float value[4] = {c.given, 0, 0, 0};
        input.ClampValue(value);
        EXPECT_FLOAT_EQ(value[0], c.expected) << c.internalType << " " << c.given;
    }
    SubstanceInput ranged;
    ranged.flags = SubstanceInput::kHasRange;
    ranged.minimum = 0;
    ranged.maximum = 1;
    // Neither limit replaces a NaN, so code that reads a clamped value must still expect one.
    float nan[4] = {std::nanf(""), 0, 0, 0};
    ranged.ClampValue(nan);
    EXPECT_TRUE(std::isnan(nan[0]));
    SubstanceInput enumeration;
    enumeration.type = 7;
    enumeration.enumValues = {{4, "four"}, {9, "nine"}};
    // 5 is not among the listed values, and the result is 4, the nearest of them.
    float other[4] = {5, 0, 0, 0};
    enumeration.ClampValue(other);
    EXPECT_FLOAT_EQ(other[0], 4.0f);
}

// Presets: the writer's text parsed by Python's XML parser, and read back by the scanner.
TEST_F(ProceduralTest, PresetsRoundTripThroughPythonAndTheScanner)
{
    ProceduralMaterial* material = MakeMaterial({100});
    // Two inputs are named like attributes of the preset text, to mislead a scanner that searches
    // for the bare word. The third needs its quotes, ampersand and angle brackets escaped to
    // survive an XML parser.
    for (const char* name : {"type", "value", "a \"quoted\" & <odd> name"})
    {
        SubstanceInput input;
        input.name = name;
        input.internalType = 1;
        input.value.scalar[0] = 0.5f;
        input.value.scalar[1] = -2.25f;
        material->GetInputs().push_back(input);
    }
    material->FindInput("mix")->value.scalar[0] = 0.125f;
    // A whole-number input is cut, not rounded, when it is written: 3.9 appears as 3.
    material->FindInput("$outputsize")->value.scalar[0] = 3.9f;
    // The top bit is set because identifiers are written as signed numbers: this one must appear
    // as -2147483648.
    material->GetInputs().front().internalIdentifier = 0x80000000u;
    // A process locale with a comma decimal separator must not reach the text.
    struct Comma : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
    };
    // The locale takes ownership of the facet and deletes it. Only the call that writes the preset
    // runs under it; the old locale is back before anything else is formatted.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
    const std::string preset = material->GetPreset();
    std::locale::global(previous);
    WriteBytesToFile(preset.data(), int(preset.size()), TempPath("preset.xml"));
    // An independent parser reads the text, so a mistake made alike in the engine's writer and
    // scanner can't cancel out. Python's repr makes empty values and quotes visible.
    const ProcessRun run = RunProcess(
        "/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E\n"
        "root = E.parse(sys.argv[1]).getroot()\n"
        "print(root.tag, root.get('formatversion'), root.get('count'))\n"
        "for i in root.find('sbspreset'): print(repr(i.get('identifier')), i.get('uid'), i.get('type'), "
        "repr(i.get('value')))\" " +
        TempPath("preset.xml"));
    ASSERT_EQ(run.status, 0) << run.output;
    // The inputs come out in the order of the material's list, which puts the three added ones
    // last. The image input has an entry too, but with an empty value.
    EXPECT_EQ(run.output, "sbspresets 1.0 1\n"
                          "'tint' -2147483648 3 '1.000000,0.000000,0.000000,1.000000'\n"
                          "'cells' 2 4 '2'\n"
                          "'mix' 3 0 '0.125000'\n"
                          "'$randomseed' 4 4 '7'\n"
                          "'overlay' 5 5 ''\n"
                          "'$outputsize' 6 8 '3,3'\n"
                          "'type' 0 1 '0.500000,-2.250000'\n"
                          "'value' 0 1 '0.500000,-2.250000'\n"
                          "'a \"quoted\" & <odd> name' 0 1 '0.500000,-2.250000'\n");

    ProceduralMaterial* other = MakeMaterial({100}, 0);
    // The same names again, but without values, so the numbers checked below can only come from
    // the preset.
    for (const char* name : {"type", "value", "a \"quoted\" & <odd> name"})
    {
        SubstanceInput input;
        input.name = name;
        input.internalType = 1;
        other->GetInputs().push_back(input);
    }
    // Moved away from 7 first, or the check for 7 would pass even if the preset left the seed out.
    other->FindInput("$randomseed")->value.scalar[0] = 0;
    EXPECT_TRUE(other->SetPreset(preset));
    EXPECT_FLOAT_EQ(other->GetProceduralFloat("mix"), 0.125f);
    EXPECT_FLOAT_EQ(other->GetProceduralFloat("$randomseed"), 7.0f);
    EXPECT_FLOAT_EQ(other->GetProceduralFloat("$outputsize"), 3.0f);  // skipped: stays as made
    for (const char* name : {"type", "value", "a \"quoted\" & <odd> name"})
    {
        const auto value = other->GetProceduralVector(name);
        EXPECT_FLOAT_EQ(value[0], 0.5f) << name;
        EXPECT_FLOAT_EQ(value[1], -2.25f) << name;
    }
    // An opening tag with nothing after it is refused.
    EXPECT_FALSE(other->SetPreset("<sbspresets count=\"1\">\n"));
    std::vector<std::string> values;
    // The word value stands here first as the content of another attribute and then as the
    // attribute name, and only the latter may match. The empty part between the commas counts,
    // which makes 3.
    EXPECT_EQ(ParsePresetAttribute("value", " <presetinput identifier=\"value\" value=\"1,,2\"/>", values), 3);
    EXPECT_EQ(values, (std::vector<std::string>{"1", "", "2"}));
}

TEST_F(ProceduralTest, GetPixels32NeedsRawAndReadableAndNeverWritesPastTheBlock)
{
    ProceduralMaterial* material = MakeMaterial({100});
    material->SetReadable(true);
    Generate(*material);
    ProceduralTexture* texture = TextureOf(*material, 100);
    // One element more than the 4 x 4 block needs; the last is a guard against writing too far.
    std::vector<ColorRGBA32> block(4 * 4 + 1, ColorRGBA32(9, 9, 9, 9));
    ASSERT_TRUE(texture->GetPixels32(0, 0, 4, 4, block.data()));
    const auto reference = Reference().at(100);
    // The image is 8 texels wide, so block texel 1 is reference byte 4, and the block's second row
    // starts at reference texel 8.
    EXPECT_EQ(block[1].r, reference.rgba[4]);
    EXPECT_EQ(block[4].r, reference.rgba[8 * 4]);  // row 1 of the image, clipped to four columns
    EXPECT_EQ(block[16].r, 9);                     // the guard past the block stays

    TestLogCapture log;
    material->SetReadable(false);
    EXPECT_FALSE(texture->GetPixels32(0, 0, 4, 4, block.data()));
    EXPECT_TRUE(log.Contains("The isReadable property of Substance TilesMaterial"));
    // The material is still not readable at this point, and the message about the format is
    // expected all the same.
    texture->SetFormat(0);
    EXPECT_FALSE(texture->GetPixels32(0, 0, 4, 4, block.data()));
    EXPECT_TRUE(log.Contains("Substance TilesMaterial should be set to RAW"));
}

TEST_F(ProceduralTest, CompressedImageRequestsGetABufferAndWideOnesA16BitCopy)
{
    ProceduralMaterial* material = MakeMaterial({103});
    material->ResolveDependencies(false);
    ASSERT_EQ(material->GetTextureInputs().size(), 1u);
    ProceduralKit::ImageDescriptor request;
    // The image input is fifth in the material's list, after tint, cells, mix and seed, so it is
    // addressed below by index 4.
    request.requestedWidth = 8;
    request.requestedHeight = 8;
    request.requestedFormat = 1;
    material->ApplyTextureInput(4, request);
    EXPECT_NE(material->GetTextureInputs()[0].descriptor.buffer, nullptr);

    request.requestedWidth = 64;
    request.requestedHeight = 32;
    request.requestedFormat = 24;
    material->ApplyTextureInput(4, request);
    TextureInput& input = material->GetTextureInputs()[0];
    ASSERT_NE(input.buffer, nullptr);
    EXPECT_EQ(input.descriptor.buffer, input.buffer);
    EXPECT_EQ(input.image->GetFormat(), kTexFormatRGB24);
    // The buffer is indexed in 16-bit steps, three per texel, so this is the last channel of the
    // last texel. Full white, 255 in a byte, is 65535 here.
    EXPECT_EQ(input.buffer[64 * 32 * 3 - 1], 65535);  // white without a texture

    TestLogCapture log;
    request.requestedFormat = 5;
    material->ApplyTextureInput(4, request);
    EXPECT_TRUE(log.Contains("Failed to push Substance texture input : unsupported format"));
}

TEST_F(ProceduralTest, DestroyingAMaterialWhileItIsQueuedLeavesNoResult)
{
    ProceduralMaterial* material = MakeMaterial();
    material->AwakeFromLoad(kDefaultAwakeFromLoad);
    // Passes the material on to the worker, so that the destruction on the next line meets work
    // under way.
    GetSubstanceSystem()->Integrate(false);
    DestroyObjectByInstanceID(material->GetInstanceID());
    // The material's pointer is dangling by now, so the wait can't name it and is given null.
    GetSubstanceSystem()->WaitForGeneration(nullptr);
    EXPECT_TRUE(GetSubstanceSystem()->IsIdle());
}

// A package destroyed while its materials live: none keeps it. One never linked is broken at
// its next rebuild, as one loaded without its package; one linked keeps computing with its
// handle.
TEST_F(ProceduralTest, DestroyingThePackageLeavesNoMaterialHoldingIt)
{
    ProceduralMaterial* linked = MakeMaterial();
    Generate(*linked);
    ProceduralMaterial* unlinked = MakeMaterial({100, 101, 102, 103}, /*loadingBehavior*/ 0);
    unlinked->AwakeFromLoad(kDefaultAwakeFromLoad);
    // Makes sure that this material really has no handle yet; otherwise both materials would test
    // the same case.
    ASSERT_EQ(unlinked->GetSubstanceHandle(), nullptr);
    ASSERT_FALSE(unlinked->IsProcessing());
    DestroyObjectByInstanceID(m_Archive->GetInstanceID());
    // Both materials must have let go of the package, since a pointer kept here would dangle.
    ASSERT_EQ(linked->GetPackage(), nullptr);
    ASSERT_EQ(unlinked->GetPackage(), nullptr);

    unlinked->RebuildTexturesImmediately();
    EXPECT_TRUE(unlinked->IsBroken());
    EXPECT_FALSE(unlinked->IsProcessing());
    // A new value forces a real computation, so the pixels below can't be left over from the first
    // one.
    linked->SetProceduralFloat("mix", 0.75f);
    linked->RebuildTexturesImmediately();
    EXPECT_FALSE(linked->IsBroken());
    ExpectPixels(*TextureOf(*linked, 103), Reference(R"({"3": [0.75]})").at(103));
}

// The cache marks, the preset and the budget reset are read and written by scripts on the main
// thread while the worker applies queued values and pushes flagged inputs: a mark set meanwhile
// is never lost to the worker's own flag updates (run under ThreadSanitizer too).
TEST_F(ProceduralTest, CacheMarksAndPresetsRunBesideTheWorker)
{
    ProceduralMaterial* material = MakeMaterial();
    Generate(*material);
    const float mixes[] = {0.1f, 0.3f, 0.5f, 0.7f};
    for (int i = 0; i < 24; ++i)
    {
        material->SetProceduralFloat("mix", mixes[i % 4]);
        material->SetProceduralFloat("cells", float(1 + i % 4));
        material->RebuildTextures();
        GetSubstanceSystem()->Integrate(false);  // wakes the worker
        // Fifty rounds of marking and reading keep the main thread busy on the same inputs while
        // the worker applies the values queued above.
        for (int k = 0; k < 50; ++k)
        {
            material->CacheProceduralProperty("mix", ((i + k) & 1) == 0);
            material->CacheProceduralProperty("tint", true);
            // The mark flips on each round and is read back at once, so one overwritten by the
            // worker would show up here.
            EXPECT_EQ(material->IsProceduralPropertyCached("mix"), ((i + k) & 1) == 0);
            EXPECT_NE(material->GetPreset().find("identifier=\"mix\""), std::string::npos);
        }
        // True for rounds 5, 11, 17 and 23. Since 23 is the last round, the loop ends with the
        // cache cleared, and the marks are set again below.
        if (i % 6 == 5)
            material->ClearCache();
    }
    material->CacheProceduralProperty("mix", true);
    material->CacheProceduralProperty("tint", true);
    material->RebuildTexturesImmediately();
    EXPECT_TRUE(material->IsProceduralPropertyCached("mix"));
    EXPECT_TRUE(material->IsProceduralPropertyCached("tint"));
    // Round 23 set the last values: 23 % 4 = 3 picks 0.7 for the mix and 1 + 3 = 4 for the cells.
    EXPECT_FLOAT_EQ(material->GetProceduralFloat("mix"), 0.7f);
    const std::string preset = material->GetPreset();
    const size_t cells = preset.find("identifier=\"cells\"");
    ASSERT_NE(cells, std::string::npos) << preset;
    // Cut from the identifier to the end of its own element, so that a 4 in another input's value
    // can't satisfy the check.
    const std::string cellsLine = preset.substr(cells, preset.find("/>", cells) - cells);
    EXPECT_NE(cellsLine.find("value=\"4\""), std::string::npos) << preset;
    material->ClearCache();
    EXPECT_FALSE(material->IsProceduralPropertyCached("mix"));
    EXPECT_FALSE(material->IsProceduralPropertyCached("tint"));
    material->RebuildTexturesImmediately();
    const auto reference = Reference(R"({"3": [0.7], "2": [4]})");
    for (uint32_t uid : {100u, 101u, 103u})
        ExpectPixels(*TextureOf(*material, uid), reference.at(uid));
}

// A material whose size and seed are linker constants bakes them into its linked data; a file's
// NaN or out-of-range seed saturates into the 32-bit constant (which the kit's noise limits to
// +-2e9).
TEST_F(ProceduralTest, ASeedBakedAsALinkerConstantSaturates)
{
    // A NaN seed becomes 0. 3e9 is above the largest 32-bit number, 2147483647, so it stops there,
    // and the noise then limits it to the 2000000000 given to the reference.
    struct Case
    {
        float seed;
        const char* reference;
    } cases[] = {
        {7.0f, R"({"4": [7]})"},
        {std::nanf(""), R"({"4": [0]})"},
        {3e9f, R"({"4": [2000000000]})"},
        {-3e9f, R"({"4": [-2000000000]})"},
    };
    for (const Case& c : cases)
    {
        ProceduralMaterial* material = MakeMaterial({102});
        // The flag and the seed must be in place before the material is generated, because linking
        // is what bakes them in.
        material->SetFlags(material->GetFlags() | ProceduralMaterial::kFlagConstSizeAndSeed);
        // Written straight into the input, past the setter, the way a value from a file would
        // arrive.
        material->FindInput("$randomseed")->value.scalar[0] = c.seed;
        Generate(*material);
        ASSERT_FALSE(material->IsBroken()) << c.seed;
        // The comparison happens inside a helper, so the trace tells which seed a failure belongs
        // to.
        SCOPED_TRACE(c.reference);
        ExpectPixels(*TextureOf(*material, 102), Reference(c.reference).at(102));
    }
}

TEST_F(ProceduralTest, AMaterialWithoutTexturesIsBroken)
{
    ProceduralMaterial* material = MakeMaterial({});
    material->ResolveDependencies(false);
    EXPECT_TRUE(material->IsBroken());
    // A broken material takes no new work, so asking for a rebuild must not leave it processing
    // with nobody to finish it.
    material->RebuildTextures();
    EXPECT_FALSE(material->IsProcessing());
}

TEST_F(ProceduralTest, TheTexturesReloadReachesTheProceduralMaterials)
{
    // Textures reach the procedural materials through this hook alone here, so it is checked
    // before the reload is tried.
    EXPECT_EQ(Texture::GetProceduralReloadHook(), &ProceduralMaterial::ReloadAll);
    // The device's resource reload drops every texture; the procedural ones come back computed,
    // as generated before.
    ProceduralMaterial* material = MakeMaterial();
    Generate(*material);
    ASSERT_FALSE(material->IsBroken());
    Texture::ReloadAll(true, true, false);
    // The reload returns only when the outputs are there again, so no wait is needed before
    // reading them.
    EXPECT_FALSE(material->IsProcessing());
    const auto reference = Reference();
    for (uint32_t uid : {100u, 101u, 102u, 103u})
    {
        ProceduralTexture* texture = TextureOf(*material, uid);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->HasBeenGenerated()) << uid;
        ExpectPixels(*texture, reference.at(uid));
    }
}
