using KorvaEngine;

// A script whose Update does nothing: what is measured is the engine's call.
public class EmptyUpdate : MonoBehaviour
{
    void Update()
    {
    }
}
