using KorvaEngine;

// A quarter turn about x and back, over and over.
public class TweenRotateExample : MonoBehaviour
{
    void Start()
    {
        Tween.RotateBy(gameObject, Tween.MakeArgs("x", 0.25, "EASE", "inoutback", "Loop", "PingPong", "delay", 0.4));
    }
}
