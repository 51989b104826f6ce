using KorvaEngine;

// A script whose fields a clip animates.
public class AnimatedFields : MonoBehaviour
{
    public float speed;
    public bool lit;
    public int count;

    public static float Speed(AnimatedFields fields) { return fields.speed; }
    public static bool Lit(AnimatedFields fields) { return fields.lit; }
}
