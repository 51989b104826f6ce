using KorvaEngine;

// Sets the world gravity while it lives and puts back, when it goes, the gravity it found.
public class GravityOverride : MonoBehaviour
{
    public Vector3 gravity;
    public Vector3 savedGravity;

    void Start()
    {
        savedGravity = Physics.gravity;
        Physics.gravity = gravity;
    }

    void OnDestroy()
    {
        Physics.gravity = savedGravity;
    }
}
