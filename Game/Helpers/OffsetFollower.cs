using KorvaEngine;

// Keeps the object at the offset from its target (and, with followScale, the scale offset) it
// had when first updated. The offsets are taken once: a target given later is followed at zero
// offset.
public class OffsetFollower : GameBehaviour
{
    public Transform target;
    public bool followScale = true;
    bool initialized;
    Vector3 positionOffset;
    Vector3 scaleOffset;

    void Initialize()
    {
        if (target != null)
        {
            positionOffset = GetPosition() - target.position;
            if (followScale)
                scaleOffset = GetTransform().localScale - target.localScale;
        }
        initialized = true;
    }

    void Update()
    {
        if (!initialized)
            Initialize();
        if (target == null)
            return;
        SetPosition(positionOffset + target.position);
        if (followScale)
            GetTransform().localScale = scaleOffset + target.localScale;
    }
}
