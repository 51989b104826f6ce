using KorvaEngine;

// Stores its own non-public fields; the derived class decides for its own.
[SerializePrivateVariables]
public class SelectionBase : MonoBehaviour
{
#pragma warning disable 169, 414
    private int basePrivate;
    public int baseValue;
    protected int baseProtected;
#pragma warning restore 169, 414
}
