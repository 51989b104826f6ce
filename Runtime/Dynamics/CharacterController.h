#pragma once
// A capsule that scripts move by displacement instead of by forces: one kit capsule controller.
// Each move reports the sides that touched something, keeps the velocity of the actual
// displacement, writes the new position into the transform and sends "OnControllerColliderHit"
// once per touched shape to the moving object.
#include <vector>

#include "Runtime/Dynamics/Collider.h"

namespace kit
{
class KitController;
}

// One shape touched during a move.
struct ControllerHit
{
    Collider* collider = nullptr;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength = 0.0f;
};

// The root motion the animation system hands to "OnAnimatorMoveBuiltin".
struct AnimatorMoveData
{
    Vector3f deltaPosition;
    Quaternionf deltaRotation;
    float gravityWeight = 0.0f;
    bool handled = false;
};

class CharacterController : public Collider
{
    REGISTER_DERIVED_CLASS(CharacterController, Collider, 143)
    DECLARE_OBJECT_SERIALIZE()

public:
    // What a new controller holds and what the load check restores.
    static constexpr float kDefaultMinMoveDistance = 0.0f;
    static constexpr float kDefaultSkinWidth = 0.08f;
    static constexpr float kDefaultSlopeLimit = 45.0f;
    static constexpr float kDefaultStepOffset = 0.3f;
    static constexpr float kDefaultHeight = 2.0f;
    static constexpr float kDefaultRadius = 0.3f;
    static inline const Vector3f kDefaultCenter{0.0f, 0.0f, 0.0f};

    CharacterController(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode) {}
    ~CharacterController() override;
    static void InitializeClass();

    void ResetToDefaults() override;
    // Radius and height from the object's renderer or mesh box, else 0.5 and 2.
    void ResetFromOwner() override;
    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void ReleaseShape() override;
    void TransformChanged(int changeMask) override;
    ColliderBounds GetBounds() override;

    // Returns the collision flags (1 sides, 2 above, 4 below); 0 without a kit controller.
    int Move(const Vector3f& motion);
    // Walks at the speed's x and z with gravity; returns whether it is grounded.
    bool SimpleMove(const Vector3f& speed);
    bool IsGrounded() const { return (m_CollisionFlags & 4) != 0; }
    int GetCollisionFlags() const { return int(m_CollisionFlags); }
    const Vector3f& GetVelocity() const { return m_Velocity; }

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    float GetSlopeLimit() const { return m_SlopeLimit; }
    void SetSlopeLimit(float degrees);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetStepOffset() const { return m_StepOffset; }
    void SetStepOffset(float offset);
    bool GetDetectCollisions() const { return m_DetectCollisions; }
    void SetDetectCollisions(bool detect);
    kit::KitController* GetKitController() const { return m_Controller; }

    // The kit's capsule: radius and cylinder height under the transform's scale.
    void GetScaledRadiusAndHeight(float& radius, float& height) const;
    void OnAnimatorMoveBuiltin(AnimatorMoveData& data);

    // Makes the managed record a script receives with a hit (null: scripts get none). The
    // scripting layer installs it.
    using HitObjectFactory = void* (*)(CharacterController& controller, const ControllerHit& hit);
    static void SetHitObjectFactory(HitObjectFactory factory);

protected:
    void CreateShape(Rigidbody* ignore) override;
    void UpdateShapeSize() override;
    bool GetShapePose(const Transform& body, kit::Pose& pose) override;
    void SyncGlobalPose() override;

private:
    void UpdateKitSize();

    kit::KitController* m_Controller = nullptr;
    float m_MinMoveDistance = kDefaultMinMoveDistance;
    float m_SkinWidth = kDefaultSkinWidth;
    float m_SlopeLimit = kDefaultSlopeLimit;
    float m_StepOffset = kDefaultStepOffset;
    float m_Height = kDefaultHeight;
    float m_Radius = kDefaultRadius;
    Vector3f m_Center = kDefaultCenter;
    bool m_DetectCollisions = true;
    float m_VerticalSpeed = 0.0f;
    Vector3f m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_LastGroundedVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    unsigned m_CollisionFlags = 0;
};
