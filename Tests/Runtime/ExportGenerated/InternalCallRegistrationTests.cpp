// The managed module's internal-call declarations and the engine's registrations agree: every
// method the module declares as an internal call has a native function registered under its
// name, and every registered name is declared.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/tokentype.h>
#include <mono/metadata/attrdefs.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Mono/MonoManager.h"
#include "Tests/Runtime/ExportGenerated/ScriptApiTestEnvironment.h"

namespace
{
// "Namespace.Class::method", nested classes as "Outer/Inner", as the runtime looks them up.
std::string InternalCallName(MonoMethod* method)
{
    // Builds the type name from the inside out. For Inner nested in Outer of namespace N, it
    // starts as "Inner", becomes "Outer/Inner" and ends as "N.Outer/Inner::method".
    MonoClass* klass = mono_method_get_class(method);
    std::string typeName = mono_class_get_name(klass);
    MonoClass* outer = klass;
    while (MonoClass* nesting = mono_class_get_nesting_type(outer))
    {
        typeName = std::string(mono_class_get_name(nesting)) + "/" + typeName;
        outer = nesting;
    }
    // The namespace is read from the outermost class because metadata leaves it empty on nested
    // types. A class in no namespace gets no leading dot.
    const std::string nameSpace = mono_class_get_namespace(outer);
    return (nameSpace.empty() ? "" : nameSpace + ".") + typeName + "::" + mono_method_get_name(method);
}

// Scans the whole method table instead of going class by class, so nested and non-public types are
// covered too. The names carry no signature, so overloads of one method fall together into a
// single entry of the set.
std::set<std::string> DeclaredInternalCalls(MonoImage* image)
{
    std::set<std::string> names;
    const int rows = mono_image_get_table_rows(image, MONO_TABLE_METHOD);
    // Metadata rows are numbered from 1, with row 0 meaning no method, hence the inclusive upper
    // bound.
    for (int row = 1; row <= rows; ++row)
    {
        // A token is the table's tag combined with the row: row 5 of the method table is
        // 0x06000005.
        MonoMethod* method = mono_get_method(image, MONO_TOKEN_METHOD_DEF | row, nullptr);
        // A method that can't be loaded is passed over, so if its name is registered it turns up
        // later as undeclared.
        if (method == nullptr)
            continue;
        // The internal-call mark is among the implementation flags, which come back through the
        // pointer; the return value holds the ordinary method attributes and isn't needed.
        uint32_t implementationFlags = 0;
        mono_method_get_flags(method, &implementationFlags);
        if (implementationFlags & MONO_METHOD_IMPL_ATTR_INTERNAL_CALL)
            names.insert(InternalCallName(method));
    }
    return names;
}

// Puts each name on an indented line of its own for the failure message; an empty list gives an
// empty string.
std::string Join(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += "  " + name + "\n";
    return text;
}
}

TEST(InternalCallRegistration, EveryDeclarationIsRegisteredAndEveryRegistrationDeclared)
{
    MonoImage* image = GetMonoManager().GetAssemblyImage(MonoManager::kEngineAssemblySlot);
    ASSERT_NE(image, nullptr);
    const std::set<std::string> declared = DeclaredInternalCalls(image);
    const std::set<std::string>& registered = GetRegisteredInternalCallNames();
    // With both sets empty the two comparisons below would pass without having compared anything.
    ASSERT_FALSE(declared.empty());

    // Both directions are collected in full before anything is reported, so one run lists every
    // name that differs, not just the first.
    std::vector<std::string> unregistered, undeclared;
    for (const std::string& name : declared)
        if (!registered.count(name))
            unregistered.push_back(name);
    for (const std::string& name : registered)
        if (!declared.count(name))
            undeclared.push_back(name);
    EXPECT_TRUE(unregistered.empty()) << "declared without a native function:\n" << Join(unregistered);
    EXPECT_TRUE(undeclared.empty()) << "registered without a managed method:\n" << Join(undeclared);

    // The input and device classes' calls are among them.
    for (const char* name : {"KorvaEngine.Input::GetKeyInt", "KorvaEngine.Gyroscope::attitude_Internal",
                             "KorvaEngine.LocationService::get_lastData", "KorvaEngine.Compass::set_enabled",
                             "KorvaEngine.Touch::Internal_GetPtr", "KorvaEngine.PlayerPrefs::Save",
                             "KorvaEngine.UnhandledExceptionHandler::HandleUnhandledException"})
        EXPECT_TRUE(declared.count(name) && registered.count(name)) << name;
}

// The networking, navigation and terrain units register their whole surfaces: 114, 90 and 112
// names, counted by class.
TEST(InternalCallRegistration, TheNetworkingNavigationAndTerrainUnitsRegisterTheirWholeSurfaces)
{
    // The count is the sum over all the classes of the family, whose names are given without their
    // namespace.
    struct Family
    {
        const char* what;
        std::vector<const char*> classes;
        size_t count;
    };
    const Family families[] = {
        {"networking",
         {"Network", "NetworkView", "NetworkPlayer", "NetworkViewID", "NetworkMessageInfo", "BitStream", "MasterServer", "Ping"},
         114},
        {"navigation", {"NavMesh", "NavMeshAgent", "NavMeshObstacle", "NavMeshPath", "OffMeshLink", "OffMeshLinkData"}, 90},
        {"terrain", {"TerrainData", "TerrainRenderer", "DetailRenderer", "TreeRenderer", "TerrainCollider", "Tree", "WindZone"}, 112},
    };
    const std::set<std::string>& registered = GetRegisteredInternalCallNames();
    for (const Family& family : families)
    {
        size_t count = 0;
        for (const char* klass : family.classes)
        {
            // The closing "::" ends the class name, so "KorvaEngine.Network::" doesn't also count
            // the methods of NetworkView or NetworkPlayer, and no name is counted twice within a
            // family.
            const std::string prefix = std::string("KorvaEngine.") + klass + "::";
            // The comparison adds 1 for a name that begins with the prefix and 0 otherwise; a name
            // shorter than the prefix simply compares unequal.
            for (const std::string& name : registered)
                count += name.compare(0, prefix.size(), prefix) == 0;
        }
        EXPECT_EQ(count, family.count) << family.what;
    }
}

// The scripting layer gives the native fonts their way to the managed rebuild event.
TEST(InternalCallRegistration, TheFontsRebuildNoticeReachesTheScriptingLayer)
{
    // The hook is expected only with the engine assembly loaded, so that is settled first and a
    // missing assembly isn't mistaken for a missing hook.
    ASSERT_NE(GetMonoManager().GetAssemblyImage(MonoManager::kEngineAssemblySlot), nullptr);
    EXPECT_NE(Font::GetTextureRebuiltHook(), nullptr);
}
