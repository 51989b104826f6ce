using KorvaEngine;

// Makes the recording plugin object exist from the first scene on (when the settings allow it),
// then removes itself.
public class ClipcastBootstrap : MonoBehaviour
{
    void Awake()
    {
        Clipcast.Initialize();
    }

    void Start()
    {
        Destroy(gameObject);
    }
}
