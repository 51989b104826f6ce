using KorvaEngine;

// Turns the object at a constant rate about the world axes.
public class WorldSpin : MonoBehaviour
{
    public Vector3 eulerPerSecond = Vector3.zero;

    void Update()
    {
        transform.Rotate(eulerPerSecond * Time.deltaTime, Space.World);
    }
}
