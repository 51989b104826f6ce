using KorvaEngine;

// A pose on the replay clock; isBreak: the body jumps to it instead of gliding.
public class ReplaySample
{
    public float time;
    public Vector3 position;
    public Quaternion rotation;
    public bool isBreak;

    public ReplaySample(float time, Vector3 position, Quaternion rotation, bool isBreak)
    {
        this.time = time;
        this.position = position;
        this.rotation = rotation;
        this.isBreak = isBreak;
    }
}
