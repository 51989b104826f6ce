#pragma once
// The engine's own assets by name: the built-in resource file's shaders, default font, primitive
// meshes and GUI skin, served to engine code and to scripts by class and name.
#include <string>
#include <vector>

class Object;

class BuiltinResources
{
public:
    // The file the entries live in, as the persistent manager names it.
    static constexpr const char* kResourcePath = "Library/korva default resources";

    struct Entry
    {
        const char* name;
        int classID;
        int localIdentifier;
        int instanceID;
    };

    // The object of exactly that name and class (or a derived class), or null. Until the table is
    // filled only the few names start-up needs are served.
    Object* GetResource(int classID, const std::string& name);

    // Adds every entry of the built-in file and allows them all.
    void Fill();
    bool IsFilled() const { return m_AllowAll; }
    const std::vector<Entry>& GetEntries() const { return m_Entries; }

private:
    void Add(const char* className, int localIdentifier, const char* name);

    std::vector<Entry> m_Entries;  // by name (byte order), then class
    bool m_AllowAll = false;
};

// The process's table; made and freed with the engine runtime.
BuiltinResources& GetBuiltinResources();
// Fills the table (start-up, before anything asks for a built-in resource).
void InitBuiltinResources();

// The built-in file's entries as (class name, local identifier, name), for the content builder.
struct BuiltinResourceName
{
    const char* className;
    int localIdentifier;
    const char* name;
};
const std::vector<BuiltinResourceName>& GetBuiltinResourceNames();
