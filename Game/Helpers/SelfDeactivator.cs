using KorvaEngine;

// Deactivates its own game object at start: scene objects that code activates when needed.
public class SelfDeactivator : MonoBehaviour
{
    void Start()
    {
        gameObject.SetActive(false);
    }
}
