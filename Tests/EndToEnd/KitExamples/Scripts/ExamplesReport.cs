using KorvaEngine;

// On the UI camera: logs the drag item's parent after each release, each text the typewriter
// shows, the localization's language and the shaders' level of detail when they change; at frame
// 20 it picks quality level 2, at frame 40 level 2 again, at frame 60 level 0 (as an options
// screen would).
public class ExamplesReport : MonoBehaviour
{
    public Transform item;
    public UILabel story;

    string mParent = "";
    string mStory;
    string mLanguage;
    int mDetail = -1;

    void Update()
    {
        if (Time.frameCount == 20 || Time.frameCount == 40)
            QualitySettings.SetQualityLevel(2);
        else if (Time.frameCount == 60)
            QualitySettings.SetQualityLevel(0);
        // Something else setting the level of detail while the quality stays: left alone.
        if (Time.frameCount == 30)
            Shader.globalMaximumLOD = 123;
    }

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
        if (Shader.globalMaximumLOD != mDetail)
        {
            mDetail = Shader.globalMaximumLOD;
            Debug.Log("probe detail " + frame + mDetail + " quality " + QualitySettings.GetQualityLevel());
        }
        string language = Localization.exists ? Localization.instance.currentLanguage : "none";
        if (language != mLanguage)
        {
            mLanguage = language;
            Debug.Log("probe language " + frame + language);
        }
    }
}
