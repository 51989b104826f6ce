using KorvaEngine;

// Counts the OnParticleCollision messages its game object receives, and names the last sender.
public class LegacyCollisionCounter : MonoBehaviour
{
    public int messages;
    public string lastOther = "";

    void OnParticleCollision(GameObject other)
    {
        ++messages;
        lastOther = other.name;
    }
}
