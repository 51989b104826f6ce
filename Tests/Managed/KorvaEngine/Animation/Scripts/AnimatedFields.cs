namespace KorvaEngine.Tests
{
    // A script whose fields a clip animates: two it serializes, one private it does not.
    public class AnimatedFields : MonoBehaviour
    {
        public float speed;
        public bool lit;
        public Vector3 offset;
        float unsaved;

        public float Unsaved { get { return unsaved; } }
    }
}
