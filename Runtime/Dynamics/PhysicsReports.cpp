/*
 * Turns the physics kit's callbacks into game messages in two stages. Three small reporter objects
 * receive trigger, contact and joint-break calls and only append records to queues owned by
 * PhysicsReports. Process later drains those queues in a fixed order, triggers first, then
 * contacts, then broken joints, and sends the messages while immediate destruction is disabled.
 * Contact point lists circulate between the contact queue and a spare pool, so their memory is
 * reused from one drain to the next.
 */
#include "Runtime/Dynamics/PhysicsReports.h"

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitJoint.h"
#include "Platform/PhysicsKit/KitShape.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Dynamics/PhysicsConversion.h"
#include "Runtime/Dynamics/Rigidbody.h"

namespace
{
Collider* ColliderOf(const kit::KitShape* shape)
{
    return shape != nullptr ? static_cast<Collider*>(shape->userData) : nullptr;
}

Collider* FirstCollider(const kit::KitActor* actor)
{
    // Null for a missing actor or one without shapes. On an actor with several shapes this is just
    // the first one's collider; the colliders that really touched are in the contact points.
    return actor != nullptr && actor->getNbShapes() > 0 ? ColliderOf(actor->getShapes()[0]) : nullptr;
}

class TriggerMessage : public kit::KitTriggerReport
{
public:
    explicit TriggerMessage(std::vector<TriggerRecord>& queue) : m_Queue(queue) {}
    void onTrigger(kit::KitShape& triggerShape, kit::KitShape& otherShape, unsigned status) override
    {
        // The status is stored raw and decoded in Process. Either collider may be null here, and
        // Process drops such records.
        m_Queue.push_back(TriggerRecord{int(status), ColliderOf(&triggerShape), ColliderOf(&otherShape)});
    }

private:
    std::vector<TriggerRecord>& m_Queue;
};

class ContactMessage : public kit::KitContactReport
{
public:
    ContactMessage(std::vector<ContactRecord>& queue, std::vector<std::vector<ContactRecordPoint>>& sparePoints)
        : m_Queue(queue), m_SparePoints(sparePoints)
    {
    }
    void onContactNotify(const kit::KitContactPair& pair, unsigned events) override
    {
        ContactRecord& record = m_Queue.emplace_back();
        if (!m_SparePoints.empty())
        {
            // Spare lists were cleared before they were stored, so the record starts with no
            // points but with room already allocated. The swap leaves an empty list behind for
            // pop_back to discard.
            record.points.swap(m_SparePoints.back());
            m_SparePoints.pop_back();
        }
        record.events = int(events);
        // Both actors must exist, as they are dereferenced unchecked. An actor with null user data
        // gives a null rigidbody, and Process then addresses the collider instead.
        record.rigidbody0 = static_cast<Rigidbody*>(pair.actors[0]->userData);
        record.rigidbody1 = static_cast<Rigidbody*>(pair.actors[1]->userData);
        record.collider0 = FirstCollider(pair.actors[0]);
        record.collider1 = FirstCollider(pair.actors[1]);
        record.sumNormalForce = FromKit(pair.sumNormalForce);
        record.sumFrictionForce = FromKit(pair.sumFrictionForce);
        // The velocities the bodies came in with: after the solver a stopped body reports none.
        const auto velocity = [&pair](int side) {
            const kit::KitActor* actor = pair.actors[side];
            // Static and kinematic actors count as standing still. A dynamic body arriving at (0,
            // -5, 0) on a static floor gives a relative velocity of (0, -5, 0) - (0, 0, 0) = (0,
            // -5, 0).
            return actor->isDynamic() && !actor->readBodyFlag(kit::kBodyKinematic) ? FromKit(pair.velocities[side])
                                                                                   : Vector3f(0.0f, 0.0f, 0.0f);
        };
        record.relativeVelocity = velocity(0) - velocity(1);
        for (const kit::KitContactPoint& point : pair.points)
            record.points.push_back(
                ContactRecordPoint{ColliderOf(point.shapes[0]), ColliderOf(point.shapes[1]), FromKit(point.point), FromKit(point.normal)});
    }

private:
    std::vector<ContactRecord>& m_Queue;
    std::vector<std::vector<ContactRecordPoint>>& m_SparePoints;
};

// The kit releases a broken joint when told true: the component forgets it first.
class JointBreakMessage : public kit::KitJointNotify
{
public:
    explicit JointBreakMessage(std::vector<JointBreakRecord>& queue) : m_Queue(queue) {}
    bool onJointBreak(float breakingForce, kit::KitJoint& kitJoint) override
    {
        if (Joint* joint = static_cast<Joint*>(kitJoint.userData))
        {
            joint->ForgetBrokenKitJoint();
            // Stores the instance ID, not the pointer, so that Process can find out whether the
            // joint still exists by then.
            m_Queue.push_back(JointBreakRecord{joint->GetInstanceID(), breakingForce});
        }
        return true;
    }

private:
    std::vector<JointBreakRecord>& m_Queue;
};

GameObject* GameObjectOf(Component* component)
{
    return component != nullptr ? component->GetGameObjectPtr() : nullptr;
}

void Send(GameObject* target, const MessageIdentifier& message, MessageData& data)
{
    if (target != nullptr)
        target->SendMessageToComponents(message, data);
}
}

// Each reporter holds a reference to a queue inside the owning PhysicsReports, so that object must
// stay at one address for as long as the kit may call them.
struct PhysicsReports::Reporters
{
    Reporters(PhysicsReports& reports)
        : trigger(reports.triggers), contact(reports.contacts, reports.sparePoints), jointBreak(reports.jointBreaks)
    {
    }
    TriggerMessage trigger;
    ContactMessage contact;
    JointBreakMessage jointBreak;
};

