using KorvaEngine;

// Game objects made, activated, queried and destroyed from managed code.
public static class SceneProbe
{
    public static string MakeAndDestroy()
    {
        GameObject made = new GameObject("Made");
        string report = made.name + " " + made.activeSelf + " " + made.activeInHierarchy;
        made.SetActive(false);
        report += " " + made.activeSelf + " " + made.activeInHierarchy;
        report += " " + (made.GetComponent(typeof(MessageRecorder)) == null);
        Object.DestroyImmediate(made);
        return report + " " + (made == null);
    }

    public static string QueryRecorder(GameObject owner)
    {
        MessageRecorder recorder = owner.GetComponent<MessageRecorder>();
        Behaviour behaviour = owner.GetComponent<Behaviour>();
        return (recorder != null) + " " + ReferenceEquals(recorder, behaviour) + " " + (recorder.gameObject == owner) +
               " " + (owner.GetComponent<EnumeratorStart>() == null);
    }
}
