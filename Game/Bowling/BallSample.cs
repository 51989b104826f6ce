// One ball sample of the play log: the time on the throw synchroniser's sampling clock (or, read
// in index mode, the stream's first value in Index), the world position and the Euler angles.
public class BallSample
{
    public int Index;
    public float Time;
    public float[] Position = new float[3];
    public float[] Euler = new float[3];
}
