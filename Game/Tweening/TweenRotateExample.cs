using KorvaEngine;

// A quarter turn about x and back, over and over.
public class TweenRotateExample : MonoBehaviour
{
    void Start()
    {
        Debug.Log("TweenRotateExample: " + name + " turns, ping-ponging");
        Tween.RotateBy(gameObject, Tween.MakeArgs("x", 0.25, "EASE", "inoutback", "Loop", "PingPong", "delay", 0.4));
    }
}
