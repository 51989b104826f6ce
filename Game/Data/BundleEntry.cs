// One asset bundle of the bundle table.
public class BundleEntry
{
    public string name;
    public string location;
    public int version;

    public BundleEntry(string name, string location, int version)
    {
        this.name = name;
        this.location = location;
        this.version = version;
    }
}
