#pragma once

#include <map>
#include <string>
#include <vector>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Serialize/SerializedFile.h"

class Object;

// Writes objects into a serialized file that the engine's reader opens: header, metadata (engine
// version, build target, optional type trees, object table, external references) and each
// object's data as its binary write pass produces it, placed so that its padding falls where the
// reader expects it. References become file-local identifiers: objects added to the file, or
// declared to live in another file; anything else is written as null (with a warning).
//
// Writing converts references through the object model's persistence hook, which the writer
// takes over for the duration of WriteToMemory: write on one thread while no loading runs.
class SerializedFileWriter
{
public:
    struct Settings
    {
        UInt32 version = SerializedFileFormat::kCurrentVersion;  // 0 or 2 to 9
        std::string engineVersion = SerializedFileFormat::kEngineVersion;
        SInt32 buildTarget = SerializedFileFormat::kBuildTarget;
        bool writeTypeTrees = false;   // one type tree per class of the objects
        bool longIdentifiers = false;  // 64-bit local identifiers in the object table (version 7 on)
    };

    SerializedFileWriter() = default;
    explicit SerializedFileWriter(const Settings& settings) : m_Settings(settings) {}

    // Puts the object into the file under a local identifier (nonzero, unique in the file). The
    // object is written when the file is, and must live until then.
    bool AddObject(Object& object, SInt32 localIdentifier);
    // The external reference number (1 for the first) of another file, under the name the
    // persistent manager knows it by; added in call order when new.
    int AddExternalFile(const std::string& pathName);
    // References to the object become references to localIdentifier of that file.
    void AddExternalObject(int instanceID, const std::string& pathName, SInt32 localIdentifier);

    // The complete file; false (reported) when an object could not be written.
    bool WriteToMemory(DynamicArray<UInt8>& bytes);
    bool WriteToFile(const std::string& path);

    // The file-local form of an instance ID while the file is being written.
    bool ConvertReference(int instanceID, SInt32& localFileIndex, SInt32& localIdentifier) const;

private:
    struct StoredObject
    {
        Object* object;
        SInt32 localIdentifier;
    };
    struct Reference
    {
        SInt32 localFileIndex;
        SInt32 localIdentifier;
    };

    Settings m_Settings;
    std::vector<StoredObject> m_Objects;
    std::vector<std::string> m_ExternalFiles;
    std::map<int, Reference> m_References;  // by instance ID
};
