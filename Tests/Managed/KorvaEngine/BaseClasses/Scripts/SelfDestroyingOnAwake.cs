namespace KorvaEngine.Tests
{
    // Destroys its game object while it is being added.
    public class SelfDestroyingOnAwake : MonoBehaviour
    {
        void Awake() { Object.DestroyImmediate(gameObject); }
    }
}
