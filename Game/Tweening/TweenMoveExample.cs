using KorvaEngine;

// Shows the short argument list: keys in any letter case, an integer and a double, member names
// as text; all normalised before the tween runs.
public class TweenMoveExample : MonoBehaviour
{
    void Start()
    {
        Debug.Log("TweenMoveExample: " + name + " moves, ping-ponging");
        Tween.MoveBy(gameObject, Tween.MakeArgs("x", 2, "Ease", "INOUTEXPO", "LOOP", "PingPong", "delay", 0.1));
    }
}
