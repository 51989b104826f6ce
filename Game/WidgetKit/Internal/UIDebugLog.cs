using KorvaEngine;

// A development aid: the recent lines the kit reports (the toolbox's file errors among them),
// kept on a component that survives level loads and drawn in the screen's top-left corner. The
// lines go to the engine's log as they come.
public class UIDebugLog : MonoBehaviour
{
    const int KeptLines = 21;
    static BetterList<string> mLines = new BetterList<string>();
    static UIDebugLog mInstance;

    public static BetterList<string> lines { get { return mLines; } }

    public static void Log(string text)
    {
        if (!Application.isPlaying)
            return;
        if (mLines.size >= KeptLines)
            mLines.RemoveAt(0);
        mLines.Add(text);
        Debug.Log(text);
        if (mInstance == null)
        {
            var go = new GameObject(UILiterals.DebugLogObject);
            mInstance = go.AddComponent<UIDebugLog>();
            DontDestroyOnLoad(go);
        }
    }

    void OnGUI()
    {
        for (int i = 0; i < mLines.size; ++i)
            GUILayoutControls.Label(mLines[i]);
    }
}
