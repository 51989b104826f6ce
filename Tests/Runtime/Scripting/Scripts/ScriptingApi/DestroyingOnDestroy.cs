using KorvaEngine;

// Destroys its own game object again while it is being destroyed.
public class DestroyingOnDestroy : MonoBehaviour
{
    void OnDestroy() { Object.DestroyImmediate(gameObject); }
}
