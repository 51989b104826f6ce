using KorvaEngine;

// On the UI camera: logs the drag item's parent after each release, each text the typewriter
// shows, and the localization's language when it changes.
public class ExamplesReport : MonoBehaviour
{
    public Transform item;
    public UILabel story;

    string mParent = "";
    string mStory;
    string mLanguage;

    void LateUpdate()
    {
        string frame = "frame " + Time.frameCount + " ";
        string parent = item != null ? item.parent.name : "gone";
        if (parent != mParent)
        {
            mParent = parent;
            Vector3 p = item != null ? transform.parent.InverseTransformPoint(item.position) : Vector3.zero;
            Debug.Log("probe parent " + frame + parent + " at " + Mathf.RoundToInt(p.x) + " " + Mathf.RoundToInt(p.y));
        }
        if (story.text != mStory)
        {
            mStory = story.text;
            Debug.Log("probe typed " + frame + mStory);
        }
        string language = Localization.exists ? Localization.instance.currentLanguage : "none";
        if (language != mLanguage)
        {
            mLanguage = language;
            Debug.Log("probe language " + frame + language);
        }
    }
}
