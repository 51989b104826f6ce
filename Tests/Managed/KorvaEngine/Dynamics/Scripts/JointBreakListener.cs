namespace KorvaEngine.Tests
{
    // Logs the force its object's joint broke with.
    public class JointBreakListener : MonoBehaviour
    {
        void OnJointBreak(float force) { CallLog.Add("OnJointBreak:" + Mathf.Round(force)); }
    }
}
