#pragma once
// The report objects the kit calls after a step, their queues, and the delivery of the queued
// records as trigger and collision messages.
#include <memory>
#include <vector>

#include "Runtime/Math/Vector3.h"

namespace kit
{
class KitContactReport;
class KitTriggerReport;
class KitJointNotify;
}
class Collider;
class Rigidbody;

struct TriggerRecord
{
    int status;  // 1 entered, 2 left, 4 staying
    Collider* triggerCollider;
    Collider* otherCollider;
};

struct JointBreakRecord
{
    int jointInstanceID;  // the joint may be gone by the time the record is read
    float breakForce;
};

struct ContactRecordPoint
{
    Collider* collider0;
    Collider* collider1;
    Vector3f point;
    Vector3f normal;  // from side 1 towards side 0
};

struct ContactRecord
{
    int events = 0;  // 2 start, 4 end, 8 touching
    bool flipped = false;  // set while side 1 is told
    Rigidbody* rigidbody0 = nullptr;
    Rigidbody* rigidbody1 = nullptr;
    Collider* collider0 = nullptr;
    Collider* collider1 = nullptr;
    Vector3f sumNormalForce;
    Vector3f sumFrictionForce;
    Vector3f relativeVelocity;  // velocity of side 0 minus that of side 1
    std::vector<ContactRecordPoint> points;
};

class PhysicsReports
{
public:
    PhysicsReports();
    ~PhysicsReports();
    kit::KitContactReport* GetContactReport() const;
    kit::KitTriggerReport* GetTriggerReport() const;
    kit::KitJointNotify* GetJointNotify() const;
    // Sends the queued records (records queued meanwhile go out in the same pass) and empties
    // the queues. Immediate destruction is forbidden meanwhile; broken joints go after that,
    // each told with "OnJointBreak" while its object is active and then destroyed.
    void Process();

    std::vector<TriggerRecord> triggers;
    std::vector<ContactRecord> contacts;
    std::vector<JointBreakRecord> jointBreaks;

    // Emptied points lists of records already sent, taken up by the next ones queued.
    std::vector<std::vector<ContactRecordPoint>> sparePoints;

private:
    struct Reporters;
    std::unique_ptr<Reporters> m_Reporters;
};
