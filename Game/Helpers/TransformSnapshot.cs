using KorvaEngine;

// Saves the world position and rotation and the local scale, to put them back later.
public class TransformSnapshot : GameBehaviour
{
    Vector3 savedPosition;
    Quaternion savedRotation;
    Vector3 savedScale;

    public void Save()
    {
        savedPosition = GetPosition();
        savedRotation = GetRotation();
        savedScale = GetTransform().localScale;
    }

    public void Restore()
    {
        SetPosition(savedPosition);
        SetRotation(savedRotation);
        GetTransform().localScale = savedScale;
    }
}
