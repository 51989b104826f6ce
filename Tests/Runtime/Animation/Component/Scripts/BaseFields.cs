using KorvaEngine;

// An abstract script with a field a clip animates: a component of it gets no instance.
public abstract class BaseFields : MonoBehaviour
{
    public float speed;

    public static float Speed(BaseFields fields) { return fields.speed; }
}
