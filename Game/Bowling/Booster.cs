using KorvaEngine;

// A booster trigger on the lane: the ball entering it is pushed by power, along direction when
// useDirection, else along its own travel.
public class Booster : GameBehaviour
{
    public float power;
    public bool useDirection;
    public Vector3 direction;
}
