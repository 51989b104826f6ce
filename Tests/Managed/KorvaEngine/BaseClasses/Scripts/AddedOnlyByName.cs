namespace KorvaEngine.Tests
{
    // A script class that no test adds by type, so that it has no script asset until added by name.
    public class AddedOnlyByName : MonoBehaviour
    {
        void Awake() { CallLog.Add("Awake:" + GetType().FullName); }
    }
}

// The same without a namespace: found by its bare name.
public class GlobalAddedOnlyByName : KorvaEngine.MonoBehaviour
{
    void Awake() { KorvaEngine.Tests.CallLog.Add("Awake:" + GetType().FullName); }
}
