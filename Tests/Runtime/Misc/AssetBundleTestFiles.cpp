/*
 * Builds asset bundle files in memory for tests. WriteBundleFile creates live objects, hands them
 * to the serialized-file writer and returns the bytes, and WrapInWebStream packs such bytes under
 * a file name into a streamed web file.
 */
#include "Tests/Runtime/Misc/AssetBundleTestFiles.h"

#include <gtest/gtest.h>

#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"
#include "tools/WebStreamWriter/WebStreamWriter.h"

std::vector<uint8_t> WriteBundleFile(const std::vector<std::pair<std::string, std::string>>& texts, bool withBundle,
                                     UInt32 runtimeCompatibility)
{
    SerializedFileWriter writer;
    AssetBundle* bundle = NewResetObject<AssetBundle>();
    bundle->m_RuntimeCompatibility = runtimeCompatibility;
    std::vector<TextAsset*> assets;
    // Identifier 1 is kept for the bundle, so two texts get 2 and 3 whether or not the bundle is
    // written.
    SInt32 identifier = 2;
    for (const auto& [name, text] : texts)
    {
        TextAsset* asset = NewResetObject<TextAsset>();
        asset->SetName(name.c_str());
        asset->AssignScriptText(text);
        writer.AddObject(*asset, identifier++);
        AssetInfo info;
        info.asset = asset;
        bundle->m_Container.emplace(ToLower(name), info);
        if (assets.empty())
            bundle->m_MainAsset = info;
        assets.push_back(asset);
    }
    if (withBundle)
        writer.AddObject(*bundle, 1);
    DynamicArray<UInt8> bytes;
    // An expectation rather than an assertion, since a fatal assertion cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(writer.WriteToMemory(bytes));
    // The writer was given references, so the objects are deleted after the bytes exist.
    DeleteObject(bundle);
    for (TextAsset* asset : assets)
        DeleteObject(asset);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> WrapInWebStream(const std::string& fileName, const std::vector<uint8_t>& file, bool compressed)
{
    WebStreamWriteOptions options;
    options.compressed = compressed;
    std::vector<uint8_t> web;
    std::string error;
    EXPECT_TRUE(WriteWebStream({{fileName, file}}, options, web, error)) << error;
    return web;
}

