using KorvaEngine;

// Records where it is when it awakes.
public class PositionProbe : MonoBehaviour
{
    void Awake()
    {
        Vector3 position = transform.position;
        MessageRecorder.Record("Awake@" + position.x + "," + position.y + "," + position.z);
    }
}
