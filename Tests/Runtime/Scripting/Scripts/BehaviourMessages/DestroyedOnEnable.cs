using KorvaEngine;

// Asks for contact reports, and destroys itself as it is enabled.
public class DestroyedOnEnable : MonoBehaviour
{
    void OnEnable()
    {
        MessageRecorder.Record("OnEnable");
        Object.DestroyImmediate(this);
    }

    void OnCollisionEnter(Collision collision) { MessageRecorder.Record("OnCollisionEnter"); }
}
