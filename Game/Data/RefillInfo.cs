// A refill offer for a missing amount between two bounds (both inclusive).
public class RefillInfo
{
    public int id;
    public long lowerBound;
    public long upperBound;
    public int offer;
}
