#pragma once

class Object;
struct LocalObjectIdentifier;

// What the object model needs from the persistent manager. The persistent manager installs
// itself with SetObjectPersistence when it is created and removes itself when destroyed; until
// then no object can be loaded and references convert to "no object".
class ObjectPersistence
{
public:
    virtual ~ObjectPersistence() = default;

    // Reads the object of a positive instance ID from its file on the main thread, or null.
    virtual Object* ReadObject(int instanceID) = 0;
    // Reads it on the calling (non-main) thread, or null.
    virtual Object* LoadObjectThreaded(int instanceID) = 0;
    // mode 1: also mark the object destroyed in its file; mode 0: keep the file's copy.
    virtual void MakeObjectUnpersistent(int instanceID, int mode) = 0;
    // Whether the ID names an object that can be loaded.
    virtual bool IsObjectAvailable(int instanceID) = 0;
    // Conversions against the file being written or read.
    virtual void InstanceIDToLocalIdentifier(int instanceID, LocalObjectIdentifier& localIdentifier) = 0;
    virtual void LocalIdentifierToInstanceID(const LocalObjectIdentifier& localIdentifier, int& instanceID) = 0;
    // The instance ID of an object of exactly the class, stored in the game object's file,
    // whose game object reference names that game object, read or not; 0 when there is none.
    virtual int FindStoredComponent(int gameObjectInstanceID, int classID) { return 0; }
};

void SetObjectPersistence(ObjectPersistence* persistence);
ObjectPersistence* GetObjectPersistence();
