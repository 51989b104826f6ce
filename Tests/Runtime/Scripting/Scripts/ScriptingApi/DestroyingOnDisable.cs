using KorvaEngine;

// Destroys its own game object at once when it is turned off; a sibling script follows it.
public class DestroyingOnDisable : MonoBehaviour
{
    void OnDisable() { Object.DestroyImmediate(gameObject); }
}
