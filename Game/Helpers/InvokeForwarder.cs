using KorvaEngine;

// Calls a method of another behaviour by name when its object is clicked, in the engine's next
// delayed-call pass.
public class InvokeForwarder : MonoBehaviour
{
    public MonoBehaviour target;
    public string methodName;

    void OnClick()
    {
        if (target != null)
            target.Invoke(methodName, 0f);
    }
}
