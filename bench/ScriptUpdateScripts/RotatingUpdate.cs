using KorvaEngine;

// Turns its transform about y a little every frame, the way a game's simplest script does.
public class RotatingUpdate : MonoBehaviour
{
    float t;

    void Update()
    {
        t += Time.deltaTime;
        Vector3 angles = transform.localEulerAngles;
        angles.y = t;
        transform.localEulerAngles = angles;
    }
}
