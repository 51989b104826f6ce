// One pin set of the pin-set table; modelName names its variant table and models.
public class PinInfo
{
    public int id;
    public string imageName;
    public string name;
    public string description;
    public string modelName;

    public PinInfo(int id, string imageName, string name, string description, string modelName)
    {
        this.id = id;
        this.imageName = imageName;
        this.name = name;
        this.description = description;
        this.modelName = modelName;
    }
}
