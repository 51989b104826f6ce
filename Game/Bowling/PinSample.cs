// One pin sample of the play log: position and Euler angles of pin i at index i, ten pins.
public class PinSample
{
    public const int PinSlots = 10;

    public float[] X = new float[PinSlots];
    public float[] Y = new float[PinSlots];
    public float[] Z = new float[PinSlots];
    public float[] RX = new float[PinSlots];
    public float[] RY = new float[PinSlots];
    public float[] RZ = new float[PinSlots];
    public int Index;
    public float Time;
}
