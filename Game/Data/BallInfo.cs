// One bowling ball of the ball table.
public class BallInfo
{
    public int id;
    public string imageName;
    public string name;
    public string modelName;
    public float minPower;
    public float maxPower;
    public float leftSteerGain;
    public float rightSteerGain;
    public float mass;
    public float loft;
    public string description;

    public BallInfo(int id, string imageName, string name, string modelName, float minPower, float maxPower,
                    float leftSteerGain, float rightSteerGain, float mass, float loft, string description)
    {
        this.id = id;
        this.imageName = imageName;
        this.name = name;
        this.modelName = modelName;
        this.minPower = minPower;
        this.maxPower = maxPower;
        this.leftSteerGain = leftSteerGain;
        this.rightSteerGain = rightSteerGain;
        this.mass = mass;
        this.loft = loft;
        this.description = description;
    }
}
