using KorvaEngine;

// Puts its renderer's material in a render queue of its own at start.
public class RenderQueueSetter : MonoBehaviour
{
    public int renderQueue = 3000;

    void Start()
    {
        Renderer own = renderer;
        if (own != null && own.material != null)
            own.material.renderQueue = renderQueue;
    }
}
