namespace KorvaEngine.Tests
{
    // Detaches its parent's children when it is disabled.
    public class DetachingOnDisable : MonoBehaviour
    {
        void OnDisable()
        {
            Transform parent = transform.parent;
            if (parent != null)
                parent.DetachChildren();
        }
    }
}
