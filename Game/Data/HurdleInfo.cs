// One hurdle of the hurdle table: the object placed on the lane, the rack and the frame's pins.
public class HurdleInfo
{
    public int Id;
    public int HurdleType;
    public int RackLayout;
    public int PinCount;
    public bool LogPlay;

    public HurdleInfo(int id, int hurdleType, int rackLayout, int pinCount, bool logPlay)
    {
        Id = id;
        HurdleType = hurdleType;
        RackLayout = rackLayout;
        PinCount = pinCount;
        LogPlay = logPlay;
    }
}
