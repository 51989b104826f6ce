using KorvaEngine;

// Turns the ball's visible model while it travels: at a fixed rate, about the axis across the
// direction of travel, so the model rolls the way it goes.
public class BallSpin : GameBehaviour
{
    public float degreesPerTurn = 360.0f;
    bool spinning;
    Vector3 lastPosition;
    public float turnsPerSecond = 1.0f;

    void Update()
    {
        Vector3 position = GetPosition();
        if (spinning)
        {
            Vector3 delta = position - lastPosition;
            float angle = turnsPerSecond * degreesPerTurn * GetDeltaTime();
            Vector3 axis = Vector3.Cross(Vector3.up, delta);
            GetTransform().Rotate(axis, angle, Space.World);
        }
        lastPosition = position;
    }

    public void SetTurnsPerSecond(float value) { turnsPerSecond = value; }
    public void StartSpin() { spinning = true; }
    public void StopSpin() { spinning = false; }
}
