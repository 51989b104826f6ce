#include "Runtime/Misc/UnloadUnusedAssets.h"

#include <chrono>
#include <memory>
#include <unordered_map>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/korva_liveness.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr int kDontSaveHideFlag = 4;

// Classes whose references are never followed: what they list is not what they use.
bool IsLeafClass(int classID)
{
    switch (classID)
    {
    case 27:   // Texture
    case 28:   // Texture2D
    case 43:   // Mesh
    case 78:   // TagManager
    case 84:   // RenderTexture
    case 89:   // Cubemap
    case 94:   // ScriptMapper
    case 115:  // MonoScript
    case 117:  // Texture3D
    case 142:  // AssetBundle
    case 147:  // ResourceManager
    case 149:  // NetworkManager
    case 150:  // PreloadData
    case 158:  // WebCamTexture
        return true;
    default:
        return false;
    }
}

double Milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count() / 1e6;
}

class UnusedAssetCollector : public GenerateIDFunctor
{
public:
    struct Row
    {
        Object* object;
        int classID;
        bool marked;
    };

    explicit UnusedAssetCollector(bool includeManagedHeap) : m_IncludeManagedHeap(includeManagedHeap) {}

    // The object table and its roots; everything else is a candidate.
    void FindLiveObjects()
    {
        std::vector<int> instanceIDs;
        Object::FindAllDerivedObjectIDs(Object::kClassID, &instanceIDs, false);
        m_Rows.reserve(instanceIDs.size());
        for (int instanceID : instanceIDs)
        {
            Object* object = Object::IDToPointer(instanceID);
            if (object == nullptr)
                continue;
            const int classID = object->GetClassID();
            const bool dontSave = (object->GetHideFlags() & kDontSaveHideFlag) != 0;
            bool root;
            if (!object->IsPersistent())
            {
                if (classID == GameObject::kClassID || classID == Transform::kClassID)
                    continue;  // never deleted here
                const bool component = Object::IsDerivedFromClassID(classID, Component::kClassID);
                const bool behaviour = classID == MonoBehaviour::kClassID;
                root = (component && !behaviour) || classID == AssetBundle::kClassID || dontSave ||
                       (behaviour && static_cast<MonoBehaviour*>(object)->GetGameObjectPtr() != nullptr);
            }
            else
                root = classID == AssetBundle::kClassID || dontSave;
            m_Rows.push_back({object, classID, root});
            if (root && !IsLeafClass(classID))
                m_Work.push_back(m_Rows.size() - 1);
        }
    }

    void CreateObjectMapping()
    {
        for (size_t row = 0; row < m_Rows.size(); ++row)
        {
            if (!m_Rows[row].marked)
                m_RowOfID.emplace(m_Rows[row].object->GetInstanceID(), row);
        }
    }

    void MarkObjects()
    {
        for (int slot = 0; slot < kManagerSlotCount; ++slot)
        {
            if (Object* manager = GetManagerByIndexIfExists(slot))
                MarkObject(manager);
        }
        std::unique_ptr<LivenessState> liveness;
        ScriptingManager* scripting = GetScriptingManagerIfExists();
        if (m_IncludeManagedHeap && scripting != nullptr && GetMonoManagerIfExists() != nullptr)
        {
            liveness = std::make_unique<LivenessState>(scripting->GetCommonClasses().engineObject, m_Rows.size(),
                                                       &UnusedAssetCollector::MarkManagedObjects, this);
            std::vector<MonoImage*> images;
            MonoManager& mono = *GetMonoManagerIfExists();
            for (int slot = 0; slot < mono.GetAssemblyCount(); ++slot)
                images.push_back(mono.GetAssemblyImage(slot));
            liveness->FromStatics(images);
        }
        m_Liveness = liveness.get();
        while (!m_Work.empty())
        {
            const size_t row = m_Work.back();
            m_Work.pop_back();
            Process(*m_Rows[row].object);
        }
        m_Liveness = nullptr;
    }

    // The IDs of the unmarked rows, scripts' objects first told they go.
    void DeleteObjects()
    {
        std::vector<int> unused;
        std::vector<int> behaviours;
        for (const Row& row : m_Rows)
        {
            if (row.marked)
                continue;
            unused.push_back(row.object->GetInstanceID());
            if (row.classID == MonoBehaviour::kClassID)
                behaviours.push_back(row.object->GetInstanceID());
        }
        for (int instanceID : behaviours)
        {
            if (Object* object = Object::IDToPointer(instanceID))
                static_cast<MonoBehaviour*>(object)->DisableScriptableObject();
        }
        DeleteObjectsByInstanceID(unused);
    }

