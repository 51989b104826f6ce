using KorvaEngine;

// Destroys its target from OnAnimatorMove, while the animator pass is under way.
public class Destroyer : MonoBehaviour
{
    static GameObject s_Target;

    public static void Aim(GameObject target) { s_Target = target; }

    void OnAnimatorMove()
    {
        if (s_Target != null)
            Object.DestroyImmediate(s_Target);
        s_Target = null;
    }
}
