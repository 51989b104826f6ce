using KorvaEngine;

// Asks the recording client for a render-buffer snapshot once its camera has rendered.
public class RenderbufferSnapshotHook : MonoBehaviour
{
    void OnPostRender()
    {
        Clipcast.SnapshotRenderbuffer();
    }
}