    SInt32 GenerateInstanceID(SInt32 oldInstanceID, UInt32) override
    {
        MarkInstanceID(oldInstanceID);
        return oldInstanceID;
    }

private:
    void MarkInstanceID(int instanceID)
    {
        if (instanceID == 0)
            return;
        auto found = m_RowOfID.find(instanceID);
        if (found == m_RowOfID.end())
            return;
        Row& row = m_Rows[found->second];
        if (row.marked)
            return;
        row.marked = true;
        if (!IsLeafClass(row.classID))
            m_Work.push_back(found->second);
    }

    void MarkObject(Object* object)
    {
        if (object != nullptr)
            MarkInstanceID(object->GetInstanceID());
    }

    static void MarkManagedObjects(MonoObject** objects, int count, void* userData)
    {
        UnusedAssetCollector* collector = static_cast<UnusedAssetCollector*>(userData);
        for (int i = 0; i < count; ++i)
            collector->MarkInstanceID(GetManagedObjectRecord(objects[i]).instanceID);
    }

    void Process(Object& object)
    {
        if (object.GetClassID() == MonoBehaviour::kClassID && m_Liveness != nullptr)
        {
            MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(object);
            MarkObject(behaviour.GetGameObjectPtr());
            MarkObject(behaviour.GetScript());
            m_Liveness->FromRoot(behaviour.GetInstance());
            behaviour.ForEachCoroutineEnumerator([this](MonoObject* enumerator) { m_Liveness->FromRoot(enumerator); });
            return;
        }
        // What the class serializes is what it uses.
        PPtrRemapTransfer transfer(kNoTransferInstructionFlags, false);
        transfer.SetGenerateIDFunctor(this);
        object.VirtualTransferRemap(transfer);
    }

    bool m_IncludeManagedHeap;
    std::vector<Row> m_Rows;
    std::vector<size_t> m_Work;
    std::unordered_map<int, size_t> m_RowOfID;
    LivenessState* m_Liveness = nullptr;
};
}

void DeleteObjectsByInstanceID(const std::vector<int>& instanceIDs)
{
    LockObjectIDMap();
    for (int instanceID : instanceIDs)
    {
        if (Object* object = Object::IDToPointerLocked(instanceID))
        {
            Object::UnregisterInstance(object);
            Object::DestroyAndFree(object);
        }
    }
    UnlockObjectIDMap();
}

int CollectUnusedAssets(bool includeManagedHeap)
{
    using Clock = std::chrono::steady_clock;
    const int objectsBefore = Object::FindAllDerivedObjectIDs(Object::kClassID, nullptr, false);
    UnusedAssetCollector collector(includeManagedHeap);
    const Clock::time_point start = Clock::now();
    collector.FindLiveObjects();
    const Clock::time_point found = Clock::now();
    collector.CreateObjectMapping();
    const Clock::time_point mapped = Clock::now();
    collector.MarkObjects();
    const Clock::time_point marked = Clock::now();
    if (Object::FindAllDerivedObjectIDs(Object::kClassID, nullptr, false) != objectsBefore)
        ErrorString("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.");
    collector.DeleteObjects();
    // Files read from disk open again when an object of theirs is asked for; until then their
    // tables and cached blocks are memory nothing uses.
    if (IsPersistentManagerCreated())
        GetPersistentManager().UnloadNonDirtyStreams();
    const Clock::time_point deleted = Clock::now();
    const int objectsAfter = Object::FindAllDerivedObjectIDs(Object::kClassID, nullptr, false);
    const int unloaded = objectsBefore - objectsAfter;
    ConsolePrintf("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n", unloaded, objectsAfter);
    ConsolePrintf("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: "
                  "%f ms)\n\n",
                  Milliseconds(deleted - start), Milliseconds(found - start), Milliseconds(mapped - found),
                  Milliseconds(marked - mapped), Milliseconds(deleted - marked));
    return unloaded;
}

void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    CollectUnusedAssets(true);
    SetProgress(1.0f);
    SetDone();
}

UnloadUnusedAssetsOperation* QueueUnloadUnusedAssetsOperation()
{
    UnloadUnusedAssetsOperation* operation = new UnloadUnusedAssetsOperation();
    GetPreloadManager().AddToQueue(operation);
    return operation;
}
