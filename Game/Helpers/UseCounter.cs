// Counts uses against a limit; a limit of 0 stays 0, so such a counter never has uses left.
public class UseCounter
{
    int limit;
    int used;

    public UseCounter()
    {
    }

    public UseCounter(int limit)
    {
        this.limit = limit;
    }

    public void Use()
    {
        ++used;
    }

    public void AddToLimit(int n)
    {
        if (limit > 0)
            limit += n;
    }

    public int GetUsed() { return used; }
    public int GetLimit() { return limit; }

    public int GetRemaining()
    {
        return limit - used > 0 ? limit - used : 0;
    }
}
