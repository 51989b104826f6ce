using KorvaEngine;

// Marks an object (with its descendants) as a place example drag items can be dropped into.
public class DragDropContainer : MonoBehaviour
{
}
