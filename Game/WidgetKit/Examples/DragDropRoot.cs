using KorvaEngine;

// The object under which example drag items are carried while dragged.
public class DragDropRoot : MonoBehaviour
{
    public static Transform root;

    void Awake()
    {
        root = transform;
    }
}