PhysicsReports::PhysicsReports() : m_Reporters(std::make_unique<Reporters>(*this)) {}
PhysicsReports::~PhysicsReports() = default;

kit::KitContactReport* PhysicsReports::GetContactReport() const
{
    // Ownership stays here: the pointer is valid only while this PhysicsReports lives.
    return &m_Reporters->contact;
}

kit::KitTriggerReport* PhysicsReports::GetTriggerReport() const
{
    return &m_Reporters->trigger;
}

kit::KitJointNotify* PhysicsReports::GetJointNotify() const
{
    return &m_Reporters->jointBreak;
}

void PhysicsReports::Process()
{
    SetImmediateDestructionDisabled(true);
    for (size_t i = 0; i < triggers.size(); ++i)
    {
        // A copy, so the record stays usable even if a handler causes the queue to change.
        const TriggerRecord record = triggers[i];
        Collider* a = record.triggerCollider;
        Collider* b = record.otherCollider;
        if (a == nullptr || b == nullptr)
            continue;
        // The receiver is the attached body when there is one, otherwise the collider itself.
        Component* ra = a->GetAttachedRigidbody() != nullptr ? static_cast<Component*>(a->GetAttachedRigidbody()) : a;
        Component* rb = b->GetAttachedRigidbody() != nullptr ? static_cast<Component*>(b->GetAttachedRigidbody()) : b;
        // The status is compared as a whole value, not as bits: 1 is enter, 2 is exit, anything
        // else is stay.
        const MessageIdentifier& message = record.status == 2 ? kOnTriggerExit : record.status == 1 ? kOnTriggerEnter : kOnTriggerStay;
        MessageData withB = MessageData::FromObject(Collider::kClassID, b);
        MessageData withA = MessageData::FromObject(Collider::kClassID, a);
        Send(GameObjectOf(a), message, withB);
        Send(GameObjectOf(rb), message, withA);
        // Sent only when the collider sits on a different object from its body, so no object hears
        // it twice. For a trigger on a child of P and a plain collider on a child of Q, the
        // trigger's child, Q and P get the message, but the plain collider's child does not.
        if (GameObjectOf(rb) != GameObjectOf(b) && b->GetIsTrigger())
            Send(GameObjectOf(b), message, withA);
        if (GameObjectOf(ra) != GameObjectOf(a))
            Send(GameObjectOf(ra), message, withB);
    }
    triggers.clear();

    const struct
    {
        int bit;
        const MessageIdentifier* message;
    } kinds[] = {{2, &kOnCollisionEnter}, {4, &kOnCollisionExit}, {8, &kOnCollisionStay}};
    for (size_t i = 0; i < contacts.size(); ++i)
    {
        for (const auto& kind : kinds)
        {
            // Events are bit flags, so one record can send several kinds. A value of 10 (2 + 8)
            // sends enter to both sides, then stay to both sides.
            if ((contacts[i].events & kind.bit) == 0)
                continue;
            for (int side = 0; side < 2; ++side)
            {
                ContactRecord& record = contacts[i];
                // Both sides share one record, and this flag tells the handler which side it is
                // on. It must be set before each send.
                record.flipped = side == 1;
                Component* receiver = side == 0 ? (record.rigidbody0 != nullptr ? static_cast<Component*>(record.rigidbody0) : record.collider0)
                                                : (record.rigidbody1 != nullptr ? static_cast<Component*>(record.rigidbody1) : record.collider1);
                // The message carries the record's address, not a copy, so it is good only during
                // the send: the points are cleared and the queue emptied below.
                MessageData data(kCollisionMessageParameter, reinterpret_cast<intptr_t>(&record));
                Send(GameObjectOf(receiver), *kind.message, data);
            }
        }
    }
    // The points lists keep their room for the next step's records (a contact every step); a
    // burst of contacts leaves no more than a step's usual few held.
    constexpr size_t kMostSparePoints = 256;
    // With an empty pool and 300 contacts, the first 256 lists are kept and the other 44 are freed
    // with the queue.
    for (size_t i = 0; i < contacts.size() && sparePoints.size() < kMostSparePoints; ++i)
    {
        contacts[i].points.clear();
        sparePoints.push_back(std::move(contacts[i].points));
    }
    contacts.clear();

    // The break handlers run under the same rule as the contact handlers; only the broken
    // joint itself is destroyed at once.
    for (size_t i = 0; i < jointBreaks.size(); ++i)
    {
        const JointBreakRecord record = jointBreaks[i];
        // An ID that no longer resolves to a joint gives null, and the record is skipped.
        Joint* joint = dynamic_cast<Joint*>(Object::IDToPointer(record.jointInstanceID));
        if (joint == nullptr)
            continue;
        // An inactive joint gets no message but is still destroyed below.
        if (joint->IsActive())
        {
            MessageData data = MessageData::FromFloat(record.breakForce);
            joint->SendMessageToGameObject(kOnJointBreak, data);
        }
        // A handler may have destroyed it already.
        if (Object::IDToPointer(record.jointInstanceID) == joint)
        {
            // The ban is lifted for this one call and restored before the next joint's handlers
            // run.
            SetImmediateDestructionDisabled(false);
            DestroyObjectImmediate(joint);
            SetImmediateDestructionDisabled(true);
        }
    }
    jointBreaks.clear();
    SetImmediateDestructionDisabled(false);
}
